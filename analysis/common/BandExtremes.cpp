// SPDX-License-Identifier: GPL-3.0-or-later
#include "BandExtremes.h"

#include "GoldenSection.h"
#include "Maths.h"
#include "Sweep.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace analysis {
namespace {

// Finds the lowest and highest value of a figure over a band by sampling a log-spaced grid and
// refining around each local low. One minimum search serves both ends: the maximum is the minimum
// of the negated figure, with the sign undone on return.
struct Found
{
    double value;
    double hz;
};

// The lowest of sign * figure met by golden section on ln f over [a, b].
Found Refine(const std::function<std::vector<double>(std::span<const double>)>& figure, double sign,
             double a, double b, double lowHz, double highHz, Found best)
{
    const auto consider = [&](double logHz) {
        // Exp of a log can round to just outside the band, hence the clamp.
        const double hz = std::clamp(maths::Exp(logHz), lowHz, highHz);
        const double value = sign * figure(std::span<const double>(&hz, 1)).front();
        if (value < best.value)
            best = {value, hz};
        return value;
    };
    GoldenSection(a, b, consider);
    return best;
}

// The lowest of sign * values over the band, every local low refined.
Found Lowest(const std::function<std::vector<double>(std::span<const double>)>& figure, double sign,
             std::span<const double> grid, std::span<const double> values)
{
    std::vector<double> signedValues(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        signedValues[i] = sign * values[i];
    Found best{std::numeric_limits<double>::infinity(), grid.front()};
    ForEachGridLow(grid, signedValues, [&](std::size_t i, double a, double b) {
        // Refinement starts from the grid point itself, so its result is never worse than the
        // sample.
        const Found local =
            Refine(figure, sign, a, b, grid.front(), grid.back(), {signedValues[i], grid[i]});
        if (local.value < best.value)
            best = local;
        return true;
    });
    // With sign -1, samples 2, 5, 3 are searched as -2, -5, -3, and the low of -5 returns as 5.
    return {sign * best.value, best.hz};
}

} // namespace

std::vector<double> ExtremeGrid(double lowHz, double highHz, int sections)
{
    // Four sections give 5 * 16 = 80 intervals, so 81 points; a negative count is treated as 0.
    const int intervals = (std::max(sections, 0) + 1) * kExtremeGridPerSection;
    return LogSweep(lowHz, highHz, intervals + 1);
}

BandExtremes
FigureExtremes(double lowHz, double highHz, int sections,
               const std::function<std::vector<double>(std::span<const double> hz)>& figure)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<double> grid = ExtremeGrid(lowHz, highHz, sections);
    const std::vector<double> values = figure(grid);
    // A NaN fails every comparison, so unchecked it would just drop out of the lows. The empty
    // test must precede Lowest, which reads grid.front().
    if (grid.empty() ||
        std::any_of(values.begin(), values.end(), [](double v) { return std::isnan(v); }))
        return {nan, nan, nan, nan};
    const Found low = Lowest(figure, 1.0, grid, values);
    const Found high = Lowest(figure, -1.0, grid, values);
    return {low.value, low.hz, high.value, high.hz};
}

} // namespace analysis
