// SPDX-License-Identifier: GPL-3.0-or-later
// The section count for a target: the elliptic relation against the product
// formula over the exact section frequencies (Boost.Math at 50 digits), and the
// fewest sections against a table the test builds from the calculator's own
// section frequencies; the quick tolerance estimate against its limits.
#include "SectionCount.h"

#include "NumericCompare.h"
#include "QuadratureNetwork.h"

#include <boost/math/special_functions/ellint_1.hpp>
#include <boost/math/special_functions/jacobi_elliptic.hpp>
#include <boost/multiprecision/cpp_bin_float.hpp>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace {

using testing_support::AbsolutelyClose;
using testing_support::Digits17;
using Big = boost::multiprecision::cpp_bin_float_50;

struct Band
{
    double low;
    double high;
};

// The minimum rejection of the N-section design at 50 digits: the section
// frequencies F_j = low / dn((2j - 1) K(k') / (2N), k'), k = low / high, and
// the product formula at the upper band edge, where the design's ripple
// touches its minimum.
double ReferenceDesignDb(Band band, int n)
{
    const Big low = band.low;
    const Big high = band.high;
    const Big kPrime = sqrt(1 - (low / high) * (low / high));
    const Big quarter = boost::math::ellint_1(kPrime);
    Big db = 0;
    for (int j = 1; j <= n; ++j) {
        const Big F = low / boost::math::jacobi_dn(kPrime, (2 * j - 1) * quarter / (2 * n));
        db += 20 * log10((high + F) / (high - F));
    }
    return static_cast<double>(db);
}

// Bands from a narrow 1.1:1 to 10^8:1.
const Band kBands[] = {{300.0, 3000.0}, {1.0, 20.0},     {1.0e6, 1.1e6},
                       {1.0, 1.0e4},    {20.0, 20000.0}, {1.0, 1.0e8}};

// Tolerance: 8 epsilon relative for ln q carried through N ln q, plus 4e-15 dB
// absolute for the rounding of the theta series' logarithms, which is all that
// is left when A is far below 1 dB.
TEST(SectionCount, DesignRejectionMatchesTheProductFormulaAt50Digits)
{
    for (const Band& band : kBands) {
        for (int n : {1, 2, 3, 5, 8, 13, 21, 50, 200}) {
            const double expected = ReferenceDesignDb(band, n);
            EXPECT_TRUE(AbsolutelyClose(expected,
                                        analysis::DesignRejectionDb(band.low, band.high, n),
                                        4e-15 + 8 * testing_support::kEps * expected))
                << band.low << " .. " << band.high << " Hz, N = " << n;
        }
    }
}

// The product formula over the calculator's own section frequencies, summed in
// logarithms so that N = 200 over a narrow band (7,700 dB) stays finite.
double CalculatorProductDb(Band band, int n)
{
    std::vector<double> freqs(static_cast<std::size_t>(n));
    std::vector<double> resistances(static_cast<std::size_t>(n));
    CQuadratureNetwork network;
    network.Calculate(n, band.low, band.high, 22.0, freqs.data(), resistances.data());
    long double db = 0.0L;
    for (double F : freqs)
        db += 20.0L * std::log10((band.high + static_cast<long double>(F)) / (band.high - F));
    return static_cast<double>(db);
}

struct TargetRow
{
    Band band;
    double targetDb;
    const char* note;
};

const TargetRow kTargetRows[] = {
    {{1.0e6, 1.1e6}, 10.0, "narrow band, below one section"},
    {{1.0e6, 1.1e6}, 60.0, "narrow band"},
    {{1.0e6, 1.1e6}, 100.0, "narrow band"},
    {{1.0e6, 1.1e6}, 300.0, "narrow band"},
    {{1.0e6, 1.1e6}, 2000.0, "narrow band"},
    {{1.0e6, 1.1e6}, 7000.0, "narrow band, near the limit"},
    {{1.0e6, 1.1e6}, 8000.0, "narrow band, beyond 200 sections"},
    {{1.0, 1.0e4}, 0.1, "wide band, below one section"},
    {{1.0, 1.0e4}, 1.0, "wide band"},
    {{1.0, 1.0e4}, 10.0, "wide band"},
    {{1.0, 1.0e4}, 40.0, "wide band"},
    {{1.0, 1.0e4}, 60.0, "wide band"},
    {{1.0, 1.0e4}, 100.0, "wide band"},
    {{1.0, 1.0e4}, 500.0, "wide band"},
    {{1.0, 1.0e4}, 1000.0, "wide band, beyond 200 sections"},
    {{300.0, 3000.0}, 40.0, "telephone band"},
    {{300.0, 3000.0}, 60.0, "telephone band"},
    {{20.0, 20000.0}, 40.0, "audio band"},
};

// Expected: the first N whose product formula over the calculator's section
// frequencies reaches the target (so N - 1 falls short), nullopt when none up
// to 200 does. Each target lies at least 1e-3 dB from the counts around it, far
// beyond the calculator's placement error (1e-5 dB at 1 Hz .. 10 kHz).
TEST(SectionCount, FewestSectionsAgreesWithTheCalculatorsProductFormula)
{
    constexpr double kMargin = 1e-3;
    for (const TargetRow& row : kTargetRows) {
        SCOPED_TRACE(::testing::Message() << row.band.low << " .. " << row.band.high << " Hz, "
                                          << row.targetDb << " dB: " << row.note);
        std::optional<int> expected;
        for (int n = 1; n <= analysis::kMaxReportedSections && !expected; ++n) {
            const double db = CalculatorProductDb(row.band, n);
            ASSERT_GT(std::fabs(db - row.targetDb), kMargin) << "target too close to N = " << n;
            if (db >= row.targetDb)
                expected = n;
        }
        EXPECT_EQ(expected, analysis::FewestSections(row.band.low, row.band.high, row.targetDb));
    }
}

// A hair below the N-section figure N suffices, a hair above it N + 1 is
// needed; the figure itself from Boost at 50 digits.
TEST(SectionCount, FewestSectionsSwitchesExactlyAtTheDesignFigure)
{
    for (const Band& band : {Band{300.0, 3000.0}, Band{1.0e6, 1.1e6}, Band{1.0, 20.0}}) {
        for (int n : {1, 4, 17, 60}) {
            const double db = ReferenceDesignDb(band, n);
            const double hair = 1e-9 * db;
            SCOPED_TRACE(::testing::Message() << band.low << " .. " << band.high << " Hz, N = " << n
                                              << ", " << Digits17(db) << " dB");
            EXPECT_EQ(n, analysis::FewestSections(band.low, band.high, db - hair));
            EXPECT_EQ(n + 1, analysis::FewestSections(band.low, band.high, db + hair));
        }
    }
}

TEST(SectionCount, FewestSectionsAtTheEnds)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // 300 .. 3000 Hz: 3 sections give 28.86 dB, 4 give 40.49 dB.
    EXPECT_EQ(std::optional<int>(4), analysis::FewestSections(300.0, 3000.0, 40.0));
    EXPECT_EQ(std::nullopt, analysis::FewestSections(300.0, 3000.0, 40.0, 3));
    EXPECT_EQ(std::optional<int>(1), analysis::FewestSections(300.0, 3000.0, 0.0));
    EXPECT_EQ(std::optional<int>(1), analysis::FewestSections(300.0, 3000.0, -inf));
    EXPECT_EQ(std::nullopt, analysis::FewestSections(300.0, 3000.0, inf));
    EXPECT_EQ(std::nullopt, analysis::FewestSections(300.0, 3000.0, nan));
    EXPECT_EQ(std::nullopt, analysis::FewestSections(0.0, 3000.0, 40.0));
    EXPECT_EQ(std::nullopt, analysis::FewestSections(3000.0, 300.0, 40.0));
    EXPECT_EQ(std::nullopt, analysis::FewestSections(300.0, 3000.0, 40.0, 0));
}

TEST(SectionCount, DesignRejectionOutsideTheWorkingRange)
{
    EXPECT_EQ(0.0, analysis::DesignRejectionDb(300.0, 3000.0, 0));
    EXPECT_EQ(std::numeric_limits<double>::infinity(),
              analysis::DesignRejectionDb(1000.0, 1000.0, 3));
    EXPECT_TRUE(std::isnan(analysis::DesignRejectionDb(-1.0, 3000.0, 3)));
    EXPECT_TRUE(std::isnan(analysis::DesignRejectionDb(3000.0, 300.0, 3)));
}

// With no tolerance the estimate is the design; with an ideal design it is the
// floor the deviations leave, -20 log10(sigma / 4), sigma = t / sqrt(3)
// (uniform) or t / 3 (normal); resistor and capacitor deviations add in
// squares, so 1 % on both is sqrt(2) % on one.
TEST(SectionCount, QuickToleranceEstimateLimits)
{
    using analysis::Distribution;
    const double inf = std::numeric_limits<double>::infinity();
    for (double designDb : {0.0, 40.0, 133.5})
        EXPECT_EQ(designDb,
                  analysis::QuickToleranceEstimateDb(designDb, 0.0, 0.0, Distribution::Uniform));

    const double uniformFloor = -20.0 * std::log10(0.01 / std::sqrt(3.0) / 4.0);
    const double normalFloor = -20.0 * std::log10(0.01 / 3.0 / 4.0);
    EXPECT_TRUE(AbsolutelyClose(
        uniformFloor, analysis::QuickToleranceEstimateDb(inf, 1.0, 0.0, Distribution::Uniform),
        1e-12));
    EXPECT_TRUE(AbsolutelyClose(
        normalFloor, analysis::QuickToleranceEstimateDb(inf, 0.0, 1.0, Distribution::Normal),
        1e-12));
    EXPECT_TRUE(AbsolutelyClose(
        analysis::QuickToleranceEstimateDb(60.0, std::sqrt(2.0), 0.0, Distribution::Normal),
        analysis::QuickToleranceEstimateDb(60.0, 1.0, 1.0, Distribution::Normal), 1e-12));

    // Tolerances only take rejection away, and more of them take more.
    double previous = 80.0;
    for (double pct : {0.01, 0.1, 1.0, 5.0}) {
        const double db = analysis::QuickToleranceEstimateDb(80.0, pct, pct, Distribution::Uniform);
        EXPECT_LT(db, previous) << pct << " %";
        previous = db;
    }
}

} // namespace
