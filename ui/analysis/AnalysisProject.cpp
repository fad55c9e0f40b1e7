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

#include <QAction>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QPushButton>

#include <exception>
#include <variant>

using namespace analysis_window;

namespace {

const QString kProjectFilter = QStringLiteral("Проект (*.zeltarin.json);;Все файлы (*)");

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

QPushButton* CAnalysisWindow::BuildProjectButton(QWidget* parent)
{
    auto* button = new QPushButton(QStringLiteral("&Файл"), parent);
    button->setObjectName(QStringLiteral("project"));
    auto* menu = new QMenu(button);
    QAction* save = menu->addAction(QStringLiteral("&Сохранить проект..."), this,
                                    &CAnalysisWindow::SaveProject);
    save->setObjectName(QStringLiteral("saveProject"));
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    QAction* open =
        menu->addAction(QStringLiteral("&Открыть проект..."), this, &CAnalysisWindow::OpenProject);
    open->setObjectName(QStringLiteral("openProject"));
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    // The shortcuts work anywhere in the window, its menu closed.
    addAction(save);
    addAction(open);
    button->setMenu(menu);
    return button;
}

void CAnalysisWindow::SaveProject()
{
    const std::optional<AnalysisChoices> choices =
        m_bHaveDesign ? ReadChoices() : std::optional<AnalysisChoices>();
    if (!m_bHaveDesign || !choices) {
        framework::AfxMessageBox(
            m_bHaveDesign
                ? QStringLiteral("Проект не сохранён: исправьте значения, отмеченные красным.")
                : QStringLiteral("Проект не сохранён: нет рассчитанной схемы."),
            this);
        return;
    }
    QString path = ChooseSaveFile(this, QStringLiteral("Сохранить проект"),
                                  QString::fromLatin1(forms::kProjectSuffix).prepend("quadrature"),
                                  kProjectFilter);
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QString::fromLatin1(forms::kProjectSuffix);
    const forms::Project project{
        {m_design.sections, m_design.lowHz, m_design.highHz, m_design.capacitanceNf},
        *choices,
        choices->stock ? m_pOnHand->StockPath() : std::string()};
    try {
        const std::string folder = QFileInfo(path).absolutePath().toStdString();
        exports::WriteFileAtomically(path.toStdString(), forms::WriteProject(project, folder));
    } catch (const std::exception& error) {
        framework::AfxMessageBox(
            QStringLiteral("Не удалось сохранить файл: ") + QString::fromUtf8(error.what()), this);
    }
}

void CAnalysisWindow::OpenProject()
{
    const QString path = ChooseOpenFile(this, QStringLiteral("Открыть проект"), kProjectFilter);
    if (path.isEmpty())
        return;
    const auto read = forms::ReadProjectFile(path.toStdString());
    if (const auto* refusal = std::get_if<forms::ProjectRefusal>(&read)) {
        framework::AfxMessageBox(QStringLiteral("Проект не открыт.\n") + path +
                                     QStringLiteral(": ") + Text(RussianProjectRefusal(*refusal)),
                                 this);
        return;
    }
    const forms::Project& project = std::get<forms::Project>(read);
    m_pOnHand->Take(project.choices, project.stockPath);
    m_pChoices->Show(project.choices);
    const AnalysedDesign design{project.design.sections, project.design.lowHz,
                                project.design.highHz, project.design.capacitanceNf};
    // The calculator takes the design and calculates it, and this window
    // follows; a window of its own follows the design itself.
    if (m_pDesignHost == nullptr)
        FollowDesign(design);
    else if (!m_pDesignHost->TakeDesign(design))
        Refresh();
}
