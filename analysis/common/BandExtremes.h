// SPDX-License-Identifier: GPL-3.0-or-later
// The lowest and highest value of a smooth figure of frequency over a band:
// the loss of a network (its gain's extremes) and its worst noise figure.
#pragma once

#include <functional>
#include <span>
#include <vector>

namespace analysis {

struct BandExtremes
{
    double minValue = 0.0;
    double minHz = 0.0;
    double maxValue = 0.0;
    double maxHz = 0.0;
};

// Grid points per section of the network for FigureExtremes.
inline constexpr int kExtremeGridPerSection = 16;

// The grid FigureExtremes starts from: (sections + 1) * kExtremeGridPerSection
// intervals log-spaced over [lowHz, highHz], both ends included.
std::vector<double> ExtremeGrid(double lowHz, double highHz, int sections);

// The extremes of figure(hz) over [lowHz, highHz]: figure is evaluated on the
// grid (all points in one call), and every grid point that is a local minimum
// (or maximum) is refined by golden section on ln f between its neighbours
// until the bracket is 1e-9 wide, so the result is the extreme itself, not a
// grid value, wherever the figure has one extreme between two grid points
// (the figures here ripple once per section at most, and the grid has 16
// points a ripple). NaN values leave NaN extremes.
BandExtremes
FigureExtremes(double lowHz, double highHz, int sections,
               const std::function<std::vector<double>(std::span<const double> hz)>& figure);

} // namespace analysis
