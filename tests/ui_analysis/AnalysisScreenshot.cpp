// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the analysis window on a design with its tolerance run finished and
// saves it as a picture, for the README and the manual:
//     analysis_screenshot docs/analysis.png [TAB]
// TAB, from 0, chooses the chart shown (0, "Подавление", by default).
// Run it under Xvfb (xvfb-run) for the desktop's look, or offscreen.
#include "AnalysisWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QTest>

#include <cstdio>

namespace {

// The README's design: the calculator's screenshot shows the same one.
constexpr forms::DesignInput kDesign{6, 200.0, 4000.0, 22.0};
constexpr int kMaxWaitMs = 60000;

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: analysis_screenshot FILE.png [TAB]\n");
        return 2;
    }
    CAnalysisWindow window;
    window.FollowDesign(kDesign);
    if (argc == 3)
        window.findChild<QTabWidget*>()->setCurrentIndex(QString::fromLocal8Bit(argv[2]).toInt());
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    QElapsedTimer waited;
    waited.start();
    while (window.Stage() != analysis_window::ToleranceStage::Finished &&
           waited.elapsed() < kMaxWaitMs)
        QTest::qWait(50);
    QTest::qWait(200);
    return window.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
