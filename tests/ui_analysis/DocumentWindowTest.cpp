// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis window as a document, driven headless: Save writes the open
// project without asking and clears the changed mark; a change sets it;
// Undo and Redo bring back the choices and their analysis; closing with
// changes asks whether to save them.
#include "AnalysisWindow.h"
#include "ChoicesDifference.h"
#include "DialogSuite.h"
#include "ProjectFile.h"
#include "Registry.h"
#include "SaveDialog.h"
#include "WindowDriving.h"

#include <QAction>
#include <QComboBox>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <variant>

using namespace window_driving;

namespace {

constexpr forms::DesignInput kDesign{4, 300.0, 3000.0, 22.0};
const QString kTitle = QStringLiteral("Анализ сети — Зелтарин");
const QString kQuestion = QStringLiteral("Сохранить изменения в проекте?");

// The minimum rejection the library finds for the design with choices.
double LibraryMinimumDb(const forms::Choices& choices)
{
    return forms::FindForm(choices.form)->Run(kDesign, choices)->Shown().built.db;
}

} // namespace

class DocumentWindowTest : public testing_support::DialogSuite
{
    Q_OBJECT

private:
    std::unique_ptr<CAnalysisWindow> m_pWindow;
    std::unique_ptr<QTemporaryDir> m_pFolder;
    int m_saveAsked = 0; // how often the save dialog was asked

    void SetUp() override
    {
        m_saveAsked = 0;
        m_pFolder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_pFolder->isValid());
        m_pWindow = std::make_unique<CAnalysisWindow>();
        m_pWindow->FollowDesign(kDesign);
        m_pWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_pWindow.get()));
    }

    void TearDown() override
    {
        m_pWindow.reset();
        analysis_window::SetSaveFileChooser({});
    }

    // The save dialog answers path from now on, counting each time it is asked.
    void AnswerSaveWith(const QString& path)
    {
        analysis_window::SetSaveFileChooser(
            [this, path](QWidget*, const QString&, const QString&, const QString&) {
                ++m_saveAsked;
                return path;
            });
    }

    void Trigger(const char* action)
    {
        m_pWindow->findChild<QAction*>(QString::fromLatin1(action))->trigger();
    }

    forms::Project ReadBack(const QString& path)
    {
        const auto read = forms::ReadProjectFile(path.toStdString());
        if (!std::holds_alternative<forms::Project>(read))
            return {};
        return std::get<forms::Project>(read);
    }

private slots:
    void newWindowIsUnchangedUntilAChoiceChanges()
    {
        QVERIFY(!m_pWindow->isWindowModified());
        QCOMPARE(m_pWindow->windowTitle(), kTitle + QStringLiteral("[*]"));
        // Following the calculator's first design is where the document starts.
        QVERIFY(!m_pWindow->Session().IsModified());
        Choose(m_pWindow.get(), "resistorSeries", QStringLiteral("E24"));
        QVERIFY(m_pWindow->isWindowModified());
        // A design other than the one followed changes the document too.
        m_pWindow->Session().MarkSaved({});
        QVERIFY(!m_pWindow->isWindowModified());
        m_pWindow->FollowDesign({5, 300.0, 3000.0, 22.0});
        QVERIFY(m_pWindow->isWindowModified());
    }

    void saveWritesTheOpenProjectWithoutAskingAndClearsTheMark()
    {
        const QString path = m_pFolder->filePath(QStringLiteral("bench.zeltarin.json"));
        AnswerSaveWith(path);
        // No project yet: Save asks where, as Save As does.
        Trigger("saveProject");
        QCOMPARE(m_saveAsked, 1);
        QCOMPARE(m_pWindow->windowTitle(), QStringLiteral("bench[*] — ") + kTitle);
        QVERIFY(!m_pWindow->isWindowModified());

        Choose(m_pWindow.get(), "resistorSeries", QStringLiteral("E24"));
        QVERIFY(m_pWindow->isWindowModified());
        Trigger("saveProject");
        QCOMPARE(m_saveAsked, 1);
        QVERIFY(!m_pWindow->isWindowModified());
        QVERIFY(m_pRecorder->messages.empty());
        QCOMPARE(ReadBack(path).choices.parts.resistors, std::optional(analysis::Series::E24));

        // Save As asks again, and the project is the new file from then on.
        const QString other = m_pFolder->filePath(QStringLiteral("other.zeltarin.json"));
        AnswerSaveWith(other);
        Trigger("saveProjectAs");
        QCOMPARE(m_saveAsked, 2);
        QCOMPARE(m_pWindow->windowTitle(), QStringLiteral("other[*] — ") + kTitle);
        QCOMPARE(m_pWindow->Session().ProjectPath(), other);
    }

    void undoAndRedoBringBackTheChoicesAndTheAnalysis()
    {
        const forms::Choices before = m_pWindow->CurrentChoices();
        Choose(m_pWindow.get(), "resistorSeries", QStringLiteral("E12"));
        const forms::Choices after = m_pWindow->CurrentChoices();
        QCOMPARE(after.parts.resistors, std::optional(analysis::Series::E12));
        // E12 resistors miss the sections' values by more than E96 ones.
        QVERIFY(LibraryMinimumDb(after) != LibraryMinimumDb(before));

        auto* undo = m_pWindow->findChild<QAction*>(QStringLiteral("undoChoices"));
        auto* redo = m_pWindow->findChild<QAction*>(QStringLiteral("redoChoices"));
        QVERIFY(undo->isEnabled());
        QVERIFY(!redo->isEnabled());
        QCOMPARE(undo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
        QCOMPARE(redo->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));

        undo->trigger();
        QCOMPARE(Find<QComboBox>(m_pWindow.get(), "resistorSeries")->currentText(),
                 QStringLiteral("E96"));
        QCOMPARE(QString::fromStdString(
                     testing_support::ChoicesDifference(before, m_pWindow->CurrentChoices())),
                 QString());
        QCOMPARE(m_pWindow->CurrentStudy()->Shown().built.db, LibraryMinimumDb(before));
        QVERIFY(!undo->isEnabled());
        QVERIFY(redo->isEnabled());
        // Back to the choices the window started with: nothing to save.
        QVERIFY(!m_pWindow->isWindowModified());

        redo->trigger();
        QCOMPARE(Find<QComboBox>(m_pWindow.get(), "resistorSeries")->currentText(),
                 QStringLiteral("E12"));
        QCOMPARE(QString::fromStdString(
                     testing_support::ChoicesDifference(after, m_pWindow->CurrentChoices())),
                 QString());
        QCOMPARE(m_pWindow->CurrentStudy()->Shown().built.db, LibraryMinimumDb(after));
        QVERIFY(undo->isEnabled());
        QVERIFY(!redo->isEnabled());
        QVERIFY(m_pWindow->isWindowModified());
    }

    // The mark says whether the document differs from the saved one: undoing
    // back to what was saved clears it, going past it sets it again, and a
    // change outside the choices' history keeps it whatever is undone.
    void undoToTheSavedChoicesClearsTheMark()
    {
        const QString path = m_pFolder->filePath(QStringLiteral("bench.zeltarin.json"));
        AnswerSaveWith(path);
        Choose(m_pWindow.get(), "resistorSeries", QStringLiteral("E24"));
        Trigger("saveProject");
        QVERIFY(!m_pWindow->isWindowModified());

        Choose(m_pWindow.get(), "resistorSeries", QStringLiteral("E12"));
        QVERIFY(m_pWindow->isWindowModified());
        Trigger("undoChoices");
        QVERIFY(!m_pWindow->isWindowModified());
        Trigger("undoChoices");
        QVERIFY(m_pWindow->isWindowModified());
        Trigger("redoChoices");
        QVERIFY(!m_pWindow->isWindowModified());

        m_pWindow->FollowDesign({5, 300.0, 3000.0, 22.0});
        Choose(m_pWindow.get(), "resistorSeries", QStringLiteral("E12"));
        Trigger("undoChoices");
        QVERIFY(m_pWindow->isWindowModified());
    }

    // Each typed value is one step: two changes are undone one at a time.
    void undoGoesBackOneChangeAtATime()
    {
        TypeInto(m_pWindow.get(), "trials", QStringLiteral("500"));
        TypeInto(m_pWindow.get(), "trials", QStringLiteral("700"));
        QCOMPARE(m_pWindow->CurrentChoices().tolerance.trials, 700);
        Trigger("undoChoices");
        QCOMPARE(m_pWindow->CurrentChoices().tolerance.trials, 500);
        QCOMPARE(Find<QLineEdit>(m_pWindow.get(), "trials")->text(), QStringLiteral("500"));
        Trigger("undoChoices");
        QCOMPARE(m_pWindow->CurrentChoices().tolerance.trials, 10000);
    }

    void closingWithChangesAsksAndCancelKeepsTheWindow()
    {
        // Unchanged, it closes without a question.
        QVERIFY(m_pWindow->close());
        QVERIFY(m_pRecorder->questions.empty());
        m_pWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_pWindow.get()));

        Choose(m_pWindow.get(), "resistorSeries", QStringLiteral("E24"));
        m_pRecorder->answer = framework::SaveAnswer::Cancel;
        QVERIFY(!m_pWindow->close());
        QVERIFY(m_pWindow->isVisible());
        QCOMPARE(m_pRecorder->questions.size(), std::size_t{1});
        QCOMPARE(m_pRecorder->questions.back().text, kQuestion);
        QVERIFY(m_pWindow->isWindowModified());

        // Save writes the project, asking where (none is open), and closes.
        const QString path = m_pFolder->filePath(QStringLiteral("closed.zeltarin.json"));
        AnswerSaveWith(path);
        m_pRecorder->answer = framework::SaveAnswer::Save;
        QVERIFY(m_pWindow->close());
        QCOMPARE(m_saveAsked, 1);
        QCOMPARE(ReadBack(path).choices.parts.resistors, std::optional(analysis::Series::E24));
    }

    void closingWithChangesAndNoPlaceToSaveStaysOpen()
    {
        Choose(m_pWindow.get(), "resistorSeries", QStringLiteral("E24"));
        AnswerSaveWith(QString()); // the save dialog cancelled
        m_pRecorder->answer = framework::SaveAnswer::Save;
        QVERIFY(!m_pWindow->close());
        QVERIFY(m_pWindow->isVisible());
        m_pRecorder->answer = framework::SaveAnswer::Discard;
        QVERIFY(m_pWindow->close());
    }
};

DIALOG_SUITE_MAIN(DocumentWindowTest)
#include "DocumentWindowTest.moc"
