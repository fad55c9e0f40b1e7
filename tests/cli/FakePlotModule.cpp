// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for the analysis module's plot functions, for the tests of
// quadrature-calc's side of --plot: the application it creates is a plain
// QCoreApplication marked as its own, and the "plot" it writes is text that
// says what it was asked to draw, where, and in which application.
#include "PlotApi.h"

#include <QCoreApplication>
#include <QVariant>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// A target the stand-in refuses to draw, to see a failing plot, and one for
// which it finds its file's disk full.
constexpr double kRefusedTargetDb = 13.0;
constexpr double kDiskFullTargetDb = 14.0;
constexpr char kMark[] = "fakePlotModule";

std::string Number(double value)
{
    std::array<char, 32> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), written.ptr);
}

std::string Curve(const char* name, const PlotCurve& curve)
{
    std::string line = std::string(name) + "=" + std::to_string(curve.count);
    if (curve.count > 0)
        for (const double value : {curve.hz[0], curve.hz[curve.count - 1], curve.db[0]})
            line.append(" ").append(Number(value));
    return line + "\n";
}

} // namespace

extern "C" Q_DECL_EXPORT QCoreApplication* quadrature_create_gui_application(int* argc, char** argv)
{
    auto* application = new QCoreApplication(*argc, argv);
    application->setProperty(kMark, true);
    return application;
}

extern "C" Q_DECL_EXPORT int quadrature_render_plot(const PlotRequest* request, char* error,
                                                    int errorSize)
{
    if (request->hasTarget && request->targetDb == kRefusedTargetDb) {
        std::snprintf(error, static_cast<std::size_t>(errorSize), "%s",
                      "the stand-in refuses a target of 13 dB");
        return 1;
    }
    if (request->hasTarget && request->targetDb == kDiskFullTargetDb) {
        std::snprintf(error, static_cast<std::size_t>(errorSize), "%s", std::strerror(ENOSPC));
        return kPlotFileNotWritten;
    }
    const QCoreApplication* application = QCoreApplication::instance();
    std::string text =
        std::string("application=") +
        (application && application->property(kMark).toBool() ? "stand-in" : "other") +
        "\npath=" + request->path + "\nband=" + Number(request->lowHz) + " " +
        Number(request->highHz) + "\n" + Curve("design", request->design) +
        Curve("built", request->built) + Curve("p50", request->p50) + Curve("p10", request->p10) +
        "target=" + (request->hasTarget ? Number(request->targetDb) : "none") + "\n";
    std::FILE* file = std::fopen(request->path, "w");
    const bool written = file != nullptr && std::fputs(text.c_str(), file) >= 0;
    if (file == nullptr || std::fclose(file) != 0 || !written) {
        std::snprintf(error, static_cast<std::size_t>(errorSize), "%s", std::strerror(errno));
        return kPlotFileNotWritten;
    }
    return 0;
}
