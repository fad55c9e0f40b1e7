// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed-memory quantiles against a brute-force sort of the same values.
#include "QuantileHistogram.h"
#include "NumericCompare.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

using analysis::QuantileHistogram;
using testing_support::AbsolutelyClose;
using testing_support::BitEqual;

// Checks the histogram's quantiles against answers known another way: a sorted copy of repeatable
// samples, a second histogram filled in one piece, or the ends of the range. All the tests share
// one range and bin width, so the expected errors can be stated in bins.
constexpr double kLowest = -200.0;
constexpr double kHighest = 1000.0;
constexpr double kBin = 0.001;
constexpr int kPageBits = 10;

// A spread like a tolerance study's: a skewed bulk near 40 dB, a tail to 25.
std::vector<double> SampleValues(std::size_t count)
{
    std::mt19937_64 bits(99);
    std::vector<double> values;
    for (std::size_t i = 0; i < count; ++i) {
        // The top 53 bits scaled by 2^-53 give an exact double in [0, 1), so the samples run from
        // 25 to 48, well inside the histogram's range.
        const double u = static_cast<double>(bits() >> 11) * 0x1.0p-53;
        const double v = static_cast<double>(bits() >> 11) * 0x1.0p-53;
        values.push_back(25.0 + 20.0 * std::sqrt(u) + 3.0 * v);
    }
    return values;
}

// Nearest rank: the ceil(q n)-th smallest value.
double NearestRank(std::vector<double> values, double q)
{
    std::sort(values.begin(), values.end());
    // The floor of 1 covers q = 0, where ceil gives 0 and rank - 1 would wrap. With 20000 values,
    // q = 0.5 reads index 9999. The vector must not be empty.
    const auto rank = std::max<std::size_t>(
        1, static_cast<std::size_t>(std::ceil(q * static_cast<double>(values.size()))));
    return values[rank - 1];
}

const double kQuantiles[] = {0.0, 0.01, 0.1, 0.5, 0.9, 0.99, 1.0};

// Expected: the brute-force order statistic; the histogram reports its bin's
// centre, so within half a bin (and a rounding of the bin edge).
TEST(QuantileHistogram, QuantilesLieWithinHalfABinOfTheSortedValues)
{
    const std::vector<double> values = SampleValues(20000);
    QuantileHistogram histogram(kLowest, kHighest, kBin, kPageBits);
    for (double v : values)
        histogram.Add(v);
    EXPECT_EQ(histogram.Count(), 20000);
    for (double q : kQuantiles)
        EXPECT_TRUE(
            AbsolutelyClose(NearestRank(values, q), histogram.Quantile(q), kBin / 2 + 1e-12))
            << "q = " << q;
}

TEST(QuantileHistogram, MergedPartsEqualTheWhole)
{
    const std::vector<double> values = SampleValues(5000);
    QuantileHistogram whole(kLowest, kHighest, kBin, kPageBits);
    QuantileHistogram first(kLowest, kHighest, kBin, kPageBits);
    QuantileHistogram second(kLowest, kHighest, kBin, kPageBits);
    for (std::size_t i = 0; i < values.size(); ++i) {
        whole.Add(values[i]);
        (i % 3 == 0 ? first : second).Add(values[i]);
    }
    // The parts are uneven, 1667 values in first and 3333 in second, so a merge that lost either
    // one would change the count.
    second.Merge(first);
    EXPECT_EQ(second.Count(), whole.Count());
    for (double q : kQuantiles)
        EXPECT_TRUE(BitEqual(whole.Quantile(q), second.Quantile(q))) << "q = " << q;
}

TEST(QuantileHistogram, OutsideValuesCountAtTheNearerEnd)
{
    QuantileHistogram histogram(kLowest, kHighest, kBin, kPageBits);
    histogram.Add(-1e300);
    histogram.Add(std::numeric_limits<double>::quiet_NaN());
    histogram.Add(std::numeric_limits<double>::infinity());
    histogram.Add(2000.0);
    // Of four values the median is the second smallest. It falls in the lowest bin only if NaN was
    // counted there beside -1e300; were NaN dropped, the median of three would sit at the top end.
    EXPECT_TRUE(AbsolutelyClose(kLowest + kBin / 2, histogram.Quantile(0.5), 1e-9));
    EXPECT_TRUE(AbsolutelyClose(kHighest - kBin / 2, histogram.Quantile(1.0), 1e-9));
}

TEST(QuantileHistogram, EmptyHasNoQuantiles)
{
    const QuantileHistogram histogram(kLowest, kHighest, kBin, kPageBits);
    EXPECT_TRUE(std::isnan(histogram.Quantile(0.5)));
}

} // namespace
