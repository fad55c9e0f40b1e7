// SPDX-License-Identifier: GPL-3.0-or-later
// Parts to buy against brute force: the sorting rule (sets of four consecutive
// sorted values, from the lowest up) against the most disjoint sets of four
// any choice of parts gives, found by exhaustive search; and the count to buy
// against the same search run over the same pools part by part.
#include "PartsToBuy.h"
#include "MonteCarloTrials.h"
#include "RandomStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using analysis::Distribution;

// The most disjoint sets of four among values (sorted), each set's largest at
// most (1 + M) / (1 - M) times its smallest: every choice of four among the
// unused values, tried.
int MostSets(std::vector<double>& values, std::vector<bool>& used, double matchPct)
{
    const double m = matchPct / 100.0;
    const double widest = (1.0 + m) / (1.0 - m);
    // The lowest unused value is either left out or the smallest of a set.
    std::size_t first = 0;
    while (first < values.size() && used[first])
        ++first;
    if (first == values.size())
        return 0;
    used[first] = true;
    int best = MostSets(values, used, matchPct);
    const std::size_t n = values.size();
    for (std::size_t a = first + 1; a < n; ++a)
        for (std::size_t b = a + 1; b < n; ++b)
            for (std::size_t c = b + 1; c < n; ++c) {
                if (used[a] || used[b] || used[c] || values[c] > values[first] * widest)
                    continue;
                used[a] = used[b] = used[c] = true;
                best = std::max(best, 1 + MostSets(values, used, matchPct));
                used[a] = used[b] = used[c] = false;
            }
    used[first] = false;
    return best;
}

int MostSets(std::vector<double> values, double matchPct)
{
    std::sort(values.begin(), values.end());
    std::vector<bool> used(values.size(), false);
    return MostSets(values, used, matchPct);
}

// Pools of 4 to 13 parts of 5 % capacitors sorted to 0.5 % and 1 %: the rule
// takes as many sets as the exhaustive search finds.
TEST(PartsToBuy, SortingTakesTheMostSetsAnyChoiceGives)
{
    for (const double matchPct : {0.5, 1.0}) {
        for (std::uint64_t pool = 0; pool < 300; ++pool) {
            analysis::RandomStream random(99, pool);
            std::vector<double> values;
            const auto size = 4 + static_cast<std::size_t>(pool % 10);
            for (std::size_t i = 0; i < size; ++i)
                values.push_back(1.0 + analysis::DrawDeviation(random, 5.0, Distribution::Uniform));
            std::vector<double> sorted = values;
            std::sort(sorted.begin(), sorted.end());
            ASSERT_EQ(MostSets(values, matchPct), analysis::SetsBySorting(sorted, matchPct))
                << "pool " << pool << " of " << size << " parts, M " << matchPct << " %";
        }
    }
}

struct BuyCase
{
    const char* what;
    int sets;
    double tolerancePct;
    double matchPct;
    Distribution distribution;
};

// One set (a section's resistors) and two or three (a network's capacitors),
// small enough for the exhaustive search in every pool.
constexpr BuyCase kCases[] = {
    {"a section's 1 % resistors to 0.5 %", 1, 1.0, 0.5, Distribution::Uniform},
    {"2 sets of 5 % capacitors to 1 %", 2, 5.0, 1.0, Distribution::Uniform},
    {"3 sets of 2 % parts to 0.5 %, normal", 3, 2.0, 0.5, Distribution::Normal},
};

// The count to buy: for every pool the fewest parts, drawn in order, that the
// exhaustive search gets the sets from; then the count 95 % of pools reach.
TEST(PartsToBuy, TheCountIsWhatTheBruteForceNeedsInNinetyFivePercentOfPools)
{
    for (const BuyCase& row : kCases) {
        SCOPED_TRACE(row.what);
        std::vector<int> fewest;
        for (int p = 0; p < analysis::kSortingPools; ++p) {
            analysis::RandomStream random(1, static_cast<std::uint64_t>(p));
            std::vector<double> values;
            while (true) {
                values.push_back(
                    1.0 + analysis::DrawDeviation(random, row.tolerancePct, row.distribution));
                if (std::ssize(values) >= 4 * row.sets &&
                    MostSets(values, row.matchPct) >= row.sets)
                    break;
            }
            fewest.push_back(static_cast<int>(values.size()));
        }
        std::sort(fewest.begin(), fewest.end());
        const int expected = fewest[static_cast<std::size_t>(0.95 * analysis::kSortingPools) - 1];
        EXPECT_EQ(std::optional(expected), analysis::PartsForSets(row.sets, row.tolerancePct,
                                                                  row.matchPct, row.distribution));
    }
}

// No tolerance: any four parts are a set. Identical parts (M = 0) cannot be
// sorted from parts that vary.
TEST(PartsToBuy, EdgesOfTheRule)
{
    EXPECT_EQ(std::optional(24), analysis::PartsForSets(6, 0.0, 0.5, Distribution::Uniform));
    EXPECT_EQ(std::nullopt, analysis::PartsForSets(1, 1.0, 0.0, Distribution::Uniform));
    // Uniform parts within +-1 % always lie within +-1 % of their middle.
    EXPECT_EQ(std::optional(8), analysis::PartsForSets(2, 1.0, 1.0, Distribution::Uniform));
}

} // namespace
