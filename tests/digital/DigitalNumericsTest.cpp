// SPDX-License-Identifier: GPL-3.0-or-later
// The digital pair's numerics against independent sources: the poles against
// Boost.Math at 50 digits on the prewarped band, the symmetric band's
// pairing from the identity Omega_low Omega_high = 1, the response against
// the stages' transfer functions in complex long double, the minimum against
// a dense scan, the fewest sections and bits against direct evaluation.
#include "DigitalResponse.h"
#include "EllipticReference.h"
#include "NumericCompare.h"
#include "PairReference.h"
#include "SectionCount.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Section n's entry (n = 1..M).
double OfSection(const std::vector<double>& values, int n)
{
    return values[static_cast<std::size_t>(n - 1)];
}

using testing_support::AbsolutelyClose;
using testing_support::BitEqual;
using testing_support::RelativelyClose;

struct Band
{
    double sampleHz;
    double lowHz;
    double highHz;
    int sections;
};

// Ordinary, wide, high-rate and near-Nyquist bands; none symmetric.
const Band kBands[] = {
    {48000.0, 300.0, 3000.0, 5},   {48000.0, 20.0, 20000.0, 17}, {10e6, 20.0, 4.9e6, 30},
    {44100.0, 1000.0, 21000.0, 8}, {8000.0, 100.0, 3800.0, 1},   {192000.0, 500.0, 1000.0, 3},
};

TEST(DigitalDesign, PolesAreTheEllipticPolesOfThePrewarpedBand)
{
    // Reference: Boost.Math at 50 digits, low sc(u_n, k') at the prewarped
    // edges tan(pi f / fs) (computed in double, the same inputs), and
    // a_n = (1 - p_n) / (1 + p_n) formed at 50 digits.
    for (const Band& band : kBands) {
        const analysis::DigitalDesign design =
            analysis::MakeDigitalDesign(band.sections, band.sampleHz, band.lowHz, band.highHz);
        const double low = std::tan(std::numbers::pi * (band.lowHz / band.sampleHz));
        const double high = std::tan(std::numbers::pi * (band.highHz / band.sampleHz));
        EXPECT_TRUE(BitEqual(low, design.omegaLow));
        EXPECT_TRUE(BitEqual(high, design.omegaHigh));
        EXPECT_FALSE(design.symmetric);
        const std::vector<double> reference =
            testing_support::ReferencePoleHz(low, high, band.sections);
        ASSERT_EQ(design.pole.size(), reference.size());
        for (std::size_t n = 0; n < reference.size(); ++n) {
            SCOPED_TRACE(testing::Message()
                         << "fs " << band.sampleHz << " M " << band.sections << " n " << n + 1);
            EXPECT_TRUE(RelativelyClose(reference[n], design.pole[n], 64 * testing_support::kEps));
            const double a = testing_support::ReferenceAllpassCoefficient(reference[n]);
            EXPECT_TRUE(AbsolutelyClose(a, design.coefficient[n], 8 * testing_support::kEps));
        }
    }
}

TEST(DigitalDesign, SymmetricBandPairsCoefficientsAsPlusAndMinus)
{
    // Identity: fLow + fHigh = fs / 2 gives Omega_low Omega_high = 1, so
    // p_n p_(M+1-n) = 1, a_(M+1-n) = -a_n and a centre pole p = 1, a = 0.
    const Band symmetric[] = {
        {48000.0, 2000.0, 22000.0, 7},
        {48000.0, 2000.0, 22000.0, 6},
        {10e6, 20.0, 4999980.0, 9},
        {44100.0, 50.0, 22000.0, 1},
    };
    for (const Band& band : symmetric) {
        SCOPED_TRACE(testing::Message() << "fs " << band.sampleHz << " M " << band.sections);
        const analysis::DigitalDesign design =
            analysis::MakeDigitalDesign(band.sections, band.sampleHz, band.lowHz, band.highHz);
        ASSERT_TRUE(design.symmetric);
        const int m = band.sections;
        for (int n = 1; n <= m; ++n) {
            const double a = OfSection(design.coefficient, n);
            const double partner = OfSection(design.coefficient, m + 1 - n);
            EXPECT_TRUE(BitEqual(-partner, a)) << "n " << n;
            EXPECT_TRUE(
                RelativelyClose(1.0, OfSection(design.pole, n) * OfSection(design.pole, m + 1 - n),
                                4 * testing_support::kEps));
        }
        if (m % 2 == 1) {
            EXPECT_TRUE(BitEqual(0.0, OfSection(design.coefficient, (m + 1) / 2)));
        }
        // The half-band form with M odd: pairs as c = a^2, the centre a delay;
        // with M even every section stays first order.
        const analysis::DigitalPair pair = analysis::MakeDigitalPair(design, std::nullopt);
        int delays = 0;
        for (const auto* chain : {&pair.chainA, &pair.chainB})
            for (const analysis::Stage& stage : *chain) {
                if (stage.kind == analysis::StageKind::Delay)
                    ++delays;
                if (stage.kind == analysis::StageKind::SecondOrder) {
                    const double a = OfSection(design.coefficient, stage.first);
                    EXPECT_TRUE(BitEqual(a * a, stage.coefficient));
                    EXPECT_EQ(stage.first + stage.second, m + 1);
                    EXPECT_EQ(stage.first % 2, stage.second % 2);
                }
                if (m % 2 == 0) {
                    EXPECT_EQ(stage.kind, analysis::StageKind::FirstOrder);
                }
            }
        EXPECT_EQ(delays, m % 2);
        // The half-band form is the same pair: its phase error equals that
        // of one first-order stage per section (reference: complex long double),
        // to the rounding of c = a^2, which moves 1 - c by up to eps / 2: some
        // 4e-12 relative for the section at 20 Hz of 10 MHz, 1e-10 degrees.
        analysis::DigitalPair plain;
        for (int n = 1; n <= m; ++n)
            (n % 2 ? plain.chainA : plain.chainB)
                .push_back(
                    {analysis::StageKind::FirstOrder, OfSection(design.coefficient, n), n, 0});
        for (double f = band.lowHz; f <= band.highHz; f += (band.highHz - band.lowHz) / 37.0)
            EXPECT_TRUE(AbsolutelyClose(
                static_cast<double>(
                    testing_support::ReferencePhaseErrorDeg(plain, band.sampleHz, f)),
                analysis::EvaluateDigital(pair, band.sampleHz, f).phaseErrorDeg, 1e-9));
    }
    // Off by one part in a million it is an ordinary band.
    EXPECT_FALSE(analysis::IsSymmetricBand(48000.0, 2000.0, 22000.0 * (1.0 + 1e-6)));
    EXPECT_FALSE(analysis::MakeDigitalDesign(7, 48000.0, 2000.0, 22000.02).symmetric);
}

TEST(DigitalDesign, QuantizedCoefficientsAreTheNearestMultiplesOfTheStep)
{
    for (const Band& band : kBands)
        for (const int bits : {2, 3, 8, 15, 16, 24, 31, 40, 53}) {
            const analysis::DigitalDesign design =
                analysis::MakeDigitalDesign(band.sections, band.sampleHz, band.lowHz, band.highHz);
            const analysis::DigitalPair pair = analysis::MakeDigitalPair(design, bits);
            const double step = std::ldexp(1.0, -bits);
            for (const auto* chain : {&pair.chainA, &pair.chainB})
                for (const analysis::Stage& stage : *chain) {
                    const double exact = OfSection(design.coefficient, stage.first);
                    const double scaled = std::ldexp(stage.coefficient, bits);
                    EXPECT_EQ(scaled, std::round(scaled)) << "bits " << bits;
                    EXPECT_LE(std::fabs(stage.coefficient - exact), 0.5 * step)
                        << "bits " << bits << " expected " << testing_support::Digits17(exact)
                        << " actual " << testing_support::Digits17(stage.coefficient);
                }
        }
}

TEST(DigitalResponse, MatchesTheStagesTransferFunctionsAndIsAllPass)
{
    // Reference: arg(B / A) from each stage's (z^-1 - a) / (1 - a z^-1) in
    // complex long double (PairReference.h).
    for (const Band& band : kBands)
        for (const std::optional<int> bits : {std::optional<int>(), std::optional<int>(12)}) {
            const analysis::DigitalDesign design =
                analysis::MakeDigitalDesign(band.sections, band.sampleHz, band.lowHz, band.highHz);
            const analysis::DigitalPair pair = analysis::MakeDigitalPair(design, bits);
            const std::vector<double> hz =
                analysis::DigitalSweep(band.sampleHz, band.lowHz, band.highHz, 61);
            EXPECT_LE(hz.back(), 0.5 * band.sampleHz);
            for (const analysis::ResponsePoint& point :
                 analysis::DigitalResponse(pair, band.sampleHz, hz)) {
                EXPECT_TRUE(BitEqual(0.0, point.gainDb));
                EXPECT_TRUE(BitEqual(0.0, point.amplitudeErrorDb));
                const double expected = static_cast<double>(
                    testing_support::ReferencePhaseErrorDeg(pair, band.sampleHz, point.hz));
                EXPECT_TRUE(AbsolutelyClose(expected, point.phaseErrorDeg, 1e-9))
                    << "at " << testing_support::Digits17(point.hz) << " Hz";
            }
        }
}

TEST(DigitalMinimum, AgreesWithADenseScanAndTheEllipticLaw)
{
    // Reference: ReferenceMinimum, 200,000 log-spaced points refined by golden
    // section on the complex long double evaluation; and for the unrounded
    // pair also the elliptic law DesignRejectionDb on the prewarped band.
    const Band cases[] = {
        {48000.0, 300.0, 3000.0, 5},   {48000.0, 20.0, 20000.0, 17}, {10e6, 1000.0, 4e6, 12},
        {48000.0, 2000.0, 22000.0, 7}, {8000.0, 100.0, 3800.0, 1},
    };
    for (const Band& band : cases)
        for (const std::optional<int> bits : {std::optional<int>(), std::optional<int>(6),
                                              std::optional<int>(10), std::optional<int>(16)}) {
            SCOPED_TRACE(testing::Message() << "fs " << band.sampleHz << " M " << band.sections
                                            << " bits " << bits.value_or(0));
            const analysis::DigitalDesign design =
                analysis::MakeDigitalDesign(band.sections, band.sampleHz, band.lowHz, band.highHz);
            const analysis::DigitalPair pair = analysis::MakeDigitalPair(design, bits);
            const analysis::RejectionMinimum found =
                analysis::MinimumDigitalRejection(pair, design);
            const testing_support::ScanMinimum scan =
                testing_support::ReferenceMinimum(pair, band.sampleHz, band.lowHz, band.highHz);
            EXPECT_TRUE(AbsolutelyClose(scan.db, found.db, 1e-7));
            EXPECT_GE(found.hz, band.lowHz);
            EXPECT_LE(found.hz, band.highHz);
            if (!bits) {
                EXPECT_TRUE(AbsolutelyClose(
                    analysis::DesignRejectionDb(design.omegaLow, design.omegaHigh, band.sections),
                    found.db, 1e-7));
            }
        }
}

TEST(DigitalMinimum, FewestSectionsIsTheEllipticLawOnThePrewarpedBand)
{
    // Reference: DesignRejectionDb at N and N - 1 on tan(pi f / fs).
    const Band band{48000.0, 20.0, 20000.0, 0};
    const double low = std::tan(std::numbers::pi * band.lowHz / band.sampleHz);
    const double high = std::tan(std::numbers::pi * band.highHz / band.sampleHz);
    for (const double target : {20.0, 40.0, 60.0, 90.0, 120.0}) {
        const std::optional<int> n =
            analysis::FewestDigitalSections(band.sampleHz, band.lowHz, band.highHz, target, 50);
        ASSERT_TRUE(n.has_value()) << target;
        EXPECT_GE(analysis::DesignRejectionDb(low, high, *n), target);
        if (*n > 1) {
            EXPECT_LT(analysis::DesignRejectionDb(low, high, *n - 1), target);
        }
    }
}

TEST(DigitalBits, FewestBitsKeepsTheTargetAndOneFewerDoesNot)
{
    // Reference: ReferenceMinimum (complex long double, dense scan) of the
    // pair rounded to B and to B - 1 bits.
    // Targets a margin below the ideal design's minimum, from a near miss of
    // the design's figure to a modest one.
    struct Row
    {
        Band band;
        double marginDb;
    };
    const Row rows[] = {
        {{48000.0, 300.0, 3000.0, 5}, 1.0},   {{48000.0, 20.0, 20000.0, 17}, 0.5},
        {{48000.0, 2000.0, 22000.0, 7}, 3.0}, {{10e6, 1000.0, 1e6, 9}, 0.1},
        {{48000.0, 300.0, 3000.0, 5}, 30.0},  {{44100.0, 1000.0, 21000.0, 8}, 6.0},
    };
    for (const Row& row : rows) {
        const Band& band = row.band;
        const analysis::DigitalDesign design =
            analysis::MakeDigitalDesign(band.sections, band.sampleHz, band.lowHz, band.highHz);
        const double target = analysis::DigitalDesignRejectionDb(design) - row.marginDb;
        SCOPED_TRACE(testing::Message()
                     << "fs " << band.sampleHz << " M " << band.sections << " target " << target);
        const std::optional<int> bits = analysis::FewestCoefficientBits(design, target);
        ASSERT_TRUE(bits.has_value());
        const auto scanDb = [&](int b) {
            return testing_support::ReferenceMinimum(analysis::MakeDigitalPair(design, b),
                                                     band.sampleHz, band.lowHz, band.highHz, 50000)
                .db;
        };
        EXPECT_GE(scanDb(*bits), target);
        if (*bits > analysis::kMinCoefficientBits) {
            EXPECT_LT(scanDb(*bits - 1), target);
        }
    }
    // A target above the ideal design's minimum: no bit count reaches it.
    const analysis::DigitalDesign design = analysis::MakeDigitalDesign(5, 48000.0, 300.0, 3000.0);
    EXPECT_FALSE(
        analysis::FewestCoefficientBits(design, analysis::DigitalDesignRejectionDb(design) + 0.01));
}

// The fewest bits by brute force: every width's exact minimum, and the
// width above the widest that misses.
std::optional<int> FloorOfBits(const analysis::DigitalDesign& design, double target)
{
    std::optional<int> floor;
    for (int b = analysis::kMaxCoefficientBits; b >= analysis::kMinCoefficientBits; --b) {
        if (analysis::MinimumDigitalRejection(analysis::MakeDigitalPair(design, b), design).db <
            target)
            break;
        floor = b;
    }
    return floor;
}

TEST(DigitalBits, FewestBitsIsTheWidthFromWhichEveryWiderOneMeets)
{
    // Reference: a scan of all widths 2..53, each judged by its exact minimum.
    struct Row
    {
        Band band;
        double targetDb;
    };
    const Row rows[] = {
        // A narrow width meets where 7 and 9 bits miss: the floor is 10.
        {{48000.0, 4800.0, 19200.0, 9}, 60.0},
        // 5 bits meet 40 dB, 6 bits do not.
        {{48000.0, 2000.0, 22000.0, 7}, 40.0},
        {{48000.0, 300.0, 3000.0, 5}, 30.0},
        {{48000.0, 20.0, 20000.0, 17}, 80.0},
        {{44100.0, 1000.0, 21000.0, 8}, 50.0},
        {{48000.0, 6000.0, 18000.0, 5}, 50.0},
        {{48000.0, 2400.0, 21600.0, 11}, 70.0},
        {{96000.0, 100.0, 40000.0, 12}, 60.0},
        {{8000.0, 300.0, 3400.0, 6}, 45.0},
        {{10e6, 1000.0, 1e6, 9}, 70.0},
    };
    for (const Row& row : rows) {
        const Band& band = row.band;
        const analysis::DigitalDesign design =
            analysis::MakeDigitalDesign(band.sections, band.sampleHz, band.lowHz, band.highHz);
        SCOPED_TRACE(testing::Message()
                     << "fs " << band.sampleHz << " " << band.lowHz << ".." << band.highHz << " M "
                     << band.sections << " target " << row.targetDb);
        const std::optional<int> expected = FloorOfBits(design, row.targetDb);
        EXPECT_EQ(expected, analysis::FewestCoefficientBits(design, row.targetDb));
    }
    // The two bands the floor matters for, as a user meets them: the first
    // width that meets is not the answer.
    const analysis::DigitalDesign nine = analysis::MakeDigitalDesign(9, 48000.0, 4800.0, 19200.0);
    const auto minimumDb = [](const analysis::DigitalDesign& design, int bits) {
        return analysis::MinimumDigitalRejection(analysis::MakeDigitalPair(design, bits), design)
            .db;
    };
    EXPECT_LT(minimumDb(nine, 7), 60.0);
    EXPECT_LT(minimumDb(nine, 9), 60.0);
    EXPECT_EQ(analysis::FewestCoefficientBits(nine, 60.0), 10);
    const analysis::DigitalDesign seven = analysis::MakeDigitalDesign(7, 48000.0, 2000.0, 22000.0);
    EXPECT_LT(minimumDb(seven, 6), 40.0);
    EXPECT_GT(analysis::FewestCoefficientBits(seven, 40.0).value_or(0), 6);
}

TEST(DigitalResponse, OutsideTheDomainGivesNaN)
{
    const analysis::DigitalDesign design = analysis::MakeDigitalDesign(3, 48000.0, 300.0, 3000.0);
    const analysis::DigitalPair pair = analysis::MakeDigitalPair(design, std::nullopt);
    for (const double hz : {-1.0, 24000.5, std::nan("")})
        EXPECT_TRUE(std::isnan(analysis::DigitalRejectionDb(pair, 48000.0, hz))) << hz;
    const analysis::ResponsePoint zero = analysis::EvaluateDigital(pair, 48000.0, 0.0);
    EXPECT_TRUE(AbsolutelyClose(0.0, zero.rejectionDb, 1e-12));
    EXPECT_TRUE(BitEqual(-90.0, zero.phaseErrorDeg));
    EXPECT_FALSE(analysis::IsDigitalBand(48000.0, 300.0, 24000.0));
    EXPECT_TRUE(std::isnan(analysis::MakeDigitalDesign(3, 48000.0, 300.0, 24000.0).pole[0]));
}

} // namespace
