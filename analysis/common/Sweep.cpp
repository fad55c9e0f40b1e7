// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sweep.h"

#include "Maths.h"

#include <cmath>

namespace analysis {

// Steps evenly in ln f: 1 to 100 Hz in 3 points gives 1, 10, 100. The ends are overwritten last
// because exp(log) may round away from them; one point skips the division by points - 1 = 0.
std::vector<double> LogSweep(double fromHz, double toHz, int points)
{
    if (points <= 0)
        return {};
    std::vector<double> hz(static_cast<std::size_t>(points));
    const double step = points > 1 ? maths::Log(toHz / fromHz) / (points - 1) : 0.0;
    for (int i = 0; i < points; ++i)
        hz[static_cast<std::size_t>(i)] = fromHz * maths::Exp(step * i);
    hz.front() = fromHz;
    if (points > 1)
        hz.back() = toHz;
    return hz;
}

} // namespace analysis
