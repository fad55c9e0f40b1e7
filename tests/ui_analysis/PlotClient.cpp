// SPDX-License-Identifier: GPL-3.0-or-later
// A program like quadrature-calc: Qt Core only, no application object of its
// own, no display. It loads the analysis module, has it create the offscreen
// application and draw a plot, as the command line's --plot does:
//     plot_client MODULE OUTPUT.png|svg
#include "PlotApi.h"

#include <QCoreApplication>
#include <QLibrary>

#include <cstdio>
#include <memory>

namespace {

// Two sections at 500 and 2000 Hz over 300-3000 Hz: rejection by the product
// formula, to a tenth of a decibel, and a target.
constexpr int kPoints = 5;
constexpr double kHz[kPoints] = {150.0, 300.0, 1000.0, 3000.0, 6000.0};
constexpr double kDb[kPoints] = {6.7, 14.7, 19.1, 16.9, 7.5};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: plot_client MODULE OUTPUT\n");
        return 2;
    }
    QLibrary module(QString::fromLocal8Bit(argv[1]));
    const auto create =
        reinterpret_cast<CreateGuiApplicationFunction>(module.resolve(kCreateGuiApplicationSymbol));
    const auto render = reinterpret_cast<RenderPlotFunction>(module.resolve(kRenderPlotSymbol));
    if (create == nullptr || render == nullptr) {
        std::fprintf(stderr, "%s\n", qPrintable(module.errorString()));
        return 1;
    }
    static int applicationArgc = 1;
    const std::unique_ptr<QCoreApplication> application(create(&applicationArgc, argv));
    if (!application)
        return 1;

    PlotRequest request;
    request.path = argv[2];
    request.lowHz = 300.0;
    request.highHz = 3000.0;
    request.built = {kHz, kDb, kPoints};
    request.hasTarget = true;
    request.targetDb = 10.0;
    char error[256] = {};
    if (render(&request, error, sizeof error) != 0) {
        std::fprintf(stderr, "%s\n", error);
        return 1;
    }
    return 0;
}
