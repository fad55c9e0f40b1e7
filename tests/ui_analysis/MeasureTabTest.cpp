// SPDX-License-Identifier: GPL-3.0-or-later
// The tab "Измерение" of the analysis window, driven headless: a recording
// made here by the tests' own nodal model of the built ring, with one
// section's resistors 3 % low, played with the window's test signal, opened
// from the tab's button; a network analyser's two files dropped on the tab;
// a file refused in the command line's words with the measurement held kept;
// the other forms told why the tab does not apply; the test signal the
// window exports, byte for byte the command line's.
#include "MeasureTab.h"
#include "AnalysisWindow.h"
#include "Catalogue.h"
#include "DialogSuite.h"
#include "OpenDialog.h"
#include "PolyphaseForm.h"
#include "ReportExporter.h"
#include "RingModel.h"
#include "SaveDialog.h"
#include "Stimulus.h"
#include "WindowDriving.h"

#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <complex>
#include <iomanip>
#include <memory>
#include <sstream>

using namespace window_driving;

namespace {

constexpr int kRunTimeoutMs = 120000;
constexpr forms::DesignInput kDesign{6, 300.0, 3000.0, 22.0};
// The ring between a sound card's 600-ohm outputs and its 47-kilohm inputs, as
// the tests' model needs a source resistance.
const QStringList kDesignOptions = {"-n", "6",  "-l",           "300", "-u",         "3000",
                                    "-c", "22", "--source-ohm", "600", "--load-ohm", "47000"};
const QString kAllpassItem = QStringLiteral("Две цепочки фазовращателей (ОУ)");
// The section whose resistors the built ring has 3 % low, counted from 1.
constexpr int kOffSection = 3;
// The figure a measurement is held to: 0.3 dB of the model's rejection
// wherever it is not a lower bound.
constexpr double kAgreementDb = 0.3;

bool WriteFile(const QString& path, const std::string& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
               static_cast<qint64>(bytes.size());
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::string Number(double value)
{
    char text[32];
    const auto end = std::to_chars(std::begin(text), std::end(text), value).ptr;
    return std::string(text, end);
}

// A Touchstone file in RI of S21 = the model's output at each frequency.
std::string S2p(const std::vector<double>& hz, const std::vector<std::complex<double>>& s21)
{
    std::string text = "! written by the test from its nodal model\n# HZ S RI R 50\n";
    for (std::size_t k = 0; k < hz.size(); ++k)
        text += Number(hz[k]) + " 0 0 " + Number(s21[k].real()) + " " + Number(s21[k].imag()) +
                " 0 0 0 0\n";
    return text;
}

std::string Digits(double value)
{
    std::ostringstream text;
    text << std::setprecision(17) << value;
    return text.str();
}

// Drops the files on the widget as a file manager would.
void Drop(QWidget* target, const QStringList& paths)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data.setUrls(urls);
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

} // namespace

class MeasureTabTest : public testing_support::DialogSuite
{
    Q_OBJECT

private:
    std::unique_ptr<CAnalysisWindow> m_pWindow;
    std::unique_ptr<QTemporaryDir> m_pFolder;

    void SetUp() override
    {
        catalogue::SetLanguage(catalogue::Language::Russian);
        m_pFolder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_pFolder->isValid());
        m_pWindow = std::make_unique<CAnalysisWindow>();
        m_pWindow->FollowDesign(kDesign);
        TypeInto(m_pWindow.get(), "sourceOhm", "600");
        TypeInto(m_pWindow.get(), "loadOhm", "47000");
        const analysis::Termination& end = Built().termination;
        QCOMPARE(end.sourceOhm, 600.0);
        QCOMPARE(end.loadOhm.value_or(0.0), 47000.0);
    }

    void TearDown() override
    {
        m_pWindow.reset();
        analysis_window::SetOpenFileChooser({});
        analysis_window::SetSaveFileChooser({});
    }

    analysis_window::CMeasureTab* Tab() const { return m_pWindow->MeasureTab(); }

    analysis::BuiltNetwork Built() const
    {
        return forms::RingNetworksOf(*m_pWindow->CurrentStudy())->built;
    }

    // The model's two files of the built ring at 40 frequencies over the
    // sweep, held by a measurement dropped on the tab.
    void DropTouchstone(const analysis::BuiltNetwork& ring)
    {
        std::vector<double> hz;
        std::vector<std::complex<double>> i, q;
        for (int k = 0; k < 40; ++k) {
            hz.push_back(100.0 * std::pow(100.0, k / 39.0));
            const measure_test::ModelOutputs out = measure_test::SolveRing(ring, hz.back());
            i.push_back(out.i);
            q.push_back(out.q);
        }
        QVERIFY(WriteFile(m_pFolder->filePath("ring-i.s2p"), S2p(hz, i)));
        QVERIFY(WriteFile(m_pFolder->filePath("ring-q.s2p"), S2p(hz, q)));
        QSignalSpy changed(Tab(), &analysis_window::CMeasureTab::MeasurementChanged);
        // In either order: I is the first by name.
        Drop(Tab(), {m_pFolder->filePath("ring-q.s2p"), m_pFolder->filePath("ring-i.s2p")});
        QVERIFY2(changed.wait(kRunTimeoutMs), m_pRecorder->messages.empty()
                                                  ? "no message"
                                                  : qPrintable(m_pRecorder->messages[0].text));
    }

    // The report through the Export menu, as an HTML page in the folder.
    QString Report(const QString& name)
    {
        const QString path = m_pFolder->filePath(name);
        analysis_window::SetSaveFileChooser(
            [path](QWidget*, const QString&, const QString&, const QString&) { return path; });
        QSignalSpy written(m_pWindow->ReportExporter(), &analysis_window::CReportExporter::Written);
        for (QAction* action : Find<QPushButton>(m_pWindow.get(), "export")->menu()->actions())
            if (action->text().remove(QLatin1Char('&')).startsWith(QStringLiteral("Отчёт")))
                action->trigger();
        if (written.isEmpty() && !written.wait(kRunTimeoutMs))
            return {};
        return QString::fromUtf8(ReadAll(path));
    }

private slots:
    void theTabIsNamedAndFollowsTheRing()
    {
        auto* tabs = Find<QTabWidget>(m_pWindow.get(), "charts");
        QCOMPARE(tabs->tabText(tabs->indexOf(Tab())), QStringLiteral("Измерение"));
        QVERIFY(Tab()->Applies());
        auto* pages = Tab()->findChild<QStackedWidget*>();
        auto* notRing = Find<QLabel>(Tab(), "measurementNotApplicable");
        QVERIFY(pages->currentWidget() != notRing);

        Choose(m_pWindow.get(), "topology", kAllpassItem);
        QTRY_VERIFY(!Tab()->Applies());
        QCOMPARE(pages->currentWidget(), notRing);
        QVERIFY(notRing->text().contains(QStringLiteral("не кольцо")));
    }

    // The window's test signal through the model of the ring with section 3's
    // resistors 3 % low, recorded 1.37 s late with a little noise: the tab shows every
    // tone, the model's rejection within 0.3 dB, and names section 3 alone.
    void aRecordingNamesTheSectionOff()
    {
        analysis::BuiltNetwork off = Built();
        for (double& ohm : off.sections[kOffSection - 1].resistorOhm)
            ohm *= 0.97;
        const measure::StimulusPlan plan =
            *measure::PlanStimulus(kDesign.lowHz, kDesign.highHz, 48000).plan;
        const QString path = m_pFolder->filePath("recording.wav");
        // A quiet card (-114 dBFS): this ring's image sinks 85 dB below the
        // signal, where the model's default noise leaves points a few
        // deviations above it, read to a dB or so, yet not lower bounds.
        measure_test::RecordingConditions when;
        when.noise = 2e-6;
        QVERIFY(WriteFile(path, measure_test::RecordThrough(off, plan, when)));
        analysis_window::SetOpenFileChooser(
            [path](QWidget*, const QString&, const QString&) { return path; });
        QSignalSpy changed(Tab(), &analysis_window::CMeasureTab::MeasurementChanged);
        Find<QPushButton>(Tab(), "openRecording")->click();
        QVERIFY(Tab()->Running());
        QVERIFY(changed.wait(kRunTimeoutMs));
        QVERIFY(m_pRecorder->messages.empty());

        const auto& measurement = Tab()->Measurement();
        QVERIFY(measurement.has_value());
        QCOMPARE(measurement->points.size(), plan.tones.size());
        QCOMPARE(Tab()->PointsTable()->rowCount(), static_cast<int>(plan.tones.size()));
        for (const measure::MeasuredPoint& point : measurement->points) {
            const double model = measure_test::ModelRejectionDb(off, point.hz);
            if (point.lowerBound)
                QVERIFY2(point.rejectionDb <= model + kAgreementDb, Digits(point.hz).c_str());
            else
                QVERIFY2(std::fabs(point.rejectionDb - model) <= kAgreementDb,
                         (Digits(point.hz) + " Hz: expected " + Digits(model) + ", actual " +
                          Digits(point.rejectionDb))
                             .c_str());
        }
        const auto named = measurement->diagnosis->Named();
        QCOMPARE(named.size(), std::size_t{1});
        QCOMPARE(named[0].section, kOffSection);
        // R = 0.97 R: the RC product 3 % low.
        QVERIFY2(std::fabs(named[0].rcErrorPct + 3.0) <= 0.5, Digits(named[0].rcErrorPct).c_str());
        const QString diagnosis = Tab()->DiagnosisText();
        QVERIFY2(diagnosis.contains(QStringLiteral("секция 3: RC ниже")), qPrintable(diagnosis));
        QVERIFY(diagnosis.contains(QStringLiteral("R3_0…R3_3")));
        QVERIFY(!diagnosis.contains(QStringLiteral("секция 1:")));
    }

    // A recording's reading stopped at once: nothing is held, nothing said.
    void aReadingStoppedChangesNothing()
    {
        const measure::StimulusPlan plan =
            *measure::PlanStimulus(kDesign.lowHz, kDesign.highHz, 48000).plan;
        const QString path = m_pFolder->filePath("recording.wav");
        QVERIFY(WriteFile(path, measure_test::RecordThrough(Built(), plan, {})));
        QSignalSpy stopped(Tab(), &analysis_window::CMeasureTab::MeasurementNotRead);
        Drop(Tab(), {path});
        QVERIFY(Tab()->Running());
        Find<QPushButton>(Tab(), "cancelMeasurement")->click();
        QVERIFY(stopped.wait(kRunTimeoutMs));
        QVERIFY(!Tab()->Running());
        QVERIFY(!Tab()->Measurement().has_value());
        QVERIFY(Tab()->Sources().Empty());
        QVERIFY(m_pRecorder->messages.empty());
    }

    // Touchstone files of the model dropped on the tab: each point's
    // rejection is the model's, by the identity |I + jQ| / |I - jQ| of the
    // outputs written.
    void droppedAnalyserFilesAreRead()
    {
        const analysis::BuiltNetwork ring = Built();
        DropTouchstone(ring);
        const auto& measurement = Tab()->Measurement();
        QVERIFY(measurement.has_value());
        QVERIFY(!measurement->fromRecording);
        QCOMPARE(measurement->points.size(), std::size_t{40});
        QCOMPARE(Tab()->Sources().touchstone->first,
                 m_pFolder->filePath("ring-i.s2p").toStdString());
        for (const measure::MeasuredPoint& point : measurement->points) {
            // Written with every digit: only the two solvers' rounding apart.
            const double model = measure_test::ModelRejectionDb(ring, point.hz);
            QVERIFY2(std::fabs(point.rejectionDb - model) <= 1e-6,
                     (Digits(point.hz) + " Hz: expected " + Digits(model) + ", actual " +
                      Digits(point.rejectionDb))
                         .c_str());
        }
        QVERIFY(measurement->diagnosis->Named().empty());
    }

    // A file that is no WAV, dropped over a measurement held: the message
    // gives the command line's reason in the window's Russian, and the
    // measurement stays.
    void aBadFileIsRefusedAndChangesNothing()
    {
        DropTouchstone(Built());
        const std::vector<measure::MeasuredPoint> held = Tab()->Measurement()->points;
        const QString bad = m_pFolder->filePath("notes.wav");
        QVERIFY(WriteFile(bad, "these are notes, not a recording\n"));
        QSignalSpy refused(Tab(), &analysis_window::CMeasureTab::MeasurementNotRead);
        Drop(Tab(), {bad});
        QVERIFY(refused.wait(kRunTimeoutMs));
        QCOMPARE(m_pRecorder->messages.size(), std::size_t{1});
        QVERIFY2(m_pRecorder->messages[0].text.contains(bad + QStringLiteral(": это не файл WAV")),
                 qPrintable(m_pRecorder->messages[0].text));
        QVERIFY(Tab()->Sources().touchstone.has_value());
        QCOMPARE(Tab()->Measurement()->points.size(), held.size());
        for (std::size_t k = 0; k < held.size(); ++k)
            QCOMPARE(Tab()->Measurement()->points[k].rejectionDb, held[k].rejectionDb);
    }

    // The least rejection in the band is the model's least over the points
    // inside it, and the report written from the Export menu has the
    // measurement's section: its table's rows, the least rejection, the
    // diagnosis, and one chart more than without it.
    void theReportHasTheMeasurement()
    {
        const QString without = Report("without.html");
        const analysis::BuiltNetwork ring = Built();
        DropTouchstone(ring);
        const auto& measurement = *Tab()->Measurement();
        double least = INFINITY;
        for (const measure::MeasuredPoint& point : measurement.points)
            if (point.hz >= kDesign.lowHz && point.hz <= kDesign.highHz)
                least = std::min(least, measure_test::ModelRejectionDb(ring, point.hz));
        QVERIFY2(std::fabs(measurement.minRejectionDb - least) <= 1e-6,
                 ("expected " + Digits(least) + ", actual " + Digits(measurement.minRejectionDb))
                     .c_str());

        const QString html = Report("with.html");
        QVERIFY(!without.contains(QStringLiteral("<h2>Измерение</h2>")));
        QVERIFY(html.contains(QStringLiteral("<h2>Измерение</h2>")));
        // Each row as the tab's table shows it, in the window's decimal separator.
        const QTableWidget* table = Tab()->PointsTable();
        QCOMPARE(table->rowCount(), static_cast<int>(measurement.points.size()));
        for (int row = 0; row < table->rowCount(); ++row) {
            QString pattern;
            for (int column = 0; column < table->columnCount(); ++column)
                pattern +=
                    QStringLiteral("<td[^>]*>") +
                    QRegularExpression::escape(table->item(row, column)->text().toHtmlEscaped()) +
                    QStringLiteral("</td>");
            QVERIFY2(QRegularExpression(pattern).match(html).hasMatch(),
                     qPrintable(table->item(row, 0)->text()));
        }
        // The least rejection's line, as the tab shows it under the table.
        QVERIFY(
            html.contains(Tab()->DiagnosisText().split(QLatin1Char('\n')).at(1).toHtmlEscaped()));
        QVERIFY(html.contains(QStringLiteral("Ни одна секция не отклоняется")));
        QCOMPARE(html.count(QStringLiteral("<svg")), without.count(QStringLiteral("<svg")) + 1);
    }

    // quadrature-calc --report with --measured writes the same section: the
    // first cells of each point's row as the window's table has them, and
    // the measured chart beside the window's five.
    void theCommandLinesReportHasTheMeasurement()
    {
        DropTouchstone(Built());
        const analysis_window::TextTable table =
            analysis_window::MeasuredPointsTable(*Tab()->Measurement(), ".");
        const QString report = m_pFolder->filePath("cli-report.html");
        QProcess calc;
        calc.start(QStringLiteral(QUADRATURE_CALC),
                   kDesignOptions + QStringList{"--measured",
                                                m_pFolder->filePath("ring-i.s2p") + "," +
                                                    m_pFolder->filePath("ring-q.s2p"),
                                                "--separator", ".", "--report", report});
        QVERIFY(calc.waitForFinished(kRunTimeoutMs));
        QVERIFY2(calc.exitCode() == 0, calc.readAllStandardError().constData());
        const QString html = QString::fromUtf8(ReadAll(report));
        for (const std::vector<std::string>& row : table.rows) {
            const QString cells =
                QStringLiteral("<td[^>]*>") +
                QRegularExpression::escape(QString::fromStdString(row[0])) +
                QStringLiteral("</td><td[^>]*>") +
                QRegularExpression::escape(QString::fromStdString(row[1]).toHtmlEscaped()) +
                QStringLiteral("</td>");
            QVERIFY2(QRegularExpression(cells).match(html).hasMatch(), row.front().c_str());
        }
        QCOMPARE(html.count(QStringLiteral("<svg")), 6);
    }

    // The Export menu's test signal at 96 kHz is the file quadrature-calc
    // --stimulus writes for the same design and rate.
    void theTestSignalIsTheCommandLines()
    {
        const QString window = m_pFolder->filePath("window.wav");
        const QString cli = m_pFolder->filePath("cli.wav");
        Tab()->SetSampleRate(96000);
        analysis_window::SetSaveFileChooser(
            [window](QWidget*, const QString&, const QString&, const QString&) { return window; });
        bool found = false;
        for (QAction* action : Find<QPushButton>(m_pWindow.get(), "export")->menu()->actions())
            if (action->text().remove(QLatin1Char('&')).startsWith(QStringLiteral("Тестовый"))) {
                QVERIFY(action->isEnabled());
                action->trigger();
                found = true;
            }
        QVERIFY(found);
        QProcess calc;
        calc.start(QStringLiteral(QUADRATURE_CALC),
                   kDesignOptions + QStringList{"--stimulus", cli, "--stimulus-rate", "96000"});
        QVERIFY(calc.waitForFinished(kRunTimeoutMs));
        QCOMPARE(calc.exitCode(), 0);
        const QByteArray written = ReadAll(window);
        QVERIFY(written.size() > 44);
        QVERIFY(written == ReadAll(cli));
    }
};

DIALOG_SUITE_MAIN(MeasureTabTest)
#include "MeasureTabTest.moc"
