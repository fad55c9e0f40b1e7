// SPDX-License-Identifier: GPL-3.0-or-later
// Properties of CQuadratureNetwork::Calculate that follow from the
// elliptic-function placement, its out-of-domain behaviour, and a published
// table of quadrature-network rejection.
#include "DesignLimits.h"
#include "HighPrecisionReference.h"
#include "NumericCompare.h"
#include "QuadratureNetwork.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace {

using testing_support::AbsolutelyClose;
using testing_support::kEps;
using testing_support::RelativelyClose;

constexpr int kMaxSections = static_cast<int>(design_limits::kMaxSections);

struct Design
{
    std::vector<double> freqs;
    std::vector<double> resistances;
    double suppression = 0.0;
};

Design RunDesign(int nSections, double low, double high, double capacitanceNf)
{
    CQuadratureNetwork network;
    Design design;
    const auto size = static_cast<std::size_t>(nSections > 0 ? nSections : 0);
    design.freqs.assign(size, -1.0);
    design.resistances.assign(size, -1.0);
    design.suppression = network.Calculate(nSections, low, high, capacitanceNf, design.freqs.data(),
                                           design.resistances.data());
    return design;
}

// Geometric symmetry tolerance for a band ratio: about 1e-13 up to a ratio of
// 10, 2e-10 up to 1000 and 1e-8 at 10^4, from the 1e-11 stopping rule of the
// AGM and dn near a modulus of 1.
double SymmetryTolerance(double ratio)
{
    if (ratio <= 10.0)
        return 1e-13;
    if (ratio <= 1000.0)
        return 2e-10;
    return 1e-8;
}

TEST(NetworkCalculator, DefaultsOfTheWindow)
{
    const Design d = RunDesign(4, 300.0, 3000.0, 22.0);
    for (double f : d.freqs) {
        EXPECT_GT(f, 300.0);
        EXPECT_LT(f, 3000.0);
    }
    EXPECT_TRUE(RelativelyClose(900000.0, d.freqs[0] * d.freqs[3], 1e-13));
    EXPECT_TRUE(RelativelyClose(900000.0, d.freqs[1] * d.freqs[2], 1e-13));
    EXPECT_GE(d.suppression, 40.0);
    EXPECT_LE(d.suppression, 41.0);
}

struct Band
{
    double low;
    double high;
};

class NetworkProperties : public ::testing::TestWithParam<Band>
{};

// For every N the sections ascend strictly inside the band, pair up
// geometrically about sqrt(low * high), and R = 1 / (2 pi F C) falls as F rises.
TEST_P(NetworkProperties, SectionsAscendSymmetricallyInsideTheBand)
{
    const Band band = GetParam();
    const double ratio = band.high / band.low;
    const double capacitanceNf = 22.0;
    for (int n = 1; n <= kMaxSections; ++n) {
        SCOPED_TRACE(::testing::Message() << "N = " << n);
        const Design d = RunDesign(n, band.low, band.high, capacitanceNf);
        for (int j = 0; j < n; ++j) {
            const auto i = static_cast<std::size_t>(j);
            const auto mirror = static_cast<std::size_t>(n - 1 - j);
            EXPECT_GT(d.freqs[i], j == 0 ? band.low : d.freqs[i - 1]) << "j = " << j + 1;
            EXPECT_LT(d.freqs[i], band.high) << "j = " << j + 1;
            if (j > 0) {
                EXPECT_LT(d.resistances[i], d.resistances[i - 1]) << "j = " << j + 1;
            }
            EXPECT_TRUE(RelativelyClose(band.low * band.high, d.freqs[i] * d.freqs[mirror],
                                        SymmetryTolerance(ratio)))
                << "j = " << j + 1;
            const double r =
                1.0 / (2.0 * std::numbers::pi * d.freqs[i] * capacitanceNf * 1e-9) / 1000.0;
            EXPECT_TRUE(RelativelyClose(r, d.resistances[i], 8 * kEps)) << "j = " << j + 1;
        }
    }
}

// One section sits at the geometric mean of the band.
TEST_P(NetworkProperties, SingleSectionAtGeometricMean)
{
    const Band band = GetParam();
    const double ratio = band.high / band.low;
    const Design d = RunDesign(1, band.low, band.high, 22.0);
    EXPECT_TRUE(RelativelyClose(std::sqrt(band.low * band.high), d.freqs[0],
                                ratio <= 1000.0 ? 1e-10 : SymmetryTolerance(ratio)));
}

INSTANTIATE_TEST_SUITE_P(BandRatios, NetworkProperties,
                         ::testing::Values(Band{300.0, 3000.0}, Band{1000.0, 1100.0},
                                           Band{50.0, 5000.0}, Band{10.0, 10000.0},
                                           Band{1.0, 10000.0}),
                         [](const ::testing::TestParamInfo<Band>& paramInfo) {
                             return "Ratio" +
                                    std::to_string(static_cast<long>(paramInfo.param.high /
                                                                     paramInfo.param.low * 10)) +
                                    "Tenths";
                         });

// To rounding: a few units in the last place carried through K' and dn.
TEST(NetworkCalculator, SingleSectionOfDefaultBandAtGeometricMeanToRounding)
{
    const Design d = RunDesign(1, 300.0, 3000.0, 22.0);
    EXPECT_TRUE(RelativelyClose(std::sqrt(900000.0), d.freqs[0], 16 * kEps));
}

TEST(NetworkCalculator, SuppressionGrowsWithEverySection)
{
    double previous = 0.0;
    for (int n = 1; n <= kMaxSections; ++n) {
        const double suppression = RunDesign(n, 300.0, 3000.0, 22.0).suppression;
        EXPECT_GT(suppression, previous) << "N = " << n;
        previous = suppression;
    }
}

// Reference: a filter-design handbook's table of the rejection of quadrature
// networks of order n over a 20:1 band: 33.11, 52.67, 72.24, 91.81, 111.37 dB.
TEST(NetworkCalculator, AgreesWithPublishedRejectionTable)
{
    const struct
    {
        int order;
        double rejectionDb;
    } table[] = {{4, 33.11}, {6, 52.67}, {8, 72.24}, {10, 91.81}, {12, 111.37}};
    for (const auto& row : table)
        EXPECT_NEAR(row.rejectionDb, RunDesign(row.order, 1.0, 20.0, 1.0).suppression, 0.01)
            << "n = " << row.order;
}

TEST(NetworkCalculator, NoSectionsWritesNothingAndGivesZeroDecibels)
{
    CQuadratureNetwork network;
    double freq = -7.0;
    double resistance = -7.0;
    for (int n : {0, -1}) {
        EXPECT_EQ(0.0, network.Calculate(n, 300.0, 3000.0, 22.0, &freq, &resistance));
        EXPECT_EQ(-7.0, freq);
        EXPECT_EQ(-7.0, resistance);
    }
}

TEST(NetworkCalculator, EqualBandEdgesGiveInfiniteSuppression)
{
    const Design d = RunDesign(5, 1000.0, 1000.0, 22.0);
    EXPECT_EQ(std::numeric_limits<double>::infinity(), d.suppression);
    for (double f : d.freqs)
        EXPECT_EQ(1000.0, f);
}

// Designs whose running products leave the range of normal doubles; their
// suppression used to be infinite, NaN or, with a subnormal product, off by
// 0.65 dB. Two references, both Boost.Math at 100 digits: the figure formed
// from the returned sections (products in high precision) isolates how the
// suppression is formed, to 16 eps (measured 0.6 eps); the figure of the
// sections placed in high precision, independent of the calculator, to a
// tolerance in dB of about ten times what each band's placement accuracy
// (given per row) leaves: measured 1.3e-5, 3e-10, 3e-14, 2.4e-4 and 4.6e-5 dB.
TEST(NetworkCalculator, SuppressionOfDesignsBeyondTheProductRange)
{
    const struct
    {
        double low;
        double high;
        double toleranceDb;
        const char* what;
    } table[] = {
        {300.0, 3e6, 1e-4, "both products overflow; F within 7e-9"},
        {1e6, 5e6, 3e-9, "sum product overflows; F within 2e-14"},
        {1.0, 1e9, 1e-12, "wide band, both products overflow; F within 1e-15"},
        {1.0, 1.0000014, 3e-3, "difference product subnormal; F - fLow within 6e-7"},
        {1.0, 1.000001, 5e-4, "difference product underflows to 0; F - fLow within 3e-7"},
    };
    constexpr int n = 50;
    for (const auto& row : table) {
        SCOPED_TRACE(::testing::Message() << row.low << " to " << row.high << " Hz: " << row.what);
        const Design d = RunDesign(n, row.low, row.high, 22.0);
        EXPECT_TRUE(RelativelyClose(high_precision::Suppression(d.freqs, row.high), d.suppression,
                                    16 * kEps));
        EXPECT_TRUE(AbsolutelyClose(high_precision::Suppression(n, row.low, row.high),
                                    d.suppression, row.toleranceDb));
    }
}

// A very narrow band drives the difference product toward 0 while the sum
// product stays finite: their quotient exceeds the double range, yet the
// suppression, formed in extended precision, is finite.
TEST(NetworkCalculator, SuppressionBeyondDoubleRangeStaysFinite)
{
    const double largestDoubleDb = 20.0 * std::log10(std::numeric_limits<double>::max());
    const Design d = RunDesign(50, 1e5, 1e5 * (1.0 + 1e-10), 22.0);
    EXPECT_TRUE(std::isfinite(d.suppression));
    EXPECT_GT(d.suppression, largestDoubleDb);
}

TEST(NetworkCalculator, ReversedBandGivesNanEverywhere)
{
    const Design d = RunDesign(4, 3000.0, 300.0, 22.0);
    EXPECT_TRUE(std::isnan(d.suppression));
    for (std::size_t i = 0; i < d.freqs.size(); ++i) {
        EXPECT_TRUE(std::isnan(d.freqs[i]));
        EXPECT_TRUE(std::isnan(d.resistances[i]));
    }
}

TEST(NetworkCalculator, NegativeLowerFrequencyGivesNegativeResults)
{
    const Design d = RunDesign(3, -300.0, 3000.0, 22.0);
    EXPECT_LT(d.suppression, 0.0);
    for (std::size_t i = 0; i < d.freqs.size(); ++i) {
        EXPECT_LT(d.freqs[i], 0.0);
        EXPECT_LT(d.resistances[i], 0.0);
    }
}

TEST(NetworkCalculator, CapacitanceSetsResistanceOnly)
{
    const Design d = RunDesign(3, 300.0, 3000.0, 0.0);
    for (double r : d.resistances)
        EXPECT_EQ(std::numeric_limits<double>::infinity(), r);
    const Design negative = RunDesign(3, 300.0, 3000.0, -22.0);
    for (double r : negative.resistances)
        EXPECT_LT(r, 0.0);
}

} // namespace
