// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for the analysis module's plot and report functions, for the
// tests of quadrature-calc's side of --plot and --report: the application it
// creates is a plain QCoreApplication marked as its own, and the "plot" or
// "report" it writes is text that says what it was asked for, where, and in
// which application.
#include "Choices.h"
#include "PlotApi.h"
#include "ReportApi.h"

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

const char* ApplicationName()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application && application->property(kMark).toBool() ? "stand-in" : "other";
}

// Writes text to path; the status and reason of a failure as the module's.
int WriteText(const char* path, const std::string& text, char* error, int errorSize, int notWritten)
{
    std::FILE* file = std::fopen(path, "w");
    const bool written = file != nullptr && std::fputs(text.c_str(), file) >= 0;
    if (file == nullptr || std::fclose(file) != 0 || !written) {
        std::snprintf(error, static_cast<std::size_t>(errorSize), "%s", std::strerror(errno));
        return notWritten;
    }
    return 0;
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
    const std::string text =
        std::string("application=") + ApplicationName() + "\npath=" + request->path +
        "\nband=" + Number(request->lowHz) + " " + Number(request->highHz) + "\n" +
        Curve("design", request->design) + Curve("built", request->built) +
        Curve("p50", request->p50) + Curve("p10", request->p10) +
        "target=" + (request->hasTarget ? Number(request->targetDb) : "none") + "\n";
    return WriteText(request->path, text, error, errorSize, kPlotFileNotWritten);
}

extern "C" Q_DECL_EXPORT int quadrature_write_report(const ReportRequest* request, char* error,
                                                     int errorSize)
{
    const forms::Choices& choices = *request->choices;
    if (choices.targetDb == kRefusedTargetDb) {
        std::snprintf(error, static_cast<std::size_t>(errorSize), "%s",
                      "the stand-in refuses a target of 13 dB");
        return 1;
    }
    if (choices.targetDb == kDiskFullTargetDb) {
        std::snprintf(error, static_cast<std::size_t>(errorSize), "%s", std::strerror(ENOSPC));
        return kReportFileNotWritten;
    }
    const forms::DesignInput& design = *request->design;
    const std::string text =
        std::string("application=") + ApplicationName() + "\npath=" + request->path +
        "\ndesign=" + std::to_string(design.sections) + " " + Number(design.lowHz) + " " +
        Number(design.highHz) + " " + Number(design.capacitanceNf) + "\nform=" + choices.form +
        "\ntolerance=" + Number(choices.tolerance.resistorPct) + " " +
        Number(choices.tolerance.capacitorPct) +
        "\ntrials=" + std::to_string(choices.tolerance.trials) +
        "\nseed=" + std::to_string(choices.tolerance.seed) + "\nseparator=" + request->separator +
        "\n";
    return WriteText(request->path, text, error, errorSize, kReportFileNotWritten);
}
