// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis window, driven headless as a user would: opened from the
// calculator's menu, following its calculations, changed through its
// controls, in either form of the network; its Monte-Carlo run against the
// library's own, cancelled, restarted and stopped; its table, readout, help
// and exports.
#include "AnalysisWindow.h"
#include "AnalysisLink.h"
#include "ChartImage.h"
#include "ChartView.h"
#include "ChoicesPanel.h"
#include "DialogSuite.h"
#include "Exports.h"
#include "Help.h"
#include "PlotSubtitle.h"
#include "QuadratureDlg.h"
#include "Registry.h"
#include "Resources.h"
#include "SaveDialog.h"
#include "SectionCount.h"
#include "SystemMenu.h"
#include "WindowDriving.h"

#include <QAction>
#include <QApplication>
#include <QAreaSeries>
#include <QChart>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QImage>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScatterSeries>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

using analysis_window::ToleranceStage;

using namespace window_driving;

namespace {

// Long enough for a few thousand trials on a loaded machine.
constexpr int kRunTimeoutMs = 120000;
// More trials than any test waits for: a run that is still going.
const QString kEndlessTrials = QStringLiteral("1000000");

// The band and capacitor the calculator starts with.
constexpr forms::DesignInput kStartDesign{4, 300.0, 3000.0, 22.0};

// The all-pass form in the topology combo.
const QString kAllpassItem = QStringLiteral("Две цепочки фазовращателей (ОУ)");
// The form a new window starts with: switchingBackRestoresThePolyphaseView returns to it and
// expects the first view again.
const QString kPolyphaseItem = QStringLiteral("Полифазная RC-цепь");
const QString kDigitalItem = QStringLiteral("Цифровая пара (БИХ)");

// IEC 60063: the E12 values of one decade.
const std::set<int> kE12Mantissas{10, 12, 15, 18, 22, 27, 33, 39, 47, 56, 68, 82};

// A number of the window, written with "," as the point.
double Number(const QString& text)
{
    return QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

// The two leading figures of a standard value: 22 for 2200 or 2.2.
int Mantissa(double value)
{
    // The value must be positive. For 2200 the logarithm is 3.34, its floor 3, so the decade is
    // 10^2 and 2200 / 100 = 22; for 2.2 the floor is 0, the decade 0.1 and the result 22 again.
    // Rounding below takes up the error of a division such as 2.2 / 0.1.
    const double decade = std::pow(10.0, std::floor(std::log10(value)) - 1.0);
    return static_cast<int>(std::lround(value / decade));
}

// The least rejection over [lowHz, highHz] of a matched network with section
// frequencies sectionHz, by the product formula at many log-spaced points: an
// independent check of the window's exact minimum (a grid never goes below
// it, and this one comes within a few millidecibels of it).
double GridMinimumDb(const std::vector<double>& sectionHz, double lowHz, double highHz)
{
    // 20001 points make 20000 equal steps in ratio, with both band edges among the points, where a
    // minimum may lie. Over 300-3000 Hz neighbouring points are about 0.0115 % apart.
    constexpr int kPoints = 20001;
    double lowest = INFINITY;
    for (int i = 0; i < kPoints; ++i) {
        const double f = lowHz * std::pow(highHz / lowHz, static_cast<double>(i) / (kPoints - 1));
        double ratio = 1.0;
        // At f = 300 a section at F = 600 contributes 900 / 300 = 3, or 9.5 dB. Where f meets F
        // the quotient is infinite, a perfect null, and std::min leaves the lowest value found so
        // far alone.
        for (const double F : sectionHz)
            ratio *= std::fabs((f + F) / (f - F));
        lowest = std::min(lowest, 20.0 * std::log10(ratio));
    }
    return lowest;
}

} // namespace

// A test gets its window in one of two ways. OpenWindow makes one without the calculator, held in
// m_pWindow; the calculator's menu makes one through the factory, noted in m_created and owned by
// the dialog. Tests then drive controls by object name and compare what is shown with LibraryStudy
// and LibraryRun, which repeat the work from the window's own design and choices. Runs go on in
// the background, so a test waits for a stage before it reads results.
class AnalysisWindowTest : public testing_support::DialogSuite
{
    Q_OBJECT

private:
    // Owned by the fixture and deleted in TearDown. A test that deletes it earlier must set it to
    // null.
    CQuadratureDlg* m_pDlg = nullptr;
    std::unique_ptr<CAnalysisWindow> m_pWindow; // a window of its own, without the calculator
    // Pointers without ownership: the windows are children of the dialog and die with it.
    std::vector<CAnalysisWindow*> m_created;    // the windows the calculator created
    // Removes its folder and the files in it when it is destroyed or replaced by the next SetUp.
    std::unique_ptr<QTemporaryDir> m_pFolder;

    void SetUp() override
    {
        // Whatever the previous test left here points to windows that were deleted with their
        // dialog.
        m_created.clear();
        // Notes each window it makes, so that a test can reach it and can also count them: a
        // second opening must not add one.
        analysis_link::SetFactory([this](QWidget* parent) {
            auto* window = new CAnalysisWindow(parent);
            m_created.push_back(window);
            return window;
        });
        m_pDlg = new CQuadratureDlg;
        QVERIFY(testing_support::ShowActive(m_pDlg));
        m_pFolder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_pFolder->isValid());
    }

    void TearDown() override
    {
        // A window may still have a run going when a test ends or fails halfway; destroying it
        // here ends that run before the rest is taken down.
        m_pWindow.reset();
        delete m_pDlg;
        m_pDlg = nullptr;
        analysis_link::SetFactory({});
        // The chooser can hold captures from the test that set it, so it must not stay for the
        // next one.
        analysis_window::SetSaveFileChooser({});
    }

    // The calculator's fields and button.
    QLineEdit* DlgEdit(int nID) const { return qobject_cast<QLineEdit*>(m_pDlg->GetDlgItem(nID)); }
    void TypeIntoDlg(int nID, const QString& text)
    {
        // Sends real key events, as a user would, instead of setting the text. The old text is
        // deleted first, so an empty text leaves the field blank. No Enter follows: the calculator
        // does not calculate until Calculate clicks its button.
        QLineEdit* edit = DlgEdit(nID);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    void Calculate() { QTest::mouseClick(m_pDlg->GetDlgItem(IDC_CALCULATE), Qt::LeftButton); }

    QAction* AnalysisAction() const
    {
        // Matches the whole Russian text with its "&", so the calculator has to be in Russian.
        // Null when the item is missing.
        for (QAction* action : m_pDlg->GetSystemMenu()->ContextMenu()->actions())
            if (action->text() == QStringLiteral("&Анализ сети..."))
                return action;
        return nullptr;
    }

    // A window on its own, shown, on design.
    CAnalysisWindow* OpenWindow(const forms::DesignInput& design = kStartDesign)
    {
        // The window gets its design before it is shown, so its first analysis is already of that
        // design. A window from an earlier call is destroyed here. Failure is reported as null,
        // because QVERIFY returns without a value and cannot be used in a function that returns a
        // pointer; callers check the result themselves.
        m_pWindow = std::make_unique<CAnalysisWindow>();
        m_pWindow->FollowDesign(design);
        m_pWindow->show();
        if (!QTest::qWaitForWindowExposed(m_pWindow.get()))
            return nullptr;
        return m_pWindow.get();
    }

    static QString SummaryValue(const CAnalysisWindow* window, const std::string& labelStart)
    {
        // rfind with position 0 can match just at the start of the label, which makes this a
        // prefix test; the first row that fits wins. When none fits, the text below is returned in
        // place of an empty one, so that a failed comparison says what was missing.
        for (const analysis_window::SummaryRow& row : window->SummaryRows())
            if (row.label.rfind(labelStart, 0) == 0)
                return QString::fromStdString(row.value);
        return QStringLiteral("(no row)");
    }

    static QString Cell(CAnalysisWindow* window, int row, int column)
    {
        return TableCell(Find<QTableView>(window, "parts"), row, column);
    }

    // The study the library gives for the design and choices the window
    // shows, made apart from the window's.
    static std::shared_ptr<const forms::FormStudy> LibraryStudy(const CAnalysisWindow* window)
    {
        // Reads its input from the window, so a difference from what is shown points to the
        // window's handling of its choices and results, not to other input.
        const forms::DesignInput& design = window->Design();
        return forms::FindForm(window->CurrentChoices().form)
            ->Run({design.sections, design.lowHz, design.highHz, design.capacitanceNf},
                  window->CurrentChoices());
    }

    // The tolerance run the library gives for what the window shows, on one
    // thread where the window's used all cores.
    static analysis::ToleranceStudy LibraryRun(const CAnalysisWindow* window)
    {
        // The plan is the one the window uses except for the thread count. Comparing the two runs
        // therefore also demands that a result does not depend on how the trials were shared out
        // between threads.
        analysis::TolerancePlan plan = analysis_window::TolerancePlanOf(window->CurrentChoices());
        plan.threads = 1;
        return LibraryStudy(window)->RunTolerance(plan, window->CurrentChoices().targetDb);
    }

    static QStringList Headers(CAnalysisWindow* window)
    {
        QStringList headers;
        auto* table = Find<QTableView>(window, "parts");
        for (int column = 0; column < table->model()->columnCount(); ++column)
            headers.append(TableHeading(table, column));
        return headers;
    }

    static QAction* ExportAction(CAnalysisWindow* window, const QString& itemStart)
    {
        // text() returns a copy, so removing the "&" leaves the menu untouched. Without that, the
        // start of an item would have to be written with its mnemonic, which may sit anywhere in
        // the word.
        for (QAction* action : Find<QPushButton>(window, "export")->menu()->actions())
            if (action->text().remove(QLatin1Char('&')).startsWith(itemStart))
                return action;
        return nullptr;
    }

    static void ExpectSameRun(const analysis::ToleranceResult& shown,
                              const analysis::ToleranceResult& library)
    {
        // A failed check returns from this helper, not from the test that called it; the failure
        // is recorded all the same and the test is reported as failed.
        QCOMPARE(shown.trialsDone, library.trialsDone);
        QCOMPARE(shown.mean, library.mean);
        QCOMPARE(shown.p50, library.p50);
        QCOMPARE(shown.p10, library.p10);
        QCOMPARE(shown.p1, library.p1);
        QCOMPARE(shown.worst, library.worst);
        QCOMPARE(shown.yield, library.yield);
        // QCOMPARE allows doubles a relative difference of about 1e-12. The two curves are
        // compared with == and have to agree exactly, point for point.
        QVERIFY(shown.p50Db == library.p50Db);
        QVERIFY(shown.p10Db == library.p10Db);
    }

    static bool WaitUntilRunning(CAnalysisWindow* window)
    {
        // Waits for the stage and for progress above zero, since a run that has just started may
        // have no trials to show yet. cancelStopsTheRunWithTheTrialsDone needs some done. False
        // when the time is up.
        auto* progress = Find<QProgressBar>(window, "progress");
        return QTest::qWaitFor(
            [&] { return window->Stage() == ToleranceStage::Running && progress->value() > 0; },
            kRunTimeoutMs);
    }

    // Saves through the Export menu's item whose text starts with itemStart
    // into the temporary folder as fileName; the path written.
    QString ExportThroughMenu(CAnalysisWindow* window, const QString& itemStart,
                              const QString& fileName)
    {
        // The chooser answers with this path in place of a file dialog and stays set until another
        // replaces it or TearDown drops it; hence the path is captured by value.
        const QString path = m_pFolder->filePath(fileName);
        analysis_window::SetSaveFileChooser(
            [path](QWidget*, const QString&, const QString&, const QString&) { return path; });
        QMenu* menu = Find<QPushButton>(window, "export")->menu();
        for (QAction* action : menu->actions())
            if (action->text().remove(QLatin1Char('&')).startsWith(itemStart)) {
                // A disabled action ignores trigger, and a save can fail. The path returned says
                // that the item was found, not that a file was written, so callers read the file
                // or look at the recorded messages.
                action->trigger();
                return path;
            }
        return {};
    }

private slots:
    void menuItemSitsAboveAboutWithItsShortcut()
    {
        const QList<QAction*> actions = m_pDlg->GetSystemMenu()->ContextMenu()->actions();
        // The checks below count from the end, down to index n - 4, so four items are the least
        // that lets them run.
        QVERIFY(actions.size() >= 4);
        const qsizetype n = actions.size();
        QVERIFY(actions[n - 4]->isSeparator());
        QCOMPARE(actions[n - 3], AnalysisAction());
        QVERIFY(actions[n - 2]->isSeparator());
        QCOMPARE(actions[n - 1]->text(), QString("&О программе..."));
        QCOMPARE(AnalysisAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
        // Whether a context menu shows shortcuts depends on platform and style, so showing it has
        // to be asked for on the action itself.
        QVERIFY(AnalysisAction()->isShortcutVisibleInContextMenu());
    }

    void menuItemOpensOneWindowOnTheFieldsBeforeAnyCalculation()
    {
        TypeIntoDlg(IDC_SECTIONS, "6");
        TypeIntoDlg(IDC_LOW_FREQ, "200");
        TypeIntoDlg(IDC_HIGH_FREQ, "4000");
        // Calculate has not been pressed: with no result to follow, the window takes what is typed
        // in the fields. The capacitor was not typed, which is why 22, the starting value, is
        // expected below.
        AnalysisAction()->trigger();
        QCOMPARE(m_created.size(), std::size_t{1});
        CAnalysisWindow* window = m_created[0];
        QVERIFY(window->isVisible());
        QVERIFY(!window->isModal());
        // The mask strips the hint bits and leaves the window type: an ordinary window, not a
        // dialog, although it has the calculator as its parent.
        QCOMPARE(window->windowFlags() & Qt::WindowType_Mask, Qt::Window);
        // "[*]" is where a changed document's mark goes; a new one has none.
        QCOMPARE(window->windowTitle(), QString("Анализ сети — Зелтарин[*]"));
        QVERIFY(!window->isWindowModified());
        QCOMPARE(window->Design().sections, 6);
        QCOMPARE(window->Design().lowHz, 200.0);
        QCOMPARE(window->Design().highHz, 4000.0);
        QCOMPARE(window->Design().capacitanceNf, 22.0);
        QCOMPARE(TableRows(Find<QTableView>(window, "parts")), 6);

        // Again: the same window comes forward, no second one.
        AnalysisAction()->trigger();
        QCOMPARE(m_created.size(), std::size_t{1});
        QVERIFY(m_pRecorder->messages.empty());
    }

    void shortcutOpensTheWindow()
    {
        QTest::keyClick(m_pDlg, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(m_created.size(), std::size_t{1});
        QVERIFY(m_created[0]->isVisible());
    }

    void opensOnTheLastCalculationAndFollowsEveryOne()
    {
        TypeIntoDlg(IDC_SECTIONS, "5");
        Calculate();
        TypeIntoDlg(IDC_SECTIONS, "7"); // typed, not calculated
        AnalysisAction()->trigger();
        CAnalysisWindow* window = m_created.at(0);
        // The field already says 7, but the last calculation was made with 5, and a calculation
        // takes precedence over text typed after it.
        QCOMPARE(window->Design().sections, 5);

        Calculate();
        // The open window follows within the click: no waiting is needed between Calculate and
        // this check.
        QCOMPARE(window->Design().sections, 7);
        QCOMPARE(TableRows(Find<QTableView>(window, "parts")), 7);
        TypeIntoDlg(IDC_LOW_FREQ, "400");
        TypeIntoDlg(IDC_CAPACITANCE, "10");
        Calculate();
        QCOMPARE(window->Design().lowHz, 400.0);
        QCOMPARE(window->Design().capacitanceNf, 10.0);
        QCOMPARE(Cell(window, 0, 4), QString("10"));

        // A refused calculation leaves the window as it was.
        TypeIntoDlg(IDC_SECTIONS, "60");
        Calculate();
        // One message for the 60 sections. The design must still be the one calculated before,
        // with 7.
        QCOMPARE(m_pRecorder->messages.size(), std::size_t{1});
        QCOMPARE(window->Design().sections, 7);
    }

    void changeOfSeriesUpdatesTableAndSummary()
    {
        CAnalysisWindow* window = OpenWindow();
        QVERIFY(window != nullptr);
        // Kept from before the change, to show that the choice of series really moves the figure.
        const QString builtE96 = SummaryValue(window, "Подавление цепи из деталей");

        Choose(window, "resistorSeries", "E12");
        QCOMPARE(window->CurrentChoices().parts.resistors, std::optional(analysis::Series::E12));
        auto* table = Find<QTableView>(window, "parts");
        QCOMPARE(TableRows(table), 4);
        std::vector<double> sectionHz;
        for (int row = 0; row < TableRows(table); ++row) {
            // Column 3 holds the resistor in ohms and column 4 the capacitor in nanofarads, which
            // the factor 1e-9 turns into farads.
            const double ohm = Number(Cell(window, row, 3));
            QVERIFY2(kE12Mantissas.count(Mantissa(ohm)) == 1, qPrintable(Cell(window, row, 3)));
            const double farad = Number(Cell(window, row, 4)) * 1e-9;
            // F = 1 / (2 pi R C): 15000 ohms with 22 nF would give 482.3 Hz. The frequencies come
            // from the parts as displayed, so the check covers the table as well as the summary.
            sectionHz.push_back(1.0 / (2.0 * M_PI * ohm * farad));
        }
        const QString builtE12 = SummaryValue(window, "Подавление цепи из деталей");
        QVERIFY(builtE12 != builtE96);

        // The figure shown, cut to a tenth, is the table's parts' minimum.
        const double shown = Number(builtE12.section(QLatin1Char(' '), 0, 0));
        const double grid = GridMinimumDb(sectionHz, 300.0, 3000.0);
        // The figure is cut, not rounded, so the true minimum lies from shown up to shown + 0.1.
        // The grid can come out slightly above that minimum, for which 0.01 is allowed. With 38.2
        // shown, a grid value from 38.2 to just under 38.31 passes.
        QVERIFY2(
            shown <= grid && grid < shown + 0.1 + 0.01,
            qPrintable(QString("shown %1, grid %2").arg(shown, 0, 'g', 17).arg(grid, 0, 'g', 17)));
    }

    void exactPartsGiveTheDesignsRejection()
    {
        CAnalysisWindow* window = OpenWindow();
        QVERIFY(window != nullptr);
        Choose(window, "resistorSeries", "Точные значения");
        // With exact values there is no series to fit the parts to, so the choice of fit is
        // switched off.
        QVERIFY(!Find<QComboBox>(window, "fit")->isEnabled());
        // 300-3000 Hz, 4 sections: 40,4 dB in the manual's table of the
        // calculator's suppression.
        QCOMPARE(SummaryValue(window, "Подавление расчётной цепи"), QString("40,4 дБ"));
        // Just the start is compared, as the built network's row may go on after the figure.
        QVERIFY(SummaryValue(window, "Подавление цепи из деталей").startsWith("40,4 дБ"));
        for (int row = 0; row < 4; ++row)
            QCOMPARE(Cell(window, row, 6), QString("0,000"));
    }

    void sectionChartMarksTheFewestSectionsForTheTarget_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("fewest");
        // The manual's table for 300-3000 Hz: 28,8 dB for 3 sections, 40,4
        // for 4, 52,1 for 5.
        QTest::newRow("40 dB") << "40" << 4;
        // 40,4 dB for 4 sections falls short of 41, so 5 sections with 52,1 dB are the first to
        // reach it.
        QTest::newRow("41 dB") << "41" << 5;
        QTest::newRow("28 dB") << "28" << 3;
    }

    void sectionChartMarksTheFewestSectionsForTheTarget()
    {
        QFETCH(QString, target);
        QFETCH(int, fewest);
        CAnalysisWindow* window = OpenWindow();
        QVERIFY(window != nullptr);
        TypeInto(window, "targetDb", target);
        QCOMPARE(SummaryValue(window, "Наименьшее N без допусков"), QString::number(fewest));
        // The chart has to be in view to be read: aChartOutOfViewShowsTheLatestAnalysisWhenChosen
        // covers what happens to the ones that are not.
        Find<QTabWidget>(window, "charts")->setCurrentIndex(3);
        QChart* chart = window->ChartViews().at(3)->chart();
        QScatterSeries* marked = nullptr;
        for (QAbstractSeries* series : chart->series())
            if (series->name() == QStringLiteral("Наименьшее N для цели"))
                marked = qobject_cast<QScatterSeries*>(series);
        // A series can be in the chart and yet hidden, so finding it by name is not enough.
        QVERIFY(marked != nullptr && marked->isVisible());
        QCOMPARE(marked->count(), 1);
        // The horizontal axis counts sections, so the position of the single mark is the answer
        // itself.
        QCOMPARE(marked->at(0).x(), double(fewest));
    }

    void aChartOutOfViewShowsTheLatestAnalysisWhenChosen()
    {
        CAnalysisWindow* window = OpenWindow();
        QVERIFY(window != nullptr);
        auto* tabs = Find<QTabWidget>(window, "charts");
        // Keeps the section chart in front while the series changes and the run finishes, so that
        // the charts read below are out of view during both.
        tabs->setCurrentIndex(3);
        TypeInto(window, "trials", "500");
        Choose(window, "resistorSeries", "E24");
        QTRY_COMPARE_WITH_TIMEOUT(window->Stage(), ToleranceStage::Finished, kRunTimeoutMs);

        tabs->setCurrentIndex(1);
        // Finds a curve by the name it has in the legend; null when the name is missing or the
        // series is not a line or scatter of points.
        const auto curveOf = [](QChart* chart, const QString& name) -> QXYSeries* {
            for (QAbstractSeries* series : chart->series())
                if (series->name() == name)
                    return qobject_cast<QXYSeries*>(series);
            return nullptr;
        };
        QXYSeries* gain = curveOf(window->ChartViews().at(1)->chart(), "Из деталей");
        QVERIFY(gain != nullptr);
        const std::vector<analysis::ResponsePoint>& response =
            window->CurrentStudy()->Shown().response;
        // The curve has to come from the analysis made after the change: the same number of points
        // as its response, and the same gain at both ends.
        QCOMPARE(gain->count(), static_cast<int>(response.size()));
        QCOMPARE(gain->at(0).y(), response.front().gainDb);
        QCOMPARE(gain->at(gain->count() - 1).y(), response.back().gainDb);

        // The Monte-Carlo band finished while the rejection chart was out of view.
        tabs->setCurrentIndex(0);
        QChart* rejection = window->ChartViews().at(0)->chart();
        QAbstractSeries* band = nullptr;
        for (QAbstractSeries* series : rejection->series())
            if (series->name().startsWith("Монте-Карло"))
                band = series;
        QVERIFY(band != nullptr && band->isVisible());
        // The band is an area between two curves; its upper edge has one point for each frequency
        // of the finished run.
        QCOMPARE(qobject_cast<QAreaSeries*>(band)->upperSeries()->count(),
                 static_cast<int>(window->Tolerance()->result.hz.size()));
    }

    void typedValuesAreJudgedBesideTheField_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QString>("accepted");
        QTest::newRow("Rs negative") << "sourceOhm"
                                     << "-5"
                                     << "50";
        // The window writes numbers with a comma but takes them with a point, so "1,5" is refused
        // and "1.5" accepted.
        QTest::newRow("Rs with a comma") << "sourceOhm"
                                         << "1,5"
                                         << "1.5";
        // An empty load means that there is none and is accepted, while a zero one is refused. The
        // target is treated alike, but a tolerance must not be blank.
        QTest::newRow("RL zero") << "loadOhm"
                                 << "0"
                                 << "";
        QTest::newRow("CL not a number") << "loadNf"
                                         << "1n"
                                         << "1";
        QTest::newRow("CL zero") << "loadNf"
                                 << "0"
                                 << "";
        QTest::newRow("R tolerance too wide") << "resistorPct"
                                              << "55"
                                              << "5";
        QTest::newRow("C tolerance blank") << "capacitorPct"
                                           << ""
                                           << "0.5";
        QTest::newRow("no trials") << "trials"
                                   << "0"
                                   << "500";
        QTest::newRow("target zero") << "targetDb"
                                     << "0"
                                     << "";
    }

    void typedValuesAreJudgedBesideTheField()
    {
        QFETCH(QString, field);
        QFETCH(QString, refused);
        QFETCH(QString, accepted);
        CAnalysisWindow* window = OpenWindow();
        QVERIFY(window != nullptr);
        const QByteArray name = field.toLatin1();
        // The label for a field's complaint is found by the field's own name with "Message" added;
        // a new field has to keep to that pattern to be tested here.
        auto* message = window->findChild<QLabel*>(field + QStringLiteral("Message"));
        QVERIFY(message != nullptr);
        QVERIFY(message->isHidden());

        // Pasted over the whole text: one change, from an accepted value to
        // a refused one.
        auto* edit = Find<QLineEdit>(window, name.constData());
        edit->setFocus();
        edit->selectAll();
        // Set up after the window's first analysis and before the change, so it counts what the
        // edit causes and nothing else.
        QSignalSpy analyses(window, &CAnalysisWindow::AnalysisShown);
        if (refused.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            edit->insert(refused);
        QVERIFY(message->isVisible());
        QVERIFY(!message->text().isEmpty());
        // The complaint is also given to screen readers as the description of the field, with the
        // same words as the label.
        QCOMPARE(Find<QLineEdit>(window, name.constData())->accessibleDescription(),
                 message->text());
        QCOMPARE(analyses.count(), 0);          // the last accepted analysis stays
        QVERIFY(m_pRecorder->messages.empty()); // and nothing modal interrupts

        TypeInto(window, name.constData(), accepted);
        QVERIFY(message->isHidden());
        // The accepted value must lead to a new analysis; hiding the message alone would leave the
        // old results standing.
        QVERIFY(analyses.count() > 0);
        QVERIFY(m_pRecorder->messages.empty());
    }

    // "10000001" typed key by key passes 1, 10, ..., 1000000, each an
    // accepted count: none of them may start an analysis, and the whole
    // number, above the most trials, leaves the last accepted value in force.
    void aCountTypedKeyByKeyRunsOnlyWhenComplete()
    {
        CAnalysisWindow* window = OpenWindow();
        QVERIFY(window != nullptr);
        // Remembered before typing, to compare with after the refused number.
        const int before = window->CurrentChoices().tolerance.trials;
        QSignalSpy analyses(window, &CAnalysisWindow::AnalysisShown);
        auto* edit = Find<QLineEdit>(window, "trials");
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        for (const QChar digit : QStringLiteral("10000001")) {
            QTest::keyClick(edit, digit.toLatin1());
            // Delivers events that are already queued, so an analysis started through one of them
            // would be counted at the digit that caused it.
            QCoreApplication::processEvents();
            QCOMPARE(analyses.count(), 0);
        }
        QTest::keyClick(edit, Qt::Key_Return);
        // Twice the typing pause: a timer still waiting from the last digit would have fired by
        // the end of it. Neither Enter nor the pause may let the refused number through.
        QTest::qWait(2 * analysis_window::CChoicesPanel::kTypingPauseMs);
        QCOMPARE(analyses.count(), 0);
        QCOMPARE(window->CurrentChoices().tolerance.trials, before);
        QVERIFY(window->findChild<QLabel*>(QStringLiteral("trialsMessage"))->isVisible());

        // A value left without Enter is taken once, after the pause.
        QTest::keyClick(edit, Qt::Key_Backspace);
        // The two Backspaces turn 10000001 into 1000000 and then 100000. The value in between is
        // acceptable too, but it is gone before the pause is over, so the first count below is
        // still 0 and the one analysis that follows has 100000 trials.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(analyses.count(), 0);
        QTRY_COMPARE(analyses.count(), 1);
        QCOMPARE(window->CurrentChoices().tolerance.trials, 100000);
        // Waits again to show that the value is taken once and not a second time by a late timer.
        QTest::qWait(2 * analysis_window::CChoicesPanel::kTypingPauseMs);
        QCOMPARE(analyses.count(), 1);
    }

    void monteCarloGivesTheLibrarysNumbers()
    {
        CAnalysisWindow* window = OpenWindow({6, 200.0, 4000.0, 22.0});
        QVERIFY(window != nullptr);
        TypeInto(window, "trials", "3000");
        QTRY_COMPARE_WITH_TIMEOUT(window->Stage(), ToleranceStage::Finished, kRunTimeoutMs);
        QVERIFY(window->Tolerance().has_value());
        // Run after the window has finished, from the choices it then holds, so both runs have the
        // same 3000 trials to do.
        const analysis::ToleranceStudy library = LibraryRun(window);
        ExpectSameRun(window->Tolerance()->result, library.result);
        QCOMPARE(window->Tolerance()->estimateDb, library.estimateDb);
        // A finished run leaves the bar full and has nothing left to cancel.
        QCOMPARE(Find<QProgressBar>(window, "progress")->value(),
                 Find<QProgressBar>(window, "progress")->maximum());
        QVERIFY(!Find<QPushButton>(window, "cancel")->isEnabled());
        QCOMPARE(SummaryValue(window, "Монте-Карло"), QString("3000 испытаний"));
        QVERIFY(SummaryValue(window, "Медиана (p50)").endsWith(" дБ"));
        QVERIFY(SummaryValue(window, "Выход годных").endsWith(" %"));
    }

    void cancelStopsTheRunWithTheTrialsDone()
    {
        CAnalysisWindow* window = OpenWindow();
        QVERIFY(window != nullptr);
        TypeInto(window, "trials", kEndlessTrials);
        QVERIFY(WaitUntilRunning(window));
        auto* cancel = Find<QPushButton>(window, "cancel");
        QVERIFY(cancel->isEnabled());
        QTest::mouseClick(cancel, Qt::LeftButton);
        // The click asks for the end of the run; the stage changes when the run has really come to
        // a halt, hence the wait.
        QTRY_COMPARE_WITH_TIMEOUT(window->Stage(), ToleranceStage::Stopped, kRunTimeoutMs);
        const analysis::ToleranceResult& result = window->Tolerance()->result;
        QVERIFY(result.cancelled);
        // The upper bound shows that the run was cut short, the lower one that the trials done
        // until then were kept.
        QVERIFY(result.trialsDone > 0 && result.trialsDone < kEndlessTrials.toInt());
        QVERIFY(SummaryValue(window, "Монте-Карло")
                    .startsWith("остановлен после " + QString::number(result.trialsDone)));
        QVERIFY(!cancel->isEnabled());
    }

    void aChangeCancelsTheRunAndStartsAgain()
    {
        CAnalysisWindow* window = OpenWindow();
        QVERIFY(window != nullptr);
        // This run is not meant to finish. That the next one of 2000 trials does so within the
        // limit shows that the first was given up and not waited for.
        TypeInto(window, "trials", kEndlessTrials);
        QVERIFY(WaitUntilRunning(window));
        // The value typed starts one run when its editing is finished.
        TypeInto(window, "trials", "2000");
        QTRY_COMPARE_WITH_TIMEOUT(window->Stage(), ToleranceStage::Finished, kRunTimeoutMs);
        // Exactly 2000: no trial of the cancelled run has been added to the new result.
        QCOMPARE(window->Tolerance()->result.trialsDone, 2000);
        QVERIFY(!window->Tolerance()->result.cancelled);
        ExpectSameRun(window->Tolerance()->result, LibraryRun(window).result);

        // A change of anything else runs again on the new network.
        Choose(window, "capacitorSeries", "E6");
        // Checked with no wait in between: the choice itself starts the new run and drops the old
        // result, so figures of the former network never stand beside the new one.
        QCOMPARE(window->Stage(), ToleranceStage::Running);
        QVERIFY(!window->Tolerance().has_value());
        QTRY_COMPARE_WITH_TIMEOUT(window->Stage(), ToleranceStage::Finished, kRunTimeoutMs);
        ExpectSameRun(window->Tolerance()->result, LibraryRun(window).result);
    }

    void closingStopsTheRunAtOnceAndShowingStartsItAgain()
    {
        CAnalysisWindow* window = OpenWindow();
        QVERIFY(window != nullptr);
        TypeInto(window, "trials", kEndlessTrials);
        QVERIFY(WaitUntilRunning(window));
        window->close();
        // Stopped by the time close returns: no thread left, nothing running.
        QCOMPARE(window->Stage(), ToleranceStage::Waiting);
        auto* progress = Find<QProgressBar>(window, "progress");
        const int after = progress->value();
        // A thread that was still at work would move the bar during this time.
        QTest::qWait(300);
        QCOMPARE(progress->value(), after);
        QVERIFY(!window->Tolerance().has_value());

        window->show();
        QVERIFY(WaitUntilRunning(window));
        // Ends the run that showing the window has started, and shows that the button works on a
        // restarted run as well.
        QTest::mouseClick(Find<QPushButton>(window, "cancel"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(window->Stage(), ToleranceStage::Stopped, kRunTimeoutMs);
    }

    void destroyingTheCalculatorWithARunGoingEndsCleanly()
    {
        AnalysisAction()->trigger();
        // Opened through the calculator, because OpenWindow's window has no parent and would not
        // be destroyed along with the dialog.
        CAnalysisWindow* window = m_created.at(0);
        TypeInto(window, "trials", kEndlessTrials);
        QVERIFY(WaitUntilRunning(window));
        delete m_pDlg; // owns the analysis window, which stops its run
        // TearDown deletes this pointer too, which does nothing once it is null.
        m_pDlg = nullptr;
        QTest::qWait(100); // calls queued by the run find no window
    }

    void copyPutsTheTableOnTheClipboardAsTabSeparatedText()
    {
        CAnalysisWindow* window = OpenWindow({6, 200.0, 4000.0, 22.0});
        QVERIFY(window != nullptr);
        // Emptied first, so that text left on the clipboard from before cannot pass for the copy.
        QApplication::clipboard()->clear();
        QTest::mouseClick(Find<QPushButton>(window, "copyParts"), Qt::LeftButton);
        const QString copied = QApplication::clipboard()->text();
        const QStringList lines = copied.split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 6 + 2); // headers, six sections, the empty rest after the last "\n"
        QVERIFY(lines.last().isEmpty());
        auto* table = Find<QTableView>(window, "parts");
        const int columns = table->model()->columnCount();
        for (int row = 0; row < 6; ++row) {
            const QStringList cells = lines[row + 1].split(QLatin1Char('\t'));
            QCOMPARE(cells.size(), columns);
            QCOMPARE(cells[0], QString::number(row + 1));
            for (int column = 0; column < columns; ++column)
                QCOMPARE(cells[column], TableCell(table, row, column));
        }
        QCOMPARE(lines[0].split(QLatin1Char('\t')).size(), columns);

        // Ctrl+C in the table copies the same.
        QApplication::clipboard()->clear();
        // The shortcut acts on the table, so the table needs the focus; copied is kept from the
        // button for the comparison.
        table->setFocus();
        QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), copied);
    }

    void hoverReadsTheCurvesUnderTheCursor()
    {
        CAnalysisWindow* window = OpenWindow();
        QVERIFY(window != nullptr);
        analysis_window::CChartView* view = window->ChartViews().at(0);
        QChart* chart = view->chart();
        // The band's geometric middle, 948.7 Hz, halfway up the plot.
        const QPointF middle(std::log10(std::sqrt(300.0 * 3000.0)), 0.0);
        // The chart plots against the logarithm of the frequency, so the point is given as
        // log10(948.7) = 2.977. Its height of 0 does not matter, as the next line replaces it with
        // the middle of the plot.
        QPointF at = chart->mapToPosition(middle, chart->series().at(1));
        at.setY(chart->plotArea().center().y());
        // Three sets of coordinates are passed on the way: chart, scene, view. The mouse event
        // then goes to the viewport, which is the widget that receives the mouse in a graphics
        // view.
        const QPoint pos = view->mapFromScene(chart->mapToScene(at));
        QTest::mouseMove(view->viewport(), pos);
        const QString readout = Find<QLabel>(window, "readout")->text();
        // One leading digit is compared, because the cursor sits on a whole pixel and the
        // frequency under it is not exactly 948.7.
        QVERIFY2(readout.startsWith("f = 9"), qPrintable(readout));
        QVERIFY2(readout.contains("Из деталей: ") && readout.contains("Расчётная цепь: ") &&
                     readout.contains(" дБ"),
                 qPrintable(readout));
        // The shaded band is a series of the chart like the curves, but it has no value to read at
        // a frequency.
        QVERIFY(!readout.contains("Рабочая полоса"));
        QCOMPARE(view->ReadoutAt(QPoint(0, 0)), QString()); // outside the plot
    }

    void allpassFormListsChainsAndPolesAndItsSummary()
    {
        CAnalysisWindow* window = OpenWindow();
        QVERIFY(window != nullptr);
        Choose(window, "resistorSeries", "Точные значения");
        Choose(window, "topology", kAllpassItem);
        QCOMPARE(window->CurrentChoices().form, std::string("allpass"));
        QVERIFY(window->CurrentStudy() != nullptr);
        QCOMPARE(window->CurrentForm()->Name(), std::string_view("allpass"));

        QCOMPARE(Headers(window).at(1), QString("Цепочка"));
        QVERIFY(Headers(window).at(2).startsWith("Полюс"));
        // p_n = fLow sc(u_n, k') for 300-3000 Hz, M = 4, by mpmath at 50 digits
        // (ellipk, ellipfun); the table shows two decimals.
        struct Pole
        {
            // The poles go to the two chains in turn, in rising order: the first to A, the second
            // to B, and so on.
            const char* chain;
            double hz;
        };
        const Pole poles[] = {{"A", 143.62540266473127},
                              {"B", 566.38431286498003},
                              {"A", 1589.0270608793333},
                              {"B", 6266.3009697587742}};
        QCOMPARE(TableRows(Find<QTableView>(window, "parts")), 4);
        std::vector<double> shown;
        for (int row = 0; row < 4; ++row) {
            QCOMPARE(Cell(window, row, 0), QString::number(row + 1));
            QCOMPARE(Cell(window, row, 1), QString(poles[row].chain));
            shown.push_back(Number(Cell(window, row, 2)));
            // Read back from a text with two decimals, so a difference of 0.1 Hz is allowed; it
            // still tells neighbouring poles far apart.
            QVERIFY2(std::fabs(shown.back() - poles[row].hz) < 0.1,
                     qPrintable(QString("expected %1, shown %2")
                                    .arg(poles[row].hz, 0, 'g', 17)
                                    .arg(Cell(window, row, 2))));
            QCOMPARE(Cell(window, row, 7), QString("0,000")); // exact parts
        }
        // The pairs multiply to fLow fHigh, to the table's two decimals.
        QVERIFY(std::fabs(shown[0] * shown[3] / (300.0 * 3000.0) - 1.0) < 1e-4);
        // As displayed, 566.38 times 1589.03 is 899994.8, about 6 millionths from 900000 and well
        // inside the allowed 1e-4. The outer pair, 143.63 and 6266.30, misses by about 32
        // millionths.
        QVERIFY(std::fabs(shown[1] * shown[2] / (300.0 * 3000.0) - 1.0) < 1e-4);

        // M all-pass sections reject as M polyphase sections: 40,4 dB for
        // 300-3000 Hz, 4 sections, in the manual's table; 5 for 41 dB.
        QCOMPARE(SummaryValue(window, "Подавление расчётной цепи"), QString("40,4 дБ"));
        QVERIFY(SummaryValue(window, "Подавление цепи из деталей").startsWith("40,4 дБ"));
        TypeInto(window, "targetDb", "41");
        QCOMPARE(SummaryValue(window, "Наименьшее N без допусков"), QString("5"));

        // Chain A of ideal all-pass sections passes every frequency at 0 dB.
        Find<QTabWidget>(window, "charts")->setCurrentIndex(1);
        QXYSeries* gain = nullptr;
        for (QAbstractSeries* series : window->ChartViews().at(1)->chart()->series())
            if (series->name() == QStringLiteral("Из деталей"))
                gain = qobject_cast<QXYSeries*>(series);
        QVERIFY(gain != nullptr && gain->count() > 0);
        // The label of the axis has to follow the form: this one names output A, the polyphase
        // network's names I.
        QCOMPARE(window->ChartViews().at(1)->chart()->axes(Qt::Vertical).at(0)->titleText(),
                 QString("Передача на выход A, дБ"));
        for (int i = 0; i < gain->count(); ++i)
            QVERIFY2(std::fabs(gain->at(i).y()) < 1e-9,
                     qPrintable(QString::number(gain->at(i).y(), 'g', 17)));
    }

    void allpassFormDisablesWhatDoesNotApplyAndSaysWhy()
    {
        CAnalysisWindow* window = OpenWindow();
        QVERIFY(window != nullptr);
        // In the polyphase form this is the field that does not apply. After the switch the roles
        // are reversed, and a field that applies again must also lose the tool tip that explained
        // why it was off.
        QVERIFY(!Find<QLineEdit>(window, "gainOhm")->isEnabled());
        QVERIFY(!Find<QLineEdit>(window, "gainOhm")->toolTip().isEmpty());
        Choose(window, "topology", kAllpassItem);
        for (const char* name :
             {"sourceOhm", "loadOhm", "loadNf", "order", "taper", "matching", "matchPct"}) {
            auto* control = Find<QWidget>(window, name);
            QVERIFY2(!control->isEnabled(), name);
            QVERIFY2(!control->toolTip().isEmpty(), name);
        }
        QVERIFY(Find<QLineEdit>(window, "gainOhm")->isEnabled());
        QVERIFY(Find<QLineEdit>(window, "gainOhm")->toolTip().isEmpty());
        // The pair has a netlist and a BOM of its own.
        for (const QString& item :
             {QStringLiteral("Список соединений SPICE"), QStringLiteral("Спецификация деталей")}) {
            QAction* action = ExportAction(window, item);
            QVERIFY(action != nullptr && action->isEnabled());
        }

        // R_g judged beside its field like the others.
        auto* message = window->findChild<QLabel*>("gainOhmMessage");
        TypeInto(window, "gainOhm", "0");
        QVERIFY(message->isVisible());
        QCOMPARE(Find<QLineEdit>(window, "gainOhm")->accessibleDescription(), message->text());
        TypeInto(window, "gainOhm", "4700");
        QVERIFY(message->isHidden());
        // Form parameters are held as a variant; std::get throws if the value is not a double.
        QCOMPARE(std::get<double>(forms::ValueOf(window->CurrentChoices(), "gain-ohm")), 4700.0);
        QVERIFY(m_pRecorder->messages.empty());

        // A refused Rs cannot hold up the chains, which do not read it.
        Choose(window, "topology", kPolyphaseItem);
        // The value is entered while the polyphase form still reads it, so it is refused there.
        // After the switch the complaint must vanish and the chains be analysed regardless.
        TypeInto(window, "sourceOhm", "-1");
        Choose(window, "topology", kAllpassItem);
        QVERIFY(window->findChild<QLabel*>("sourceOhmMessage")->isHidden());
        QCOMPARE(window->CurrentForm()->Name(), std::string_view("allpass"));

        // The response and the charts are written for the chains too.
        const QString path = ExportThroughMenu(window, "Отклик", "allpass-response.csv");
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // Compared as a whole with the library's text for the same study, so a difference in a
        // single digit or line end would show.
        QCOMPARE(written.readAll().toStdString(),
                 exports::ResponseCsv(LibraryStudy(window)->Shown().response));
        QVERIFY(m_pRecorder->messages.empty());
    }

    // The digital pair through the same window: its own fields, no parts to
    // vary, no netlist or BOM, its coefficients as a C header.
    void digitalPairShowsItsCoefficientsAndWritesItsHeader()
    {
        CAnalysisWindow* window = OpenWindow({7, 200.0, 4000.0, 22.0});
        QVERIFY(window != nullptr);
        Choose(window, "topology", kDigitalItem);
        TypeInto(window, "sampleRate", "16000");
        TypeInto(window, "coefficientBits", "12");
        QCOMPARE(window->CurrentForm()->Name(), std::string_view("digital"));
        QCOMPARE(std::get<double>(forms::ValueOf(window->CurrentChoices(), "sample-rate")),
                 16000.0);
        // Compared as a variant: the number alone is not enough, it has to be held as
        // std::uint64_t.
        QCOMPARE(forms::ValueOf(window->CurrentChoices(), "coefficient-bits"),
                 forms::ParameterValue(std::uint64_t{12}));
        QVERIFY(!Find<QLineEdit>(window, "resistorPct")->isEnabled());
        QVERIFY(!Find<QComboBox>(window, "resistorSeries")->isEnabled());
        // With no parts there is nothing to vary, so no Monte-Carlo run is started for this form.
        QCOMPARE(window->Stage(), ToleranceStage::Waiting);

        const QStringList headers = Headers(window);
        QVERIFY(headers.contains(QString("Цепочка")));
        QCOMPARE(TableRows(Find<QTableView>(window, "parts")), 7);
        bool phaseRow = false;
        for (const analysis_window::SummaryRow& row : window->SummaryRows()) {
            // Checked for each row, since one left over from the previous form may stand anywhere
            // in the summary.
            QVERIFY2(row.label.find("Монте-Карло") == std::string::npos, row.label.c_str());
            phaseRow = phaseRow || row.label == "Наибольшая ошибка фазы";
        }
        QVERIFY(phaseRow);

        // Goes through the whole menu: the two files that describe parts are off, the header is
        // on.
        QMenu* menu = Find<QPushButton>(window, "export")->menu();
        for (QAction* action : menu->actions()) {
            const QString text = action->text().remove(QLatin1Char('&'));
            if (text.startsWith("Список соединений") || text.startsWith("Спецификация"))
                QVERIFY2(!action->isEnabled(), qPrintable(text));
            if (text.startsWith("Заголовок"))
                QVERIFY(action->isEnabled());
        }
        QString suggested;
        // Notes the name the window suggests and returns an empty path, which counts as a
        // cancelled save. It refers to a local variable, and ExportThroughMenu below replaces it.
        analysis_window::SetSaveFileChooser(
            [&suggested](QWidget*, const QString&, const QString& name, const QString&) {
                suggested = name;
                return QString();
            });
        ExportAction(window, "Заголовок C")->trigger();
        // The name says what it holds: the digital pair, not the op-amp chains.
        QCOMPARE(suggested, QString("quadrature-digital-pair.h"));
        const QString path = ExportThroughMenu(window, "Заголовок C", "pair.h");
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The header is written from the coefficients alone, so no tolerance plan is passed.
        QCOMPARE(written.readAll().toStdString(), forms::FindFile(*window->CurrentForm(), "header")
                                                      ->write(*LibraryStudy(window), std::nullopt));
        QVERIFY(m_pRecorder->messages.empty());

        // Back to the ring: its parts and its netlist again.
        Choose(window, "topology", kPolyphaseItem);
        // The fields change over in both directions: what the digital pair had switched off is on
        // again, and its own sample rate is off.
        QVERIFY(Find<QLineEdit>(window, "resistorPct")->isEnabled());
        QVERIFY(!Find<QLineEdit>(window, "sampleRate")->isEnabled());
    }

    void allpassNetlistAndBomAreWhatQuadratureCalcWrites()
    {
        constexpr int kSections = 6;
        CAnalysisWindow* window = OpenWindow({kSections, 200.0, 4000.0, 22.0});
        QVERIFY(window != nullptr);
        Choose(window, "topology", kAllpassItem);
        TypeInto(window, "resistorPct", "1");
        QCOMPARE(window->CurrentForm()->Name(), std::string_view("allpass"));
        const std::shared_ptr<const forms::FormStudy> study = LibraryStudy(window);
        // Gives an empty text when the file cannot be opened, including for the empty path that
        // ExportThroughMenu returns when an item is missing; the comparison then fails.
        const auto read = [](const QString& path) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
        };

        const std::string netlist =
            read(ExportThroughMenu(window, "Список соединений SPICE", "pair.cir"));
        QCOMPARE(netlist,
                 forms::FindFile(*window->CurrentForm(), "spice")->write(*study, std::nullopt));
        // The two chains' outputs, whose phase difference the pair makes.
        QVERIFY(netlist.find("out_a") != std::string::npos);
        QVERIFY(netlist.find("out_b") != std::string::npos);

        const std::string bom = read(ExportThroughMenu(window, "Спецификация деталей", "pair.csv"));
        // Unlike the netlist, the parts list shows tolerances, so the writer gets the plan made
        // from the window's choices.
        QCOMPARE(bom,
                 forms::FindFile(*window->CurrentForm(), "bom")
                     ->write(*study, analysis_window::TolerancePlanOf(window->CurrentChoices())));
        // One op-amp a section, listed with no series and no tolerance, and
        // bought as many as used.
        int opAmps = 0;
        // Columns are counted from the end: buy is -1, tolerance -2, series -3, quantity -4 and
        // value -5. Commas inside the designators, the first column, would shift a count from the
        // front.
        for (const QString& line : QString::fromStdString(bom).split('\n', Qt::SkipEmptyParts))
            if (line.section(',', -5, -5) == QStringLiteral("op-amp")) {
                // Series and tolerance taken together, both empty, leave just the comma between
                // them.
                QVERIFY2(line.section(',', -3, -2) == QStringLiteral(","), qPrintable(line));
                QCOMPARE(line.section(',', -1, -1), line.section(',', -4, -4));
                opAmps += line.section(',', -4, -4).toInt();
            }
        QCOMPARE(opAmps, kSections);
        // The 1 % typed for the resistors must turn up in the list, in the tolerance column.
        QVERIFY(bom.find(",1%") != std::string::npos);
        QVERIFY(m_pRecorder->messages.empty());
    }

    void allpassMonteCarloGivesTheLibrarysNumbers()
    {
        CAnalysisWindow* window = OpenWindow({6, 200.0, 4000.0, 22.0});
        QVERIFY(window != nullptr);
        Choose(window, "topology", kAllpassItem);
        TypeInto(window, "trials", "3000");
        QTRY_COMPARE_WITH_TIMEOUT(window->Stage(), ToleranceStage::Finished, kRunTimeoutMs);
        QVERIFY(window->Tolerance().has_value());
        const analysis::ToleranceStudy library = LibraryRun(window);
        ExpectSameRun(window->Tolerance()->result, library.result);
        QCOMPARE(window->Tolerance()->estimateDb, library.estimateDb);
        // Compared above as an optional, which two empty ones would pass; this makes sure that
        // there is a figure.
        QVERIFY(library.estimateDb.has_value()); // independent parts: an estimate
        QCOMPARE(SummaryValue(window, "Монте-Карло"), QString("3000 испытаний"));

        // Cancelled as the ring's run is.
        TypeInto(window, "trials", kEndlessTrials);
        QVERIFY(WaitUntilRunning(window));
        QTest::mouseClick(Find<QPushButton>(window, "cancel"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(window->Stage(), ToleranceStage::Stopped, kRunTimeoutMs);
        QVERIFY(window->Tolerance()->result.cancelled);
    }

    // The yield goal runs the library's yield study off the interface
    // thread: the same plans and counts as forms::RunYieldStudy gives for the
    // window's choices, the plan table and the "Число секций" chart showing
    // them; a change starts it anew.
    void yieldStudyGivesTheLibrarysPlans()
    {
        CAnalysisWindow* window = OpenWindow();
        QVERIFY(window != nullptr);
        TypeInto(window, "trials", "1024");
        Choose(window, "matching", QStringLiteral("Конденсаторы секции"));
        TypeInto(window, "yieldPct", "90");
        // Both conditions are needed: nothing is running before the study has started either, and
        // then there is no result yet.
        QTRY_VERIFY_WITH_TIMEOUT(!window->YieldRunning() && window->Yield().has_value(),
                                 kRunTimeoutMs);
        const forms::Choices& choices = window->CurrentChoices();
        // A copy, so that the tolerance part can be replaced by the plan the window derives from
        // it, while the window's own choices stay as they are.
        forms::Choices planned = choices;
        planned.tolerance = analysis_window::TolerancePlanOf(choices);
        const forms::DesignInput& design = window->Design();
        const forms::DesignInput input{design.sections, design.lowHz, design.highHz,
                                       design.capacitanceNf};
        const forms::NetworkForm& form = *window->CurrentForm();
        // Takes the study of the current design as its last argument, next to the form, the input
        // and the plan, and runs it afresh here.
        const forms::YieldStudy library =
            forms::RunYieldStudy(form, input, planned, form.Run(input, planned));
        const forms::YieldStudy& shown = *window->Yield();
        QCOMPARE(shown.plans.size(), library.plans.size());
        // The number of plans was compared just before, so one index serves both lists.
        for (std::size_t p = 0; p < shown.plans.size(); ++p) {
            QCOMPARE(shown.plans[p].minSections, library.plans[p].minSections);
            QCOMPARE(shown.plans[p].yieldAtCurrent, library.plans[p].yieldAtCurrent);
            QCOMPARE(shown.plans[p].rows.size(), library.plans[p].rows.size());
        }
        QCOMPARE(shown.inUse, analysis::Matching::Capacitors);
        // The plans, then the limiting kind's tighter grades.
        QVERIFY(shown.tighter.has_value());
        QCOMPARE(shown.tighter->grades.size(), library.tighter->grades.size());
        // Four rows for the plans and one for each tighter grade: three grades would make seven
        // rows. The table's data and the view on it must both have that many.
        const std::size_t rows = 4 + shown.tighter->grades.size();
        QCOMPARE(window->PlanTable().rows.size(), rows);
        QCOMPARE(TableRows(Find<QTableView>(window, "plans")), static_cast<int>(rows));
        QVERIFY(Find<QLabel>(window, "recommendation")->text().startsWith("Рекомендация"));

        Find<QTabWidget>(window, "charts")->setCurrentIndex(3);
        QChart* chart = window->ChartViews().at(3)->chart();
        const QLineSeries* yieldCurve = nullptr;
        for (QAbstractSeries* series : chart->series())
            if (series->name() == QStringLiteral("Выход"))
                yieldCurve = qobject_cast<QLineSeries*>(series);
        QVERIFY(yieldCurve != nullptr);
        // The curve belongs to the plan in use, here matched capacitors, with one point for each
        // number of sections studied.
        QCOMPARE(static_cast<std::size_t>(yieldCurve->count()), shown.InUse()->rows.size());

        // A blank goal means no yield study: the result goes and the table empties at once. The
        // references taken above into the study must not be used after this.
        TypeInto(window, "yieldPct", "");
        QVERIFY(!window->Yield().has_value());
        QCOMPARE(TableRows(Find<QTableView>(window, "plans")), 0);
    }

    // "Применить рекомендацию" sets the recommended count of sections and
    // plan; the study then runs again and finds the recommendation in force,
    // the button off. Through the calculator, which takes the count.
    void applyingTheRecommendationSetsItsCountAndPlan()
    {
        // The number of sections belongs to the calculator, not to the analysis window, so
        // applying a recommendation can be tested in full with the calculator alone as the source
        // of the design.
        TypeIntoDlg(IDC_SECTIONS, "6");
        TypeIntoDlg(IDC_LOW_FREQ, "300");
        TypeIntoDlg(IDC_HIGH_FREQ, "3000");
        Calculate();
        QAction* action = AnalysisAction();
        QVERIFY(action != nullptr);
        action->trigger();
        QCOMPARE(m_created.size(), std::size_t{1});
        CAnalysisWindow* window = m_created.front();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        TypeInto(window, "trials", "1024");
        TypeInto(window, "capacitorPct", "5");
        TypeInto(window, "yieldPct", "90");
        QTRY_VERIFY_WITH_TIMEOUT(!window->YieldRunning() && window->Yield().has_value(),
                                 kRunTimeoutMs);
        QVERIFY(window->Yield()->recommended.has_value());
        // Copied, because the click below replaces the study that holds it.
        const forms::Recommendation recommended = *window->Yield()->recommended;
        // The starting point must differ from the recommendation; otherwise the button would have
        // nothing to change and the checks after it would prove nothing.
        QVERIFY(!window->Yield()->RecommendationInForce());
        auto* apply = Find<QPushButton>(window, "applyRecommendation");
        QVERIFY(apply->isEnabled());
        QTest::mouseClick(apply, Qt::LeftButton);
        // The count goes through the calculator's field and comes back as a new design, all within
        // the click, so both ends are checked without waiting.
        QCOMPARE(window->Design().sections, recommended.sections);
        QCOMPARE(DlgEdit(IDC_SECTIONS)->text(), QString::number(recommended.sections));
        QCOMPARE(window->CurrentChoices().tolerance.matching, recommended.matching);
        // Waits for the second study with its tighter grades as well, so that what is judged below
        // is the whole result.
        QTRY_VERIFY_WITH_TIMEOUT(!window->YieldRunning() && window->Yield().has_value() &&
                                     window->Yield()->tighter.has_value(),
                                 kRunTimeoutMs);
        QVERIFY(window->Yield()->RecommendationInForce());
        QVERIFY(!apply->isEnabled());
    }

    // With a source and a load the summary offers the best common capacitor;
    // "Взять" puts it into the calculator, which calculates, and the window
    // follows with the figures it promised.
    void takingTheBestCapacitorPutsItIntoTheCalculator()
    {
        TypeIntoDlg(IDC_SECTIONS, "6");
        TypeIntoDlg(IDC_LOW_FREQ, "300");
        TypeIntoDlg(IDC_HIGH_FREQ, "3000");
        TypeIntoDlg(IDC_CAPACITANCE, "22");
        Calculate();
        AnalysisAction()->trigger();
        CAnalysisWindow* window = m_created.at(0);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto* take = Find<QPushButton>(window, "takeCapacitor");
        // Without a source and a load no capacitor is better than another to offer, so there is no
        // result and the button does not show.
        QVERIFY(!window->BestCapacitor().has_value());
        QVERIFY(!take->isVisible());
        TypeInto(window, "sourceOhm", "1000");
        TypeInto(window, "loadOhm", "100000");
        // Searched off the interface thread.
        QTRY_VERIFY_WITH_TIMEOUT(window->BestCapacitor().has_value(), kRunTimeoutMs);
        // Copied, because the design changes with the click and the search is then made again.
        const forms::BestCapacitor best = *window->BestCapacitor();
        // Were the best value already the one in use, taking it would change nothing and the test
        // would show nothing.
        QVERIFY(best.capacitanceNf != 22.0);
        QVERIFY(take->isVisible() && take->isEnabled());
        QVERIFY(Find<QLabel>(window, "bestCapacitor")
                    ->text()
                    .startsWith("Лучший общий конденсатор (E6)"));
        QTest::mouseClick(take, Qt::LeftButton);
        QCOMPARE(window->Design().capacitanceNf, best.capacitanceNf);
        QCOMPARE(DlgEdit(IDC_CAPACITANCE)->text().toDouble(), best.capacitanceNf);
        // The gain promised with the offer has to be the gain of the network as then analysed, to
        // within rounding.
        QVERIFY(std::fabs(window->CurrentStudy()->Shown().gainMinDb - best.gainMinDb) < 1e-9);
        QTRY_VERIFY_WITH_TIMEOUT(window->BestCapacitor().has_value(), kRunTimeoutMs);
        // Searching again from the new capacitor must lead to the same one. If it did not, the
        // button would keep offering a change; now it is off, because the best value is in use.
        QCOMPARE(window->BestCapacitor()->capacitanceNf, best.capacitanceNf);
        QVERIFY(!take->isEnabled());
    }

    // The digital pair chosen after the ring's yield study: nothing of the
    // ring's runs stays (no Monte-Carlo or yield curves in "Число секций", no
    // plans, no Monte-Carlo progress), its design curve is the elliptic law on
    // the prewarped band, no legend names a curve that is not drawn, and no
    // axis reads a negative zero.
    void digitalPairKeepsNoneOfTheRingsRunsAndLabels()
    {
        // The ring first gets all it can show, with a Monte-Carlo run, a target and a yield study,
        // so that there is something to be left over after the change of form.
        CAnalysisWindow* window = OpenWindow();
        QVERIFY(window != nullptr);
        TypeInto(window, "trials", "1024");
        TypeInto(window, "targetDb", "40");
        TypeInto(window, "yieldPct", "90");
        QTRY_VERIFY_WITH_TIMEOUT(!window->YieldRunning() && window->Yield().has_value(),
                                 kRunTimeoutMs);
        auto* tabs = Find<QTabWidget>(window, "charts");
        tabs->setCurrentIndex(3);
        // Makes sure that there were plans, so that the empty table after the switch means
        // something.
        QVERIFY(TableRows(Find<QTableView>(window, "plans")) > 0);

        Choose(window, "topology", kDigitalItem);
        QCOMPARE(window->CurrentForm()->Name(), std::string_view("digital"));
        QVERIFY(!window->Yield().has_value());
        QCOMPARE(TableRows(Find<QTableView>(window, "plans")), 0);
        QVERIFY(Find<QLabel>(window, "recommendation")->text().startsWith("Планов подбора нет"));
        QVERIFY(Find<QProgressBar>(window, "progress")->isHidden());
        QVERIFY(Find<QPushButton>(window, "cancel")->isHidden());

        QChart* sections = window->ChartViews().at(3)->chart();
        for (QAbstractSeries* series : sections->series()) {
            // The legend has to agree with the curve both ways: no entry for a hidden one, and
            // none missing for a curve that is drawn.
            const bool shown = series->isVisible();
            for (QLegendMarker* marker : sections->legend()->markers(series))
                QVERIFY2(marker->isVisible() == shown, qPrintable(series->name()));
            if (series->name().startsWith("Монте-Карло") || series->name().startsWith("Выход") ||
                series->name().endsWith("для выхода"))
                QVERIFY2(!shown, qPrintable(series->name()));
        }
        // The design curve: the law on the prewarped band tan(pi f / fs).
        const double fs = std::get<double>(forms::ValueOf(window->CurrentChoices(), "sample-rate"));
        const forms::DesignInput& design = window->Design();
        // The bilinear transform maps a frequency f to tan(pi f / fs), which grows faster than f
        // towards half the sample rate. At fs = 48000, for example, 300 Hz becomes 0.019637 where
        // pi f / fs is 0.019635. The law is then applied to the band so stretched.
        const double low = std::tan(M_PI * design.lowHz / fs);
        const double high = std::tan(M_PI * design.highHz / fs);
        QXYSeries* law = nullptr;
        for (QAbstractSeries* series : sections->series())
            if (series->name() == QStringLiteral("Расчётная цепь из N секций"))
                law = qobject_cast<QXYSeries*>(series);
        QVERIFY(law != nullptr && law->count() > 0);
        for (const QPointF& point : law->points()) {
            const double expected =
                analysis::DesignRejectionDb(low, high, static_cast<int>(point.x()));
            // The tolerance is relative to the expected value, so a few decibels and a few hundred
            // are judged alike.
            QVERIFY2(std::fabs(point.y() - expected) <= 1e-9 * std::fabs(expected),
                     qPrintable(QString::number(expected, 'g', 17) + " " +
                                QString::number(point.y(), 'g', 17)));
        }

        // The summary's multiplies: one for each of the 4 first-order stages;
        // on this band (not symmetric) the cheapest count is the fewest.
        QCOMPARE(SummaryValue(window, "Умножений на отсчёт"), QString("4"));
        // Counts up from one section and stops at the first number whose rejection reaches the 40
        // dB typed as the target.
        int fewest = 1;
        while (analysis::DesignRejectionDb(low, high, fewest) < 40.0)
            ++fewest;
        // arg replaces each place marked %1, so the one number fills both the count and the
        // multiplies.
        QCOMPARE(SummaryValue(window, "Дешевле всего для цели"),
                 QString("N = %1, умножений на отсчёт: %1").arg(fewest));

        // Every chart: no legend entry without its curve, no "-0" tick. The
        // chart tabs come first; "Измерение" after them is no chart.
        const QRegularExpression negativeZero(QStringLiteral("^[-\u2212]0([.,]0*)?$"));
        // Each chart is brought into view before it is read, as a chart is brought up to date when
        // it is chosen. The pattern takes a hyphen or a true minus sign before a zero with nothing
        // but zeros after it: "-0" and "-0,00" match, "-0,5" does not.
        for (int tab = 0; tab < static_cast<int>(window->ChartViews().size()); ++tab) {
            tabs->setCurrentIndex(tab);
            analysis_window::CChartView* view =
                window->ChartViews().at(static_cast<std::size_t>(tab));
            // Painting lays the chart out, so that the tick labels in the scene are the current
            // ones. The picture itself is dropped.
            view->grab();
            QChart* chart = view->chart();
            for (QAbstractSeries* series : chart->series())
                for (QLegendMarker* marker : chart->legend()->markers(series))
                    QVERIFY2(!marker->isVisible() || series->isVisible(),
                             qPrintable(chart->title() + ": " + series->name()));
            // Labels occur as rich or as plain text items. Anything else leaves the text empty,
            // which the pattern does not match.
            for (QGraphicsItem* item : chart->scene()->items()) {
                QString text;
                if (auto* rich = dynamic_cast<QGraphicsTextItem*>(item))
                    text = rich->toPlainText();
                else if (auto* plain = dynamic_cast<QGraphicsSimpleTextItem*>(item))
                    text = plain->text();
                QVERIFY2(!negativeZero.match(text.trimmed()).hasMatch(),
                         qPrintable(chart->title() + ": " + text));
            }
        }
    }

    void switchingBackRestoresThePolyphaseView()
    {
        CAnalysisWindow* window = OpenWindow();
        QVERIFY(window != nullptr);
        // These are copies: the window rewrites its table and summary with each change of form,
        // and a reference would end up comparing the new state with itself.
        const analysis_window::TextTable parts = window->PartsTable();
        const QStringList headers = Headers(window);
        std::vector<analysis_window::SummaryRow> summary = window->SummaryRows();

        Choose(window, "topology", kAllpassItem);
        // Shows that the other form really took over the table, so that finding the old headings
        // again is a result.
        QVERIFY(Headers(window) != headers);
        Choose(window, "topology", kPolyphaseItem);
        QCOMPARE(window->CurrentForm()->Name(), std::string_view("polyphase"));
        QCOMPARE(Headers(window), headers);
        QVERIFY(window->PartsTable().rows == parts.rows);
        const std::vector<analysis_window::SummaryRow>& now = window->SummaryRows();
        QCOMPARE(now.size(), summary.size());
        for (std::size_t i = 0; i < now.size(); ++i) {
            QCOMPARE(now[i].label, summary[i].label);
            if (now[i].label != "Монте-Карло") // the run may stand elsewhere
                QCOMPARE(now[i].value, summary[i].value);
        }
        // The fields that the all-pass form switches off must come back on, and the two exports as
        // well.
        for (const char* name : {"sourceOhm", "loadOhm", "loadNf", "order", "taper", "matching"})
            QVERIFY2(Find<QWidget>(window, name)->isEnabled(), name);
        QVERIFY(ExportAction(window, "Список соединений SPICE")->isEnabled());
        QVERIFY(ExportAction(window, "Спецификация деталей")->isEnabled());
        Find<QTabWidget>(window, "charts")->setCurrentIndex(1);
        QCOMPARE(window->ChartViews().at(1)->chart()->axes(Qt::Vertical).at(0)->titleText(),
                 QString("Передача на выход I, дБ"));
    }

    void f1OpensTheManualAtTheAnalysisSection()
    {
        std::vector<QUrl> opened;
        // Stands in for the browser and keeps the whole address, because the section is carried in
        // its fragment.
        framework::SetHelpLauncher([&opened](const QUrl& url) {
            opened.push_back(url);
            return true;
        });
        CAnalysisWindow* window = OpenWindow();
        QVERIFY(window != nullptr);
        // Keyboard focus needs an active window; without it the key could miss the field.
        QVERIFY(QTest::qWaitForWindowActive(window));
        auto* field = Find<QLineEdit>(window, "trials");
        field->setFocus();
        QTest::keyClick(field, Qt::Key_F1);
        QCOMPARE(opened.size(), std::size_t{1});
        QVERIFY(opened[0].isLocalFile());
        QCOMPARE(opened[0].fragment(), QString("analysis"));
        // The manual has that section.
        QFile manual(opened[0].toLocalFile());
        QVERIFY(manual.open(QIODevice::ReadOnly));
        const QByteArray text = manual.readAll();
        // Opening an address with an unknown fragment would merely show the top of the page, so
        // the manual itself is searched for the section.
        QVERIFY(text.contains("<section id=\"analysis\">"));

        // With the all-pass chains chosen, at their own section.
        Choose(window, "topology", kAllpassItem);
        // Choosing the form may have moved the focus, so it is put back before the key.
        field->setFocus();
        QTest::keyClick(field, Qt::Key_F1);
        QCOMPARE(opened.size(), std::size_t{2});
        QCOMPARE(opened[1].fragment(), QString("allpass"));
        QVERIFY(text.contains("<section id=\"allpass\">"));
    }

    void everyControlIsNamedAndReachedByTheKeyboard_data()
    {
        QTest::addColumn<QString>("topology");
        QTest::newRow("polyphase") << kPolyphaseItem;
        QTest::newRow("all-pass") << kAllpassItem;
    }

    void everyControlIsNamedAndReachedByTheKeyboard()
    {
        QFETCH(QString, topology);
        CAnalysisWindow* window = OpenWindow();
        QVERIFY(window != nullptr);
        QVERIFY(QTest::qWaitForWindowActive(window));
        Choose(window, "topology", topology);
        // Settled, so that the cancel button keeps its state while tabbing.
        TypeInto(window, "trials", "100");
        QTRY_COMPARE_WITH_TIMEOUT(window->Stage(), ToleranceStage::Finished, kRunTimeoutMs);
        std::vector<QWidget*> controls;
        // Collects the kinds of control a user operates; labels, the progress bar and charts are
        // left out. The exact count below makes a newly added control fail the test until someone
        // has thought about its name and its place in the tab order.
        for (QWidget* widget : window->findChildren<QWidget*>())
            if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QComboBox*>(widget) ||
                qobject_cast<QCheckBox*>(widget) || qobject_cast<QPushButton*>(widget) ||
                qobject_cast<QTableView*>(widget) || qobject_cast<QTabWidget*>(widget))
                controls.push_back(widget);
        // 36, and the tab "Измерение": its rate, five buttons and the points.
        QCOMPARE(controls.size(), std::size_t{43});

        // Tab from the first control round the whole window.
        std::set<QWidget*> reached;
        Find<QComboBox>(window, "resistorSeries")->setFocus();
        // 200 steps are far more than the 43 controls, so the focus goes round more than once and
        // the starting point does not matter.
        for (int step = 0; step < 200; ++step) {
            reached.insert(QApplication::focusWidget());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        for (QWidget* control : controls) {
            // Tab passes over disabled and hidden controls, including those on a tab page that is
            // not in front, so they cannot be asked for here.
            if (!control->isEnabled() || !control->isVisibleTo(window))
                continue;
            const QString name = control->objectName();
            // A button may do without an accessible name, since its own text is read out.
            QVERIFY2(!control->accessibleName().isEmpty() ||
                         qobject_cast<QPushButton*>(control) != nullptr,
                     qPrintable(name));
            // A tab widget is reached through its tab bar.
            const bool tabs = qobject_cast<QTabWidget*>(control) != nullptr;
            // The tab widget hands the focus to its bar, so it is the bar that must be among the
            // widgets reached.
            QWidget* focusable = tabs ? control->findChild<QTabBar*>() : control;
            QVERIFY2(reached.count(focusable) == 1, qPrintable(name));
        }
    }

    void chartExportsArePngOrSvgPictures_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("file");
        QTest::newRow("rejection, PNG") << 0 << "rejection.png";
        QTest::newRow("transfer, SVG") << 1 << "transfer.svg";
        // The capital letters in this name and in the SVG one below check that the format is
        // chosen by extension whatever its case.
        QTest::newRow("phase, PNG") << 2 << "phase.PNG";
        QTest::newRow("sections, SVG") << 3 << "sections.SVG";
        QTest::newRow("noise, PNG") << 4 << "noise.png";
    }

    void chartExportsArePngOrSvgPictures()
    {
        QFETCH(int, tab);
        QFETCH(QString, file);
        CAnalysisWindow* window = OpenWindow();
        QVERIFY(window != nullptr);
        // The export takes the chart in view, so the tab is chosen before the menu item.
        Find<QTabWidget>(window, "charts")->setCurrentIndex(tab);
        const QString path = ExportThroughMenu(window, "График", file);
        QVERIFY(!path.isEmpty());
        QVERIFY(m_pRecorder->messages.empty());
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        // The chart as shown, and below it a strip with the line naming the
        // design and the choices.
        const forms::DesignInput& shown = window->Design();
        const QString subtitle = QString::fromStdString(
            forms::PlotSubtitle(*window->CurrentForm(),
                                {shown.sections, shown.lowHz, shown.highHz, shown.capacitanceNf},
                                window->CurrentChoices()));
        const QChartView& view = *window->ChartViews().at(static_cast<std::size_t>(tab));
        const int strip = analysis_window::SubtitleHeight(view, subtitle);
        QVERIFY(strip > 0);
        // The picture is as wide as the view and higher by the strip: a view of 600 by 400 with a
        // strip of 30 gives 600 by 430. Both formats are held to this size.
        const QSize size = view.size() + QSize(0, strip);
        if (file.endsWith("svg", Qt::CaseInsensitive)) {
            QXmlStreamReader svg(bytes);
            QVERIFY(svg.readNextStartElement());
            QCOMPARE(svg.name(), QLatin1String("svg"));
            QCOMPARE(svg.attributes().value("viewBox").toString(),
                     QString("0 0 %1 %2").arg(size.width()).arg(size.height()));
            // Each wrapped line, and each run of one script, is a text of
            // its own: the texts are compared without their spaces.
            QString drawn;
            // Reads on to the end, which also lets hasError below report a file that is not well
            // formed.
            while (!svg.atEnd())
                if (svg.readNext() == QXmlStreamReader::Characters)
                    drawn += svg.text();
            QVERIFY2(!svg.hasError(), qPrintable(svg.errorString()));
            const QRegularExpression spaces(QStringLiteral("\\s"));
            // remove changes the string it is called on, so the subtitle is copied first: the
            // failure message still needs it with its spaces.
            QVERIFY2(drawn.remove(spaces).contains(QString(subtitle).remove(spaces)),
                     qPrintable(subtitle));
        } else {
            QVERIFY(bytes.startsWith("\x89PNG\r\n\x1a\n"));
            QCOMPARE(QImage::fromData(bytes).size(), size);
        }
    }

    void netlistBomAndResponseAreWhatQuadratureCalcWrites()
    {
        CAnalysisWindow* window = OpenWindow({6, 200.0, 4000.0, 22.0});
        QVERIFY(window != nullptr);
        Choose(window, "resistorSeries", "E24");
        TypeInto(window, "resistorPct", "0.5");
        const std::shared_ptr<const forms::FormStudy> study = LibraryStudy(window);
        const auto read = [](const QString& path) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
        };

        // An old file in the way is replaced as a whole.
        const QString netlistPath = m_pFolder->filePath("network.cir");
        {
            // The block ends before the export, which closes the file. Its 100000 characters are
            // there so that leftovers would show: if the netlist were written over the start of
            // the old file, the rest would remain behind it and the comparison would fail.
            QFile old(netlistPath);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write(QByteArray(100000, 'x'));
        }
        QCOMPARE(ExportThroughMenu(window, "Список соединений SPICE", "network.cir"), netlistPath);
        const std::string netlist = read(netlistPath);
        QCOMPARE(netlist,
                 forms::FindFile(*window->CurrentForm(), "spice")->write(*study, std::nullopt));

        const QString bomPath = ExportThroughMenu(window, "Спецификация деталей", "parts.csv");
        const std::string bom = read(bomPath);
        QCOMPARE(bom,
                 forms::FindFile(*window->CurrentForm(), "bom")
                     ->write(*study, analysis_window::TolerancePlanOf(window->CurrentChoices())));
        // Four resistors and four capacitors a section, one part each in E24
        // with the best fit: the quantities add up to 8 N.
        int parts = 0;
        const QStringList lines = QString::fromStdString(bom).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.first(), QString("designators,value,quantity,series,tolerance,buy"));
        // Starts at 1 to pass over the heading line. The fourth column from the end is the
        // quantity.
        for (qsizetype i = 1; i < lines.size(); ++i)
            parts += lines[i].section(',', -4, -4).toInt();
        // 8 parts in each of 6 sections, 48 together, whatever way the list groups equal values
        // into lines.
        QCOMPARE(parts, 8 * 6);
        QVERIFY(bom.find(",E24,0.5%") != std::string::npos);

        const QString responsePath = ExportThroughMenu(window, "Отклик", "response.csv");
        const std::string response = read(responsePath);
        QCOMPARE(response, exports::ResponseCsv(study->Shown().response));
        // One line for each frequency and one for the headings, each ended by a line break.
        QCOMPARE(std::count(response.begin(), response.end(), '\n'),
                 static_cast<std::ptrdiff_t>(study->Shown().response.size() + 1));
        QVERIFY(m_pRecorder->messages.empty());
    }

    void aCancelledSaveWritesNothing()
    {
        CAnalysisWindow* window = OpenWindow();
        QVERIFY(window != nullptr);
        analysis_window::SetSaveFileChooser(
            [](QWidget*, const QString&, const QString&, const QString&) { return QString(); });
        // Called directly and not through ExportThroughMenu, which would put its own chooser in
        // place of the one that cancels.
        window->ExportChart();
        QVERIFY(QDir(m_pFolder->path()).isEmpty());
        QVERIFY(m_pRecorder->messages.empty());
    }

    void aFailedSaveSaysSo()
    {
        CAnalysisWindow* window = OpenWindow();
        QVERIFY(window != nullptr);
        // The folder in this path does not exist, so the file cannot be created. The path comes
        // back all the same, as the helper does not look at the outcome.
        const QString path = ExportThroughMenu(window, "График", "no-such-folder/chart.png");
        QVERIFY(!QFile::exists(path));
        // One message and no more: the failure is told once, and the export does not pass in
        // silence.
        QCOMPARE(m_pRecorder->messages.size(), std::size_t{1});
        QVERIFY(m_pRecorder->messages[0].text.startsWith("Не удалось сохранить"));
    }
};

// The .moc file included after this holds the meta-object code that Q_OBJECT asks for; a class
// declared in a .cpp file needs it there. Qt Test finds the private slots through it.
DIALOG_SUITE_MAIN(AnalysisWindowTest)
#include "AnalysisWindowTest.moc"
