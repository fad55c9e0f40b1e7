// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis window's project files: the design and the choices saved as
// quadrature-calc saves them (--save-project), and opened back into the
// choices and the calculator.
#include "AnalysisWindow.h"

#include "ChoicesPanel.h"
#include "Exports.h"
#include "MessageBox.h"
#include "OpenDialog.h"
#include "PartsOnHand.h"
#include "ProjectFile.h"
#include "ProjectMessages.h"
#include "SaveDialog.h"
#include "WindowTexts.h"
#include "WindowsLanguage.h"

#include <QAction>
#include <QActionGroup>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QUndoStack>

#include <exception>
#include <variant>

using namespace analysis_window;

namespace {

// Saves the design and choices as a project, opens one back into the window, and builds the File
// menu that leads to both, to undo and to the language. SaveProject and SaveProjectAs end in
// WriteProjectTo, which collects the project through ProjectToSave and tells the session of the
// new path only after a successful write. The session's modified state links the parts: MarkSaved
// clears it after a save or an opening, and MayClose reads it to decide whether the window may go.
QString ProjectFilter()
{
    return Tr("Project (*.zeltarin.json);;All files (*)");
}

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

QPushButton* CAnalysisWindow::BuildProjectButton(QWidget* parent)
{
    auto* button = new QPushButton(Tr("&File"), parent);
    button->setObjectName(QStringLiteral("project"));
    auto* menu = new QMenu(button);
    // Adds one item to the menu and to the window under the same object name and shortcut, and
    // returns it so that undo and redo can be tied to the history.
    const auto add = [this, menu](const QString& text, const char* name, QKeySequence keys,
                                  void (CAnalysisWindow::*slot)()) {
        QAction* action = menu->addAction(text, this, slot);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(keys);
        // The shortcuts work anywhere in the window, its menu closed.
        addAction(action);
        return action;
    };
    add(Tr("&Save"), "saveProject", QKeySequence(Qt::CTRL | Qt::Key_S),
        &CAnalysisWindow::SaveProject);
    add(Tr("Save &as..."), "saveProjectAs", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
        &CAnalysisWindow::SaveProjectAs);
    add(Tr("&Open project..."), "openProject", QKeySequence(Qt::CTRL | Qt::Key_O),
        &CAnalysisWindow::OpenProject);
    menu->addSeparator();
    QUndoStack* history = m_pSession->History();
    QAction* undo = add(Tr("&Undo"), "undoChoices", QKeySequence(Qt::CTRL | Qt::Key_Z),
                        &CAnalysisWindow::UndoChoices);
    QAction* redo = add(Tr("&Redo"), "redoChoices", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                        &CAnalysisWindow::RedoChoices);
    // The stack's signals report only later changes, so the state at the time of building is set
    // by hand.
    undo->setEnabled(history->canUndo());
    redo->setEnabled(history->canRedo());
    connect(history, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    connect(history, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
    menu->addSeparator();
    menu->addMenu(BuildLanguageMenu(menu));
    button->setMenu(menu);
    return button;
}

void CAnalysisWindow::SaveProject()
{
    if (m_pSession->ProjectPath().isEmpty())
        SaveProjectAs();
    else
        WriteProjectTo(m_pSession->ProjectPath());
}

void CAnalysisWindow::SaveProjectAs()
{
    // Called only for its check and its message, so that a project that cannot be saved is
    // reported before a path is asked for. WriteProjectTo collects the project again.
    if (!ProjectToSave())
        return;
    QString path = ChooseSaveFile(this, Tr("Save the project"),
                                  QString::fromLatin1(forms::kProjectSuffix).prepend("quadrature"),
                                  ProjectFilter());
    if (path.isEmpty())
        return;
    // A name typed without an ending gets the project's: "ring" is extended, "ring.json" is kept
    // as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QString::fromLatin1(forms::kProjectSuffix);
    WriteProjectTo(path);
}

std::optional<forms::Project> CAnalysisWindow::ProjectToSave()
{
    const bool haveDesign = m_pSession->HasDesign();
    // The choices are read only when there is a design, so a missing network is reported ahead of
    // wrong values.
    const std::optional<AnalysisChoices> choices =
        haveDesign ? ReadChoices() : std::optional<AnalysisChoices>();
    if (!haveDesign || !choices) {
        framework::AfxMessageBox(
            haveDesign ? Tr("The project is not saved: correct the values marked in red.")
                       : Tr("The project is not saved: there is no network computed."),
            this);
        return std::nullopt;
    }
    // The path of the stock file goes into the project only when the choices use a stock;
    // otherwise it is empty.
    return forms::Project{m_pSession->Design(), *choices,
                          choices->stock ? m_pOnHand->StockPath() : std::string()};
}

bool CAnalysisWindow::WriteProjectTo(const QString& path)
{
    const std::optional<forms::Project> project = ProjectToSave();
    if (!project)
        return false;
    try {
        const std::string folder = QFileInfo(path).absolutePath().toStdString();
        exports::WriteFileAtomically(path.toStdString(), forms::WriteProject(*project, folder));
    } catch (const std::exception& error) {
        framework::AfxMessageBox(
            Tr("Could not save the file: %1").arg(QString::fromUtf8(error.what())), this);
        return false;
    }
    // Reached only after the file is written. A failure returns earlier and leaves the document
    // modified under its former path, which MayClose depends on.
    m_pSession->MarkSaved(path);
    return true;
}

bool CAnalysisWindow::MayClose()
{
    if (!m_pSession->IsModified())
        return true;
    switch (framework::AfxAskToSave(Tr("Save the changes to the project?"), this)) {
    case framework::SaveAnswer::Discard:
        return true;
    case framework::SaveAnswer::Cancel:
        return false;
    case framework::SaveAnswer::Save:
        break;
    }
    SaveProject();
    // SaveProject returns no result, so the modified state tells how it went. A cancelled file
    // dialog, values to correct or a failed write leave it set, and the window stays open.
    return !m_pSession->IsModified();
}

void CAnalysisWindow::OpenProject()
{
    const QString path = ChooseOpenFile(this, Tr("Open a project"), ProjectFilter());
    if (path.isEmpty())
        return;
    // The whole file is read before anything in the window changes, so a refused project leaves
    // the design, choices and history as they were.
    const auto read = forms::ReadProjectFile(path.toStdString());
    if (const auto* refusal = std::get_if<forms::ProjectRefusal>(&read)) {
        framework::AfxMessageBox(Tr("The project is not opened.\n%1: %2")
                                     .arg(path, Text(RussianProjectRefusal(*refusal))),
                                 this);
        return;
    }
    const forms::Project& project = std::get<forms::Project>(read);
    // A project opened is a document of its own: its choices are where its
    // history starts.
    m_pSession->ForgetHistory();
    m_pOnHand->Take(project.choices, project.stockPath);
    // ForgetHistory has dropped the recorded choices, so the next RecordChoices takes what it is
    // given as the first set and pushes no undo step.
    m_pChoices->Show(project.choices);
    // The calculator takes the design and calculates it, and this window
    // follows; a window of its own follows the design itself.
    if (m_pDesignHost == nullptr)
        FollowDesign(project.design);
    else if (!m_pDesignHost->TakeDesign(project.design))
        Refresh();
    // Comes last because the session marks the document modified when it is given a design that
    // differs from the one before; MarkSaved clears that mark.
    m_pSession->MarkSaved(path);
}

QMenu* CAnalysisWindow::BuildLanguageMenu(QWidget* parent)
{
    // "Язык / Language" in either language, so that a reader of neither finds
    // it; each language under its own name.
    auto* menu = new QMenu(Tr("Language"), parent);
    menu->setObjectName(QStringLiteral("languageMenu"));
    // The group is exclusive, as Qt makes it by default, so checking one language unchecks the
    // other.
    auto* group = new QActionGroup(menu);
    for (const catalogue::LanguageInfo& info : catalogue::Languages()) {
        // TRANSLATORS: a language's name in the language menu.
        const QString name = info.language == catalogue::Language::Russian
                                 ? TrC("language", "Russian")
                                 : TrC("language", "English");
        QAction* action = menu->addAction(name);
        action->setObjectName(QStringLiteral("language_") + FromText(info.code));
        action->setCheckable(true);
        action->setChecked(info.language == m_language);
        group->addAction(action);
        const catalogue::Language language = info.language;
        // The signal is triggered, not toggled: setChecked above does not emit it, so building the
        // menu switches nothing.
        connect(action, &QAction::triggered, this, [this, language] { SwitchLanguage(language); });
    }
    return menu;
}

void CAnalysisWindow::SwitchLanguage(catalogue::Language language)
{
    // The two entries are the organisation and application that RememberIn stored. Until it has
    // run, the switch takes effect but is not written to the settings.
    if (m_memory.size() == 2) {
        QSettings settings(m_memory[0], m_memory[1]);
        // Stored as a code under the key that window_language::Remembered reads, so the choice is
        // found at the next start if both use the same settings.
        settings.setValue(QLatin1String(framework::kLanguageSetting),
                          FromText(catalogue::Info(language).code));
    }
    framework::SetWindowsLanguage(language);
}
