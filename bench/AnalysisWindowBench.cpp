// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis window's speed as the user meets it, on the offscreen platform
// unless QT_QPA_PLATFORM says otherwise:
//  - first_open_ms (context): the first "Анализ сети..." of a process, from
//    the menu command to the window painted with its curves, loading the
//    module and Qt Charts on the way;
//  - BM_OpenFromMenu: the same for a calculator whose module is loaded;
//  - BM_SeriesChangeToE96/N: from choosing E96 (N sections, 300-3000 Hz,
//    best fit) to the chart, table and summary painted again.
// The CPU column is the interface thread's own processor time: on a shared
// machine the wall time also counts other programs.
// Target: an update within one frame (16 ms) for N <= 12. Each change also
// starts a Monte-Carlo run on the worker threads, as in use; it competes for
// the cores while the next change is timed.
// The program sits beside the module in the build tree, so that the window
// program's own loader finds it there.
#include "AnalysisWindow.h"
#include "QuadratureDlg.h"
#include "SystemMenu.h"

#include <QAction>
#include <QApplication>
#include <QChartView>
#include <QComboBox>
#include <QElapsedTimer>
#include <QMenu>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr forms::DesignInput kDesign{8, 300.0, 3000.0, 22.0};

// Processes events until the chart in view has painted itself: the frame
// that shows the change. Through Qt's own classes, since the window the menu
// opens comes from the module, whose classes are its own copies.
class CPaintWatch : public QObject
{
public:
    explicit CPaintWatch(QWidget* window)
    {
        for (QChartView* view : window->findChildren<QChartView*>())
            if (view->isVisibleTo(window))
                view->viewport()->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        m_bPainted = m_bPainted || event->type() == QEvent::Paint;
        return false;
    }

    // False when no paint came within kMaxWaitMs.
    bool Wait()
    {
        QElapsedTimer waited;
        waited.start();
        while (!m_bPainted && waited.elapsed() < kMaxWaitMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        return m_bPainted;
    }

private:
    static constexpr int kMaxWaitMs = 5000;
    bool m_bPainted = false;
};

// A calculator as it starts, its analysis window not open yet.
std::unique_ptr<CQuadratureDlg> ShownCalculator()
{
    auto dialog = std::make_unique<CQuadratureDlg>();
    dialog->Create();
    dialog->show();
    QCoreApplication::processEvents();
    return dialog;
}

// The menu command, the window it opens painted; null when none opened.
QWidget* OpenFromMenu(CQuadratureDlg& dialog)
{
    QMenu* menu = dialog.GetSystemMenu()->ContextMenu();
    for (QAction* action : menu->actions())
        if (action->text() == QStringLiteral("&Анализ сети..."))
            action->trigger();
    auto* window = dialog.findChild<QWidget*>(QStringLiteral("analysisWindow"));
    if (window == nullptr || !CPaintWatch(window).Wait())
        return nullptr;
    return window;
}

void BM_OpenFromMenu(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<CQuadratureDlg> dialog = ShownCalculator();
        state.ResumeTiming();
        const bool opened = OpenFromMenu(*dialog) != nullptr;
        state.PauseTiming();
        dialog.reset();
        state.ResumeTiming();
        if (!opened) {
            state.SkipWithError("the analysis window did not open");
            break;
        }
    }
}

void BM_SeriesChangeToE96(benchmark::State& state)
{
    CAnalysisWindow window;
    forms::DesignInput design = kDesign;
    design.sections = static_cast<int>(state.range(0));
    window.FollowDesign(design);
    window.show();
    CPaintWatch(&window).Wait();
    auto* series = window.findChild<QComboBox*>(QStringLiteral("resistorSeries"));
    const int e96 = series->findText(QStringLiteral("E96"));
    const int e24 = series->findText(QStringLiteral("E24"));
    for (auto _ : state) {
        state.PauseTiming();
        series->setCurrentIndex(e24);
        CPaintWatch(&window).Wait();
        CPaintWatch watch(&window);
        state.ResumeTiming();
        series->setCurrentIndex(e96);
        if (!watch.Wait()) {
            state.SkipWithError("the chart was not painted");
            break;
        }
    }
}

BENCHMARK(BM_OpenFromMenu)->Unit(benchmark::kMillisecond);
// N = 8, and 12, the most sections the one-frame target covers.
BENCHMARK(BM_SeriesChangeToE96)->Arg(8)->Arg(12)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    {
        std::unique_ptr<CQuadratureDlg> dialog = ShownCalculator();
        QElapsedTimer timer;
        timer.start();
        const bool opened = OpenFromMenu(*dialog) != nullptr;
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        benchmark::AddCustomContext("first_open_ms", opened ? std::to_string(ms) : "not opened");
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
