// SPDX-License-Identifier: GPL-3.0-or-later
// A chart as a file: PNG for a picture, SVG for a drawing that scales.
#pragma once

#include <QString>

#include <string>

class QChartView;

namespace analysis_window {

// True when path names an SVG file (it ends in ".svg", any case).
bool IsSvgPath(const QString& path);

// The height of the strip below view's chart that holds subtitle, wrapped to
// the view's width; 0 for no subtitle.
int SubtitleHeight(const QChartView& view, const QString& subtitle);

// What view shows, at its size, as the bytes of an SVG file when path names
// one, of a PNG file otherwise; with a subtitle, the picture is
// SubtitleHeight taller and the subtitle is written in the strip below the
// chart.
std::string ChartImage(QChartView& view, const QString& path, const QString& subtitle = {});

} // namespace analysis_window
