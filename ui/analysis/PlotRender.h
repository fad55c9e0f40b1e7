// SPDX-License-Identifier: GPL-3.0-or-later
// The rejection plot quadrature-calc asks for: the window's "Подавление"
// chart, drawn offscreen into a PNG or SVG file.
#pragma once

#include "PlotApi.h"

#include <QSize>
#include <QString>

class QCoreApplication;

namespace analysis_window {

// The plot's size in pixels (PNG) or user units (SVG).
inline constexpr QSize kPlotSize(1000, 600);

// Draws the plot request asks for into the file request.path as it stands
// (created when missing; quadrature-calc hands a temporary file it then puts
// in place): SVG when the path ends in ".svg", PNG otherwise. Needs a
// QApplication. Returns an empty string, or the reason no file was written;
// when the file itself could not be written, the reason is the system's alone
// and fileNotWritten, if given, is set.
QString RenderPlot(const PlotRequest& request, bool* fileNotWritten = nullptr);

// A QApplication on the offscreen platform, for a program that has no
// application object yet and no display; null when an application object
// already exists. argc must outlive the application. Qt's debug, info and
// warning messages are dropped from then on: the program's standard error
// stays its own.
QCoreApplication* CreateOffscreenApplication(int* argc, char** argv);

} // namespace analysis_window
