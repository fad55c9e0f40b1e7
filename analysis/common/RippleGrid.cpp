// SPDX-License-Identifier: GPL-3.0-or-later
#include "RippleGrid.h"

#include "JacobiSc.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace analysis {

/*
 * With kc = low / high, dn(u, k')^2 = (1 + kc^2 sc^2) / (1 + sc^2) turns sc
 * (JacobiSc.h) into f = low sqrt((1 + sc^2) / (1 + kc^2 sc^2)). The grid is
 * symmetric in log f (f(K' - u) f(u) = low high), so the upper half is the
 * lower half reflected, and the edges are set exactly.
 */
std::vector<double> RippleGrid(double low, double high, int sections)
{
    const int ripples = std::max(sections, 1);
    const auto intervals = static_cast<std::size_t>(ripples) * kRippleGridPoints;
    std::vector<double> grid(intervals + 1, std::numeric_limits<double>::quiet_NaN());
    if (!(low > 0.0 && low <= high && high < std::numeric_limits<double>::infinity()))
        return grid;
    const double kc = low / high;
    for (std::size_t i = 0; 2 * i <= intervals; ++i) {
        const double sc =
            JacobiScAtQuarterFraction(static_cast<double>(i) / static_cast<double>(intervals), kc);
        const double squared = sc * sc;
        const double f = low * std::sqrt((1.0 + squared) / (1.0 + kc * kc * squared));
        grid[i] = f;
        grid[intervals - i] = low * (high / f);
    }
    grid.front() = low;
    grid.back() = high;
    return grid;
}

} // namespace analysis
