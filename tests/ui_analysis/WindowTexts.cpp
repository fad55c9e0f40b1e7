// SPDX-License-Identifier: GPL-3.0-or-later
// Writes every text the analysis window shows for three designs, one in
// each form of the network, with a tolerance run finished and every chart
// tab visited:
//     window_texts OUT.txt
// Two dumps taken before and after a change of the code's structure are
// compared line by line (scripts/record-outputs.sh).
#include "AnalysisWindow.h"
#include "WidgetTexts.h"
#include "WindowDriving.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTabWidget>
#include <QTest>

#include <cstdio>

namespace {

struct Case
{
    const char* title;
    forms::DesignInput design;
    int form; // the "Схема" item, in the registry's order
    const char* resistorPct;
};

const Case kCases[] = {
    {"ring", {6, 200.0, 4000.0, 22.0}, 0, "1"},
    {"allpass", {4, 300.0, 3000.0, 10.0}, 1, "1"},
    {"digital", {5, 100.0, 10000.0, 22.0}, 2, "0"},
};
constexpr int kMaxWaitMs = 120000;

void WaitForRuns(CAnalysisWindow& window)
{
    QElapsedTimer waited;
    waited.start();
    QTest::qWait(300);
    while (window.Stage() == analysis_window::ToleranceStage::Running &&
           waited.elapsed() < kMaxWaitMs)
        QTest::qWait(50);
    QTest::qWait(300);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_texts OUT.txt\n");
        return 2;
    }
    QStringList lines;
    for (const Case& one : kCases) {
        CAnalysisWindow window;
        window.resize(1400, 900);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return 1;
        window_driving::Find<QComboBox>(&window, "topology")->setCurrentIndex(one.form);
        window_driving::TypeInto(&window, "resistorPct", QString::fromLatin1(one.resistorPct));
        window.FollowDesign(one.design);
        WaitForRuns(window);
        auto* tabs = window_driving::Find<QTabWidget>(&window, "charts");
        for (int tab = 0; tab < tabs->count(); ++tab) {
            tabs->setCurrentIndex(tab);
            QTest::qWait(200);
            lines << QStringLiteral("== %1, tab %2").arg(QLatin1String(one.title)).arg(tab);
            lines << widget_texts::Collect(&window);
        }
    }
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    out.write(lines.join(QLatin1Char('\n')).toUtf8());
    out.write("\n");
    return 0;
}
