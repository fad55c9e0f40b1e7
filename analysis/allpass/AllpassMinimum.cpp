// SPDX-License-Identifier: GPL-3.0-or-later
#include "AllpassMinimum.h"

#include "AllpassResponse.h"
#include "GoldenSection.h"
#include "Maths.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace analysis {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool IsUsableBand(double lowHz, double highHz)
{
    return lowHz > 0.0 && lowHz <= highHz && highHz < std::numeric_limits<double>::infinity();
}

// The smallest rejection found by golden section on ln f over [a, b], where
// one grid point lies between two higher (or at least not lower) ones, or
// best if no point found is lower. Frequencies stay within [lowHz, highHz]
// whatever the rounding of exp.
RejectionMinimum RefinedMinimum(const AllpassNetwork& network, double a, double b, double lowHz,
                                double highHz, RejectionMinimum best)
{
    const auto consider = [&](double logHz) {
        const double hz = std::clamp(maths::Exp(logHz), lowHz, highHz);
        const double db = AllpassRejectionDb(network, hz);
        if (db < best.db)
            best = {db, hz};
        return db;
    };
    GoldenSection(a, b, consider);
    return best;
}

} // namespace

/*
 * AllpassRippleMinimaOnGrid(network, grid)
 *
 * Special cases first: a single {NaN, NaN} for an empty grid or when any grid
 * value is NaN (parts outside the domain); a one-point grid gives that point.
 *
 * Algorithm: the rejection at every grid point; every point not above its
 * neighbours (an edge point, not above its one neighbour) brackets a ripple
 * minimum between the points either side, refined by golden section on ln f
 * to kGoldenBracket; the smallest value met in the bracket is the ripple's
 * minimum, and the smallest of those the network's (the lowest grid point is
 * always among the brackets). The
 * rejection rises to +inf at each null between ripples, and the grid keeps
 * kRippleGridPoints per ripple of the design, so a ripple minimum lies strictly inside
 * the bracket of its lowest grid point unless the parts move the nulls by
 * nearly half a ripple, and a ripple squeezed
 * between two nulls closer than the grid spacing lies high, far above the
 * lowest minimum.
 *
 * Accuracy: the minimum found is never below the true one (it is a value of
 * the function). Measured against a scan of 400,000 log-spaced points refined
 * around its lowest, for nearest-value builds in E6 to E96 of designs from
 * 1.1:1 to 10^6:1 with M = 1..20, it lies less than 3e-12 dB above it, at a
 * frequency within 1e-6 relative (the rejection is flat there).
 */
std::vector<RejectionMinimum> AllpassRippleMinimaOnGrid(const AllpassNetwork& network,
                                                        std::span<const double> gridHz)
{
    const std::vector<RejectionMinimum> none{{kNaN, kNaN}};
    if (gridHz.empty())
        return none;
    std::vector<double> db(gridHz.size());
    for (std::size_t i = 0; i < gridHz.size(); ++i) {
        db[i] = AllpassRejectionDb(network, gridHz[i]);
        if (std::isnan(db[i]))
            return none;
    }
    const std::size_t last = gridHz.size() - 1;
    if (last == 0)
        return {{db[0], gridHz[0]}};
    std::vector<RejectionMinimum> minima;
    ForEachGridLow(gridHz, db, [&](std::size_t i, double a, double b) {
        minima.push_back(
            RefinedMinimum(network, a, b, gridHz.front(), gridHz.back(), {db[i], gridHz[i]}));
        return true;
    });
    return minima;
}

RejectionMinimum MinimumAllpassRejectionOnGrid(const AllpassNetwork& network,
                                               std::span<const double> gridHz)
{
    const std::vector<RejectionMinimum> minima = AllpassRippleMinimaOnGrid(network, gridHz);
    return *std::min_element(
        minima.begin(), minima.end(),
        [](const RejectionMinimum& a, const RejectionMinimum& b) { return a.db < b.db; });
}

RejectionMinimum MinimumAllpassRejection(const AllpassNetwork& network, double lowHz, double highHz)
{
    if (!IsUsableBand(lowHz, highHz))
        return {kNaN, kNaN};
    return MinimumAllpassRejectionOnGrid(
        network, RippleGrid(lowHz, highHz, static_cast<int>(network.sections.size())));
}

} // namespace analysis
