// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis window's "Шум" chart, driven headless: its curves are the
// noise of a study the library makes apart for the same design and choices,
// point by point; without source resistance it draws the density and says
// why the noise figure is missing; a form without noise leaves it empty with
// the reason written on it.
#include "NoiseChart.h"
#include "AnalysisWindow.h"
#include "ChartView.h"
#include "DialogSuite.h"
#include "Maths.h"
#include "Registry.h"
#include "WindowDriving.h"

#include <QChart>
#include <QComboBox>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QTabWidget>
#include <QXYSeries>
#include <QtTest>

#include <cmath>
#include <memory>
#include <vector>

using namespace window_driving;

namespace {

// The band and capacitor the calculator starts with.
constexpr forms::DesignInput kStartDesign{4, 300.0, 3000.0, 22.0};
// The chart's tab: after "Подавление", "Передача", "Фаза и амплитуда" and
// "Число секций".
constexpr int kNoiseTab = 4;
// The series names as shown on screen serve two ends: Curve finds a series by them, and the
// readout's text is searched for them, so a curve renamed in the window needs the same change
// here.
const QString kDensityName = QStringLiteral("Шум на выходе");
const QString kFigureName = QStringLiteral("Коэффициент шума");

// Seventeen significant digits tell any two different doubles apart, so a failed exact comparison
// never prints two numbers that look equal.
QString Exact(double value)
{
    return QString::number(value, 'g', 17);
}

} // namespace

// Each test opens its own window, sets it by its controls, and then holds the chart against
// LibraryStudy. That study takes the window's choices as they stand at the call, so it has to be
// made after the last change to them.
class NoiseChartTest : public testing_support::DialogSuite
{
    Q_OBJECT

private:
    // Owns the window under test; the raw window, chart and series pointers the helpers hand out
    // die with it, at TearDown or at the next OpenWindow.
    std::unique_ptr<CAnalysisWindow> m_pWindow;

    void TearDown() override { m_pWindow.reset(); }

    // Gives null when the window is not exposed within Qt's default wait, so a test checks the
    // result before using it. QVERIFY does not fit here: by default it leaves with a bare return,
    // which a function with a result cannot have.
    CAnalysisWindow* OpenWindow(const forms::DesignInput& design = kStartDesign)
    {
        m_pWindow = std::make_unique<CAnalysisWindow>();
        m_pWindow->FollowDesign(design);
        m_pWindow->show();
        if (!QTest::qWaitForWindowExposed(m_pWindow.get()))
            return nullptr;
        // A page of a tab widget stays hidden until it is current, so the noise tab is brought
        // forward for its chart to be shown and laid out before a test maps positions on it.
        m_pWindow->findChild<QTabWidget*>(QStringLiteral("charts"))->setCurrentIndex(kNoiseTab);
        return m_pWindow.get();
    }

    // One index serves both the tab and the list of chart views, so the two must keep the same
    // order. Null means that another kind of chart stands at that place.
    static analysis_window::CNoiseChart* Chart(CAnalysisWindow* window)
    {
        return dynamic_cast<analysis_window::CNoiseChart*>(
            window->ChartViews().at(kNoiseTab)->chart());
    }

    // The first series of that name, or null when there is none or it is not an XY series. An
    // emptied or hidden curve is still found.
    static QXYSeries* Curve(QChart* chart, const QString& name)
    {
        for (QAbstractSeries* series : chart->series())
            if (series->name() == name)
                return qobject_cast<QXYSeries*>(series);
        return nullptr;
    }

    // The study the library gives for what the window shows, made apart.
    static std::shared_ptr<const forms::FormStudy> LibraryStudy(const CAnalysisWindow* window)
    {
        const forms::DesignInput& design = window->Design();
        return forms::FindForm(window->CurrentChoices().form)
            ->Run({design.sections, design.lowHz, design.highHz, design.capacitanceNf},
                  window->CurrentChoices());
    }

    // The curve is the figure of every response point, drawn at log10 of its
    // frequency (the program's one log10, maths/), exactly: the chart only
    // moves the numbers.
    static void ExpectCurveOf(const QXYSeries* curve,
                              const std::vector<analysis::ResponsePoint>& response,
                              double analysis::ResponsePoint::*figure)
    {
        // The counts must agree before the loop indexes the curve. A failure in this helper marks
        // the test failed but returns from the helper alone, and the calling test runs on.
        QCOMPARE(curve->count(), static_cast<int>(response.size()));
        for (std::size_t i = 0; i < response.size(); ++i) {
            const QPointF drawn = curve->at(static_cast<int>(i));
            const double expectedX = maths::Log10(response[i].hz);
            const double expectedY = response[i].*figure;
            // The coordinates are compared one by one because QPointF's own == is approximate. A
            // NaN equals nothing, itself included, so this check suits just those figures that
            // have a value at every point.
            QVERIFY2(drawn.x() == expectedX && drawn.y() == expectedY,
                     qPrintable(QStringLiteral("point %1: expected (%2, %3), drawn (%4, %5)")
                                    .arg(i)
                                    .arg(Exact(expectedX), Exact(expectedY), Exact(drawn.x()),
                                         Exact(drawn.y()))));
        }
    }

private slots:
    void ringWithSourceResistanceDrawsTheStudysNoise()
    {
        CAnalysisWindow* window = OpenWindow();
        QVERIFY(window != nullptr);
        TypeInto(window, "sourceOhm", "600");
        TypeInto(window, "loadOhm", "10000");
        // The chart and the library's study both follow the window's choices and would agree even
        // if the typed value had been lost; this makes sure that 600 arrived.
        QCOMPARE(std::get<double>(forms::ValueOf(window->CurrentChoices(), "source-ohm")), 600.0);
        const std::vector<analysis::ResponsePoint> response =
            LibraryStudy(window)->Shown().response;
        QVERIFY(!response.empty());
        for (const analysis::ResponsePoint& point : response)
            QVERIFY2(std::isfinite(point.noiseNvRtHz) && std::isfinite(point.noiseFigureDb),
                     qPrintable(Exact(point.hz)));

        analysis_window::CNoiseChart* chart = Chart(window);
        QVERIFY(chart != nullptr);
        QCOMPARE(chart->title(), QStringLiteral("Шум"));
        QXYSeries* density = Curve(chart, kDensityName);
        QXYSeries* figure = Curve(chart, kFigureName);
        QVERIFY(density != nullptr && figure != nullptr);
        QVERIFY(density->isVisible() && figure->isVisible());
        ExpectCurveOf(density, response, &analysis::ResponsePoint::noiseNvRtHz);
        ExpectCurveOf(figure, response, &analysis::ResponsePoint::noiseFigureDb);
        QCOMPARE(chart->Note(), QString());

        // The readout names both curves with their units, as on the others.
        analysis_window::CChartView* view = window->ChartViews().at(kNoiseTab);
        // The x axis is in log10 of the frequency: the band's geometric middle, sqrt(300 * 3000) =
        // 948.7 Hz, lies at about 2.977. The zero is a placeholder, replaced below by the plot's
        // vertical centre so that the point falls inside the plot.
        const QPointF middle(std::log10(std::sqrt(300.0 * 3000.0)), 0.0);
        QPointF at = chart->mapToPosition(middle, density);
        at.setY(chart->plotArea().center().y());
        // The position goes from the chart to the scene and then to a whole pixel of the view.
        // That rounding shifts the frequency a little, hence the check of its first digit alone.
        const QString readout = view->ReadoutAt(view->mapFromScene(chart->mapToScene(at)));
        QVERIFY2(readout.startsWith("f = 9") && readout.contains(kDensityName + ": ") &&
                     readout.contains(" нВ/√Гц") && readout.contains(kFigureName + ": ") &&
                     readout.contains(" дБ") && !readout.contains("Рабочая полоса"),
                 qPrintable(readout));
    }

    void withoutSourceResistanceTheFigureIsMissingAndSaysWhy()
    {
        CAnalysisWindow* window = OpenWindow();
        QVERIFY(window != nullptr);
        // Typing 600 first makes the 0 a change from a defined noise figure, so the test covers a
        // curve being taken away and not just one that was never drawn.
        TypeInto(window, "sourceOhm", "600");
        TypeInto(window, "sourceOhm", "0");
        QCOMPARE(std::get<double>(forms::ValueOf(window->CurrentChoices(), "source-ohm")), 0.0);
        const std::vector<analysis::ResponsePoint> response =
            LibraryStudy(window)->Shown().response;

        analysis_window::CNoiseChart* chart = Chart(window);
        ExpectCurveOf(Curve(chart, kDensityName), response, &analysis::ResponsePoint::noiseNvRtHz);
        QXYSeries* figure = Curve(chart, kFigureName);
        // The noise figure compares the output noise with the part the source's thermal noise
        // causes. A source of 0 ohm has no such noise, so the ratio has no value, while the
        // density still has one.
        QCOMPARE(figure->count(), 0);
        QVERIFY(!figure->isVisible());
        QVERIFY2(chart->Note().startsWith("Коэффициент шума не определён") &&
                     chart->Note().contains("0 Ом"),
                 qPrintable(chart->Note()));
    }

    // Qt Test calls this first and then runs the test of the same name without "_data" once for
    // each row, where QFETCH reads the columns by name.
    void aFormWithoutNoiseLeavesTheChartEmptyWithTheReason_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("reasonStart");
        QTest::newRow("all-pass chains") << QStringLiteral("Две цепочки фазовращателей (ОУ)")
                                         << QStringLiteral("Для цепочек на ОУ");
        QTest::newRow("digital pair")
            << QStringLiteral("Цифровая пара (БИХ)") << QStringLiteral("У цифровой пары");
    }

    void aFormWithoutNoiseLeavesTheChartEmptyWithTheReason()
    {
        QFETCH(QString, form);
        QFETCH(QString, reasonStart);
        CAnalysisWindow* window = OpenWindow({7, 200.0, 4000.0, 22.0});
        QVERIFY(window != nullptr);
        analysis_window::CNoiseChart* chart = Chart(window);
        // The ring's density is drawn at the start, so the zero count after the switch shows that
        // the curve was cleared.
        QVERIFY(Curve(chart, kDensityName)->count() > 0);

        Choose(window, "topology", form);
        QVERIFY(window->CurrentStudy() != nullptr);
        const std::string_view title = forms::TitleOf(*window->CurrentForm());
        // Confirms that the switch took effect, since LibraryStudy would otherwise study the
        // former form. The length is passed because a string_view need not end in a null
        // character.
        QCOMPARE(QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())), form);
        const std::shared_ptr<const forms::FormStudy> study = LibraryStudy(window);
        // A form without noise still has response points, with NaN in both noise fields; the chart
        // must turn these into empty curves, not into points.
        for (const analysis::ResponsePoint& point : study->Shown().response)
            QVERIFY2(std::isnan(point.noiseNvRtHz) && std::isnan(point.noiseFigureDb),
                     qPrintable(Exact(point.hz)));
        QCOMPARE(Curve(chart, kDensityName)->count(), 0);
        QCOMPARE(Curve(chart, kFigureName)->count(), 0);
        // No legend names a curve that is not drawn.
        for (const QString& name : {kDensityName, kFigureName})
            for (QLegendMarker* marker : chart->legend()->markers(Curve(chart, name)))
                QVERIFY2(!marker->isVisible(), qPrintable(name));
        QVERIFY2(chart->Note().startsWith(reasonStart), qPrintable(chart->Note()));
    }
};

// The class has Q_OBJECT and is defined in a source file, so moc's output is included at the end,
// where the class is complete.
DIALOG_SUITE_MAIN(NoiseChartTest)
#include "NoiseChartTest.moc"
