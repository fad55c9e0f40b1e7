// SPDX-License-Identifier: GPL-3.0-or-later
// A chart as a file: PNG for a picture, SVG for a drawing that scales.
#pragma once

#include <QString>

#include <string>

class QChartView;

namespace analysis_window {

// True when path names an SVG file (it ends in ".svg", any case).
bool IsSvgPath(const QString& path);

// What view shows, at its size, as the bytes of an SVG file when path names
// one, of a PNG file otherwise.
std::string ChartImage(QChartView& view, const QString& path);

} // namespace analysis_window
