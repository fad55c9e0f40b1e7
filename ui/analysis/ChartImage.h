// SPDX-License-Identifier: GPL-3.0-or-later
// A chart as a file: PNG for a picture, SVG for a drawing that scales.
#pragma once

#include <QString>

class QChartView;

namespace analysis_window {

// Writes what view shows, at its size, to path: SVG when path ends in ".svg"
// (any case), PNG otherwise. The file is replaced as a whole or not at all.
// Returns an empty string, or why the file could not be written.
QString SaveChartImage(QChartView& view, const QString& path);

// True when path names an SVG file.
bool IsSvgPath(const QString& path);

} // namespace analysis_window
