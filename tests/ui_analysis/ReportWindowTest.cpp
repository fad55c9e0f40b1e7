// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis window's report, driven headless through its Export menu and
// the replaced save dialog: written at once from the runs the window has
// finished, or after its own run under a progress dialog that cancels; a
// name it cannot write refused, a failed write told in the message box.
#include "AnalysisWindow.h"
#include "DialogSuite.h"
#include "PartsTable.h"
#include "PlanTable.h"
#include "Registry.h"
#include "ReportExporter.h"
#include "SaveDialog.h"
#include "Summary.h"
#include "WindowDriving.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using analysis_window::ToleranceStage;

using namespace window_driving;

namespace {

// The tests open a window on a temporary folder, install a save file chooser that answers a fixed
// path, start the export and judge the outcome by the exporter's signals and state, the recorded
// messages and the file on disk. Whether the window is shown matters: a hidden one leaves its
// tolerance stage waiting, so the export has to run the study itself. Outcomes due before the menu
// action returns are checked by signal counts, while those of a longer run are awaited with a time
// limit. The window and the chooser last until TearDown, unless a test destroys the window
// earlier.
constexpr int kRunTimeoutMs = 120000;
// Meant to keep a run going long enough for a test to cancel it or close the window in the middle.
// It is a string because it is typed into the field.
const QString kEndlessTrials = QStringLiteral("1000000");
constexpr forms::DesignInput kDesign{6, 200.0, 4000.0, 22.0};

QString ReadAll(const QString& path)
{
    // A file that cannot be opened reads as an empty string, so a missing report fails at the
    // first check of its content. Decoding a PDF as UTF-8 garbles its binary parts but keeps the
    // ASCII header, the one part compared.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A table's row as the HTML page writes it, its cells' texts in order.
bool HasRow(const QString& html, const std::vector<std::string>& cells)
{
    QString pattern = QStringLiteral("<tr>");
    // The order of escaping matters: first as HTML, to match the page's text, then for the
    // pattern, so that a dot or bracket in a cell stands for itself. Attributes on the cell's tag
    // are allowed.
    for (const std::string& cell : cells)
        pattern += QStringLiteral("<td[^>]*>") +
                   QRegularExpression::escape(QString::fromStdString(cell).toHtmlEscaped()) +
                   QStringLiteral("</td>");
    // The closing row tag must follow the last cell, so a label and value match only a row of
    // exactly two cells.
    return QRegularExpression(pattern + QStringLiteral("</tr>")).match(html).hasMatch();
}

} // namespace

class ReportWindowTest : public testing_support::DialogSuite
{
    Q_OBJECT

private:
    std::unique_ptr<CAnalysisWindow> m_pWindow;
    std::unique_ptr<QTemporaryDir> m_pFolder;

    void SetUp() override
    {
        // Replacing the pointer deletes the previous folder with its contents, so files of an
        // earlier test cannot satisfy or upset a check.
        m_pFolder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_pFolder->isValid());
    }

    void TearDown() override
    {
        // The window goes first, while the chooser it may use is still in place. Clearing the
        // chooser then keeps this test's path from answering in the next one.
        m_pWindow.reset();
        analysis_window::SetSaveFileChooser({});
    }

    CAnalysisWindow* OpenWindow(bool show = true)
    {
        m_pWindow = std::make_unique<CAnalysisWindow>();
        // The design is set before the window is shown, so the shown window starts from kDesign. A
        // window not exposed in time comes back as null, which callers check.
        m_pWindow->FollowDesign(kDesign);
        if (!show)
            return m_pWindow.get();
        m_pWindow->show();
        return QTest::qWaitForWindowExposed(m_pWindow.get()) ? m_pWindow.get() : nullptr;
    }

    // Chooses "Отчёт" in the Export menu, the save dialog answering with
    // fileName in the temporary folder; the path answered.
    QString ReportThroughMenu(CAnalysisWindow* window, const QString& fileName)
    {
        const QString path = m_pFolder->filePath(fileName);
        // The path is captured by value because the chooser stays installed after this function
        // returns.
        analysis_window::SetSaveFileChooser(
            [path](QWidget*, const QString&, const QString&, const QString&) { return path; });
        // text returns a copy, so stripping the mnemonic's ampersand for the comparison leaves the
        // menu itself unchanged.
        for (QAction* action : Find<QPushButton>(window, "export")->menu()->actions())
            if (action->text().remove(QLatin1Char('&')).startsWith(QStringLiteral("Отчёт"))) {
                // trigger calls directly connected slots before it returns, so a short export may
                // be over by then. The returned path says only what the dialog answered, not that
                // a file exists.
                action->trigger();
                return path;
            }
        return {};
    }

private slots:
    // With its tolerance and yield studies finished, the window's report is
    // written at once, without a run of its own: the page shows the parts,
    // summary and plans the window shows.
    void reportOfFinishedRunsIsWrittenAtOnce()
    {
        CAnalysisWindow* window = OpenWindow();
        QVERIFY(window != nullptr);
        TypeInto(window, "trials", "1024");
        TypeInto(window, "yieldPct", "90");
        // The tolerance stage alone is not enough: the yield study must also have ended with a
        // result, or the report would lack a finished run to draw on.
        QTRY_VERIFY_WITH_TIMEOUT(window->Stage() == ToleranceStage::Finished &&
                                     !window->YieldRunning() && window->Yield().has_value(),
                                 kRunTimeoutMs);
        // The spy must exist before the export, since the signal comes while the menu action is
        // still being handled and is counted without waiting.
        QSignalSpy written(window->ReportExporter(), &analysis_window::CReportExporter::Written);
        const QString path = ReportThroughMenu(window, "report.html");
        QCOMPARE(written.count(), 1);
        QCOMPARE(written.at(0).at(0).toString(), path);
        QVERIFY(!window->ReportExporter()->IsRunning());
        QVERIFY(window->findChild<QProgressDialog*>() == nullptr);
        QVERIFY(m_pRecorder->messages.empty());

        const QString html = ReadAll(path);
        QVERIFY(html.startsWith("<!DOCTYPE html>"));
        for (const std::vector<std::string>& row : window->PartsTable().rows)
            QVERIFY2(HasRow(html, row), row.front().c_str());
        for (const analysis_window::SummaryRow& row : window->SummaryRows())
            QVERIFY2(HasRow(html, {row.label, row.value}), row.label.c_str());
        // An empty table would let the loop below pass without comparing anything.
        QVERIFY(!window->PlanTable().rows.empty());
        for (const std::vector<std::string>& row : window->PlanTable().rows)
            QVERIFY2(HasRow(html, row), row.front().c_str());
    }

    // A window not shown has run no tolerance study: the report runs its
    // own, with the window's seed, and shows what the shown window then shows.
    void aReportRunsWhatTheWindowHasNot_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("HTML") << "report.html";
        // The upper-case suffix checks that the format is chosen without regard to case.
        QTest::newRow("PDF") << "report.PDF";
    }

    void aReportRunsWhatTheWindowHasNot()
    {
        QFETCH(QString, file);
        CAnalysisWindow* window = OpenWindow(false);
        QCOMPARE(window->Stage(), ToleranceStage::Waiting);
        QSignalSpy written(window->ReportExporter(), &analysis_window::CReportExporter::Written);
        const QString path = ReportThroughMenu(window, file);
        // The run must still be going here, because wait sees only a signal emitted after it is
        // called.
        QVERIFY(window->ReportExporter()->IsRunning());
        QVERIFY(written.wait(kRunTimeoutMs));
        QVERIFY(m_pRecorder->messages.empty());
        // Either state will do: the dialog already deleted, or hidden and not yet deleted.
        QVERIFY(window->findChild<QProgressDialog*>() == nullptr ||
                !window->findChild<QProgressDialog*>()->isVisible());
        const QString page = ReadAll(path);
        // Only the PDF's header is checked; the comparison of rows needs the HTML text.
        if (file.endsWith("PDF")) {
            QVERIFY(page.startsWith("%PDF-"));
            return;
        }
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTRY_COMPARE_WITH_TIMEOUT(window->Stage(), ToleranceStage::Finished, kRunTimeoutMs);
        for (const analysis_window::SummaryRow& row : window->SummaryRows())
            QVERIFY2(HasRow(page, {row.label, row.value}), row.label.c_str());
    }

    void cancellingTheReportsRunWritesNothing()
    {
        CAnalysisWindow* window = OpenWindow();
        QVERIFY(window != nullptr);
        TypeInto(window, "trials", kEndlessTrials);
        QSignalSpy notWritten(window->ReportExporter(),
                              &analysis_window::CReportExporter::NotWritten);
        const QString path = ReportThroughMenu(window, "report.pdf");
        auto* progress = window->findChild<QProgressDialog*>(QStringLiteral("reportProgress"));
        QVERIFY(progress != nullptr);
        QVERIFY(progress->isVisible());
        // Waiting for some progress makes the click interrupt a run under way, not one that has
        // yet to begin.
        QTRY_VERIFY_WITH_TIMEOUT(progress->value() > 0, kRunTimeoutMs);
        auto* cancel = progress->findChild<QPushButton*>();
        QVERIFY(cancel != nullptr);
        QTest::mouseClick(cancel, Qt::LeftButton);
        // The click only asks the run to stop; the exporter reports the end later, through the
        // event loop.
        QVERIFY(notWritten.wait(kRunTimeoutMs));
        QVERIFY(!window->ReportExporter()->IsRunning());
        QVERIFY(!QFile::exists(path));
        // A cancel is the user's own choice, so unlike a failed write it brings up no message.
        QVERIFY(m_pRecorder->messages.empty());
    }

    void closingTheWindowDuringTheReportsRunEndsCleanly()
    {
        CAnalysisWindow* window = OpenWindow();
        QVERIFY(window != nullptr);
        TypeInto(window, "trials", kEndlessTrials);
        const QString path = ReportThroughMenu(window, "report.html");
        QVERIFY(window->ReportExporter()->IsRunning());
        m_pWindow.reset(); // its exporter stops the run and waits for it
        QTest::qWait(100); // calls queued by the run find no exporter
        QVERIFY(!QFile::exists(path));
    }

    void namesItCannotWriteAreToldInAMessage_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("start");
        QTest::newRow("another kind") << "report.txt"
                                      << "Отчёт сохраняется в PDF или HTML";
        // The suffix is valid here, so the failure comes from writing the file, not from the check
        // of its kind.
        QTest::newRow("no folder") << "no-such-folder/report.html"
                                   << "Не удалось сохранить файл: ";
    }

    void namesItCannotWriteAreToldInAMessage()
    {
        QFETCH(QString, file);
        QFETCH(QString, start);
        CAnalysisWindow* window = OpenWindow();
        QVERIFY(window != nullptr);
        // Zero tolerances leave no long run before the outcome, which lets the signal be counted
        // right after the menu returns.
        TypeInto(window, "resistorPct", "0");
        TypeInto(window, "capacitorPct", "0");
        QSignalSpy notWritten(window->ReportExporter(),
                              &analysis_window::CReportExporter::NotWritten);
        const QString path = ReportThroughMenu(window, file);
        QCOMPARE(notWritten.count(), 1);
        QVERIFY(!QFile::exists(path));
        QCOMPARE(m_pRecorder->messages.size(), std::size_t{1});
        const QString text = m_pRecorder->messages[0].text;
        QVERIFY2(text.startsWith(start), qPrintable(text));
        // Only the row with a folder in its name fails at the write, and its message must name the
        // full path.
        if (file.contains('/'))
            QVERIFY2(text.contains(path), qPrintable(text));
    }

    void aCancelledSaveDialogWritesNothing()
    {
        CAnalysisWindow* window = OpenWindow();
        QVERIFY(window != nullptr);
        analysis_window::SetSaveFileChooser(
            [](QWidget*, const QString&, const QString&, const QString&) { return QString(); });
        // Called directly, because ReportThroughMenu would replace the chooser that answers with
        // an empty path, as a cancelled dialog does.
        window->ExportReport();
        QVERIFY(!window->ReportExporter()->IsRunning());
        // With no path to look for, the whole folder is checked.
        QVERIFY(QDir(m_pFolder->path()).isEmpty());
        QVERIFY(m_pRecorder->messages.empty());
    }
};

DIALOG_SUITE_MAIN(ReportWindowTest)
#include "ReportWindowTest.moc"
