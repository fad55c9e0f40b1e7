// SPDX-License-Identifier: GPL-3.0-or-later
#include "PartsToBuy.h"

#include "MonteCarloTrials.h"
#include "RandomStream.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace analysis {
namespace {

// Estimates how many parts to buy so that sorting them yields a wanted number of matched sets of
// four. PartsForSets simulates pools of parts; for each, FewestOfPool searches for the smallest
// count that suffices, judging a count by sorting that prefix of the pool and passing it to
// SetsBySorting. The answer is a high rank among the pools' counts, not their mean.
constexpr int kPartsPerSet = 4;

// The fewest parts of the pool, drawn in order, that give sets sets; 0 when
// even kMaxPartsToBuy do not. A larger pool never gives fewer sets, so a
// doubling then a bisection finds it.
int FewestOfPool(RandomStream& random, int sets, double tolerancePct, double matchPct,
                 Distribution distribution)
{
    std::vector<double> pool;
    std::vector<double> sorted;
    const auto enough = [&](int count) {
        // The pool only grows, so a smaller count tested later reuses the same first draws.
        while (std::ssize(pool) < count)
            pool.push_back(1.0 + DrawDeviation(random, tolerancePct, distribution));
        sorted.assign(pool.begin(), pool.begin() + count);
        std::sort(sorted.begin(), sorted.end());
        return SetsBySorting(sorted, matchPct) >= sets;
    };
    // Fewer than four parts per set can never do, so the search keeps fallsShort failing and
    // reaches as the upper bound.
    int fallsShort = kPartsPerSet * sets - 1;
    int reaches = kPartsPerSet * sets;
    while (!enough(reaches)) {
        fallsShort = reaches;
        if (reaches >= kMaxPartsToBuy)
            return 0;
        reaches = std::min(2 * reaches, kMaxPartsToBuy);
    }
    while (reaches - fallsShort > 1) {
        const int middle = fallsShort + (reaches - fallsShort) / 2;
        if (enough(middle))
            reaches = middle;
        else
            fallsShort = middle;
    }
    return reaches;
}

} // namespace

int SetsBySorting(std::span<const double> sortedValues, double matchPct)
{
    const double m = matchPct / 100.0;
    if (m >= 1.0)
        return static_cast<int>(sortedValues.size()) / kPartsPerSet;
    // Four values fit within +-m of a common centre when highest / lowest is at most this; 1 %
    // gives 1.01 / 0.99, about 1.0202.
    const double widest = (1.0 + m) / (1.0 - m);
    int sets = 0;
    std::size_t i = 0;
    while (i + kPartsPerSet <= sortedValues.size()) {
        if (sortedValues[i + kPartsPerSet - 1] <= sortedValues[i] * widest) {
            ++sets;
            i += kPartsPerSet;
        } else {
            // If the lowest value cannot match its three nearest, no other three will do, so it is
            // dropped.
            ++i;
        }
    }
    return sets;
}

std::optional<int> PartsForSets(int sets, double tolerancePct, double matchPct,
                                Distribution distribution, std::uint64_t seed)
{
    if (sets <= 0)
        return 0;
    if (tolerancePct <= 0.0)
        return kPartsPerSet * sets;
    // Tested after the zero tolerance, where identical parts match even at 0 %.
    if (matchPct <= 0.0)
        return std::nullopt;
    std::vector<int> fewest;
    for (int p = 0; p < kSortingPools; ++p) {
        RandomStream random(seed, static_cast<std::uint64_t>(p));
        const int count = FewestOfPool(random, sets, tolerancePct, matchPct, distribution);
        if (count == 0)
            return std::nullopt;
        fewest.push_back(count);
    }
    // The count that kSortingConfidence of the pools reach: its rank among
    // the pools' fewest counts.
    const auto rank = static_cast<std::size_t>(std::ceil(kSortingConfidence * kSortingPools)) - 1;
    std::nth_element(fewest.begin(), fewest.begin() + static_cast<std::ptrdiff_t>(rank),
                     fewest.end());
    return fewest[rank];
}

} // namespace analysis
