// SPDX-License-Identifier: GPL-3.0-or-later
// The random stream's transforms against the moments of their distributions
// (fixed seeds; bounds at five standard errors) and its keying.
#include "RandomStream.h"
#include "NumericCompare.h"

#include <cmath>

namespace {

using analysis::RandomStream;
using testing_support::AbsolutelyClose;

constexpr int kDraws = 200000;

TEST(RandomStream, SameKeysSameStreamOtherKeysOther)
{
    RandomStream a(5, 3);
    RandomStream b(5, 3);
    RandomStream otherStream(5, 4);
    RandomStream otherSeed(6, 3);
    int sameAsOtherStream = 0;
    int sameAsOtherSeed = 0;
    for (int i = 0; i < 100; ++i) {
        const std::uint64_t x = a.NextBits();
        EXPECT_EQ(x, b.NextBits());
        sameAsOtherStream += x == otherStream.NextBits();
        sameAsOtherSeed += x == otherSeed.NextBits();
    }
    EXPECT_EQ(sameAsOtherStream, 0);
    EXPECT_EQ(sameAsOtherSeed, 0);
}

// Uniform on [-1, 1): mean 0, variance 1/3, and never outside.
TEST(RandomStream, SymmetricHasTheMomentsOfUniform)
{
    RandomStream random(1, 0);
    double sum = 0.0;
    double sumSquares = 0.0;
    for (int i = 0; i < kDraws; ++i) {
        const double x = random.Symmetric();
        ASSERT_GE(x, -1.0);
        ASSERT_LT(x, 1.0);
        sum += x;
        sumSquares += x * x;
    }
    const double mean = sum / kDraws;
    // Standard errors: sqrt(1/3 / n) for the mean, sqrt(4/45 / n) for the
    // second moment (its variance is E x^4 - (E x^2)^2 = 1/5 - 1/9).
    EXPECT_TRUE(AbsolutelyClose(0.0, mean, 5.0 * std::sqrt(1.0 / 3.0 / kDraws)));
    EXPECT_TRUE(
        AbsolutelyClose(1.0 / 3.0, sumSquares / kDraws, 5.0 * std::sqrt(4.0 / 45.0 / kDraws)));
}

// Standard normal: mean 0, variance 1, and 68.27 % within one sigma.
TEST(RandomStream, StandardNormalHasTheMomentsOfTheNormal)
{
    RandomStream random(2, 0);
    double sum = 0.0;
    double sumSquares = 0.0;
    int withinOne = 0;
    for (int i = 0; i < kDraws; ++i) {
        const double x = random.StandardNormal();
        sum += x;
        sumSquares += x * x;
        withinOne += std::fabs(x) < 1.0;
    }
    // Standard errors: 1/sqrt(n), sqrt(2/n) (E x^4 = 3), sqrt(p(1-p)/n).
    const double p = std::erf(1.0 / std::sqrt(2.0));
    EXPECT_TRUE(AbsolutelyClose(0.0, sum / kDraws, 5.0 / std::sqrt(kDraws)));
    EXPECT_TRUE(AbsolutelyClose(1.0, sumSquares / kDraws, 5.0 * std::sqrt(2.0 / kDraws)));
    EXPECT_TRUE(AbsolutelyClose(p, static_cast<double>(withinOne) / kDraws,
                                5.0 * std::sqrt(p * (1.0 - p) / kDraws)));
}

} // namespace
