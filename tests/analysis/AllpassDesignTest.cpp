// SPDX-License-Identifier: GPL-3.0-or-later
// The all-pass design: sc against Boost.Math at 50 digits, the poles against
// the published check values and the 50-digit evaluation, and the chains.
#include "AllpassDesign.h"
#include "JacobiSc.h"

#include "EllipticReference.h"
#include "NumericCompare.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

using testing_support::AbsolutelyClose;
using testing_support::kEps;
using testing_support::RelativelyClose;

struct ScRow
{
    double kc;
    double toleranceEps;
    const char* band;
};

// Tolerance: the accuracy JacobiSc.cpp states, which grows with the number of
// AGM steps (measured worst: 2.3, 3.0, 6.0, 6.1, 10.1 and 15.4 epsilon).
const ScRow kScRows[] = {
    {1.0 / 1.1, 4.0, "1.1:1"}, {0.5, 4.0, "2:1"},      {0.1, 8.0, "10:1"},
    {1e-3, 8.0, "1000:1"},     {1e-5, 13.0, "10^5:1"}, {1e-8, 20.0, "10^8:1"},
};

// Every t = (2n - 1) / (2M) of the design grid as a double, both halves of the
// quarter period (the upper one by reflection). The reference takes the
// double t itself: near the pole sc magnifies any change of t M-fold.
TEST(JacobiSc, MatchesBoostAt50DigitsOnTheDesignGrid)
{
    for (const ScRow& row : kScRows) {
        for (int m : {1, 2, 3, 4, 5, 7, 12, 20, 33, 60}) {
            for (int n = 1; n <= m; ++n) {
                const double t = static_cast<double>(2 * n - 1) / (2.0 * m);
                const double expected = testing_support::ReferenceScAtQuarterFraction(t, row.kc);
                EXPECT_TRUE(RelativelyClose(expected,
                                            analysis::JacobiScAtQuarterFraction(t, row.kc),
                                            row.toleranceEps * kEps))
                    << row.band << ", M = " << m << ", n = " << n;
            }
        }
    }
}

// Closed forms: sc(0) = 0, sc(K / 2) = 1 / sqrt(kc), the pole at K, and for
// kc = 1 (k = 0) sc = tan.
TEST(JacobiSc, SpecialValuesAndDomain)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(0.0, analysis::JacobiScAtQuarterFraction(0.0, 0.1));
    EXPECT_TRUE(
        RelativelyClose(1.0 / std::sqrt(0.1), analysis::JacobiScAtQuarterFraction(0.5, 0.1), kEps));
    EXPECT_EQ(std::numeric_limits<double>::infinity(),
              analysis::JacobiScAtQuarterFraction(1.0, 0.1));
    for (double t : {0.1, 0.3, 0.7, 0.9})
        EXPECT_TRUE(RelativelyClose(std::tan(t * std::numbers::pi / 2),
                                    analysis::JacobiScAtQuarterFraction(t, 1.0), 4 * kEps))
            << "t = " << t;
    for (double t : {-0.1, 1.1, nan})
        EXPECT_TRUE(std::isnan(analysis::JacobiScAtQuarterFraction(t, 0.1))) << "t = " << t;
    for (double kc : {0.0, -0.5, 1.5, nan})
        EXPECT_TRUE(std::isnan(analysis::JacobiScAtQuarterFraction(0.3, kc))) << "kc = " << kc;
}

struct PublishedPoles
{
    double low;
    double high;
    std::vector<double> poleHz; // as published, to 4 significant digits
};

// The 300-3000 Hz, four-section network: 143.6, 566.4, 1589, 6266 Hz (the
// pole list printed for it), each within half a unit of its last digit.
TEST(AllpassDesign, PolesMatchThePublishedFourSectionTable)
{
    const PublishedPoles row{300.0, 3000.0, {143.6, 566.4, 1589.0, 6266.0}};
    const std::vector<double> poles = analysis::AllpassPoleHz(4, row.low, row.high);
    ASSERT_EQ(poles.size(), row.poleHz.size());
    for (std::size_t n = 0; n < poles.size(); ++n) {
        const double halfUnit = row.poleHz[n] < 1000.0 ? 0.05 : 0.5;
        EXPECT_TRUE(AbsolutelyClose(row.poleHz[n], poles[n], halfUnit)) << "section " << n + 1;
    }
}

// The check value quoted for 15 Hz .. 15 kHz with twelve sections: the first
// section's time constant is 0.0301 s, to three digits. R_1 C is that time
// constant for any capacitor.
TEST(AllpassDesign, FirstTimeConstantMatchesTheWideAudioCheckValue)
{
    const analysis::AllpassDesign design = analysis::MakeAllpassDesign(12, 15.0, 15000.0, 100.0);
    ASSERT_EQ(design.poleHz.size(), 12u);
    const double tau = 1.0 / (2.0 * std::numbers::pi * design.poleHz[0]);
    EXPECT_TRUE(AbsolutelyClose(0.0301, tau, 0.00005));
    EXPECT_TRUE(RelativelyClose(tau, design.resistanceOhm[0] * design.capacitanceFarad, 4 * kEps));
}

struct BandRow
{
    double low;
    double high;
    double toleranceEps;
};

// Tolerance: sc's error for kc = low / high, plus its sensitivity to the
// rounding of u_n (up to K(k') roundings, 21 at 10^8:1); measured worst 2.5,
// 5.1, 5.9, 6.3, 8.5 and 26 epsilon.
const BandRow kBands[] = {
    {1.0e6, 1.1e6, 4.0},  {300.0, 3000.0, 8.0}, {15.0, 15000.0, 8.0},
    {20.0, 20000.0, 8.0}, {1.0, 1.0e6, 12.0},   {1.0, 1.0e8, 32.0},
};

// Every pole of designs from 1 to 50 sections against lowHz sc(u_n, k') at 50
// digits, the upper half included (it comes from the partner pole's sc).
TEST(AllpassDesign, PolesMatchThe50DigitEvaluation)
{
    for (const BandRow& band : kBands) {
        for (int m : {1, 2, 3, 4, 7, 12, 20, 50}) {
            const std::vector<double> expected =
                testing_support::ReferencePoleHz(band.low, band.high, m);
            const std::vector<double> actual = analysis::AllpassPoleHz(m, band.low, band.high);
            ASSERT_EQ(expected.size(), actual.size());
            for (std::size_t n = 0; n < actual.size(); ++n)
                EXPECT_TRUE(RelativelyClose(expected[n], actual[n], band.toleranceEps * kEps))
                    << band.low << " .. " << band.high << " Hz, M = " << m << ", n = " << n + 1;
        }
    }
}

// Odd sections in chain A, even in chain B; the lowest pole leads chain A, so
// A lags B.
TEST(AllpassDesign, OddSectionsFormChainA)
{
    using analysis::Chain;
    const Chain expected[] = {Chain::A, Chain::B, Chain::A, Chain::B, Chain::A};
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(expected[n - 1], analysis::ChainOfSection(n)) << "section " << n;
    EXPECT_EQ('A', analysis::ChainLetter(Chain::A));
    EXPECT_EQ('B', analysis::ChainLetter(Chain::B));
}

TEST(AllpassDesign, EdgesOfTheDomain)
{
    EXPECT_TRUE(analysis::AllpassPoleHz(0, 300.0, 3000.0).empty());
    for (const auto& band : {std::pair{3000.0, 300.0}, std::pair{0.0, 300.0},
                             std::pair{300.0, std::numeric_limits<double>::infinity()}})
        for (double p : analysis::AllpassPoleHz(3, band.first, band.second))
            EXPECT_TRUE(std::isnan(p)) << band.first << " .. " << band.second;
    // A band of one frequency: k' = 0, sc = tan.
    const std::vector<double> single = analysis::AllpassPoleHz(2, 1000.0, 1000.0);
    EXPECT_TRUE(RelativelyClose(1000.0 * std::tan(std::numbers::pi / 8), single[0], 4 * kEps));
    EXPECT_TRUE(RelativelyClose(1000.0 * std::tan(3 * std::numbers::pi / 8), single[1], 4 * kEps));
}

} // namespace
