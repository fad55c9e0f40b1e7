// SPDX-License-Identifier: GPL-3.0-or-later
// How many parts of one value to buy so that sorting them gives the sets of
// four a matching plan asks for. The rule assumed: every part is measured,
// the values are sorted, and sets are taken from the lowest value up, each
// the first four consecutive values whose largest is at most (1 + M) / (1 - M)
// times the smallest (so all four lie within +-M % of one common value), the
// next set starting after it. Taking sets this way gives as many as any
// choice of four-part groups can (a tested property), so the count depends
// only on the parts drawn.
#pragma once

#include "Tolerance.h"

#include <cstdint>
#include <optional>
#include <span>

namespace analysis {

// The share of sortings that must succeed.
inline constexpr double kSortingConfidence = 0.95;
// Pools drawn to estimate a count, and the most parts a pool may hold.
inline constexpr int kSortingPools = 2000;
inline constexpr int kMaxPartsToBuy = 100000;

// Sets of four taken by the rule from values sorted ascending (relative
// values, all positive).
int SetsBySorting(std::span<const double> sortedValues, double matchPct);

// The fewest parts of one nominal value, drawn with the tolerance and
// distribution as the Monte Carlo draws them, that give at least sets sets
// by the rule in kSortingConfidence of kSortingPools pools (pool p from
// RandomStream(seed, p), parts in order, so a larger count adds parts to the
// same pool). A tolerance of 0 needs no sorting: 4 * sets. nullopt when no
// count up to kMaxPartsToBuy does, as for M = 0 with any tolerance.
std::optional<int> PartsForSets(int sets, double tolerancePct, double matchPct,
                                Distribution distribution, std::uint64_t seed = 1);

} // namespace analysis
