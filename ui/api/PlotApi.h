// SPDX-License-Identifier: GPL-3.0-or-later
// The rejection plot as quadrature-calc asks the analysis module for it: the
// same chart code as the window, drawn offscreen. Plain data only, so the
// command-line program needs neither Qt Widgets nor Qt Charts to build.
#pragma once

class QCoreApplication;

struct PlotCurve
{
    const double* hz = nullptr;
    const double* db = nullptr;
    int count = 0; // 0: the curve is absent
};

struct PlotRequest
{
    const char* path = nullptr; // ends in .png or .svg
    double lowHz = 0.0;         // the band, marked on the plot
    double highHz = 0.0;
    PlotCurve design;
    PlotCurve built;
    PlotCurve p50; // Monte-Carlo quantiles, when a tolerance study ran
    PlotCurve p10;
    bool hasTarget = false;
    double targetDb = 0.0;
    // The line under the chart naming the design and its choices (UTF-8);
    // null or empty for none. Last, so that the fields before it keep their
    // places.
    const char* subtitle = nullptr;
    // The language of the chart's texts, as its code ("ru", "en"); null for
    // the one the module speaks already.
    const char* language = nullptr;
};

// Draws the plot into request->path, the file as it stands (the caller
// replaces its target with it as a whole); returns 0, or another value with a
// reason (UTF-8, NUL-terminated) in error: kPlotFileNotWritten when the file
// could not be written, with the system's reason alone (the caller names the
// file the user asked for), any other when the plot could not be drawn.
inline constexpr int kPlotFileNotWritten = 2;
using RenderPlotFunction = int (*)(const PlotRequest* request, char* error, int errorSize);
inline constexpr char kRenderPlotSymbol[] = "quadrature_render_plot";

// The application object a plot needs, created by the module in place of the
// caller's QCoreApplication (which the caller deletes first): a QApplication
// on the offscreen platform, so that no display is needed. argc and argv must
// outlive it, as for any application object; the caller deletes it before
// the process ends and never unloads the module. Null on failure.
using CreateGuiApplicationFunction = QCoreApplication* (*)(int* argc, char** argv);
inline constexpr char kCreateGuiApplicationSymbol[] = "quadrature_create_gui_application";
