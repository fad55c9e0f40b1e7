// SPDX-License-Identifier: GPL-3.0-or-later
// The all-pass pair's response: the same rejection and phase error as the
// polyphase network of the same band and section count (the identity the
// design rests on), the published phase error, the figures of a mismatched
// build against their definitions, and the minimum search against the
// elliptic relation and a brute-force scan.
#include "AllpassResponse.h"
#include "AllpassMinimum.h"
#include "SectionCount.h"
#include "polyphase/Network.h"
#include "polyphase/Response.h"

#include "EllipticReference.h"
#include "NumericCompare.h"

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

namespace {

using analysis::AllpassNetwork;
using testing_support::AbsolutelyClose;
using testing_support::kEps;
using testing_support::RelativelyClose;

constexpr double kGainOhm = 10e3;
constexpr double kCapacitanceNf = 10.0;

struct Case
{
    double low;
    double high;
    int sections;
};

// Narrow to 10^8:1 bands, odd and even section counts.
const Case kCases[] = {
    {1.0e6, 1.1e6, 2},  {1.0e6, 1.1e6, 3},  {300.0, 3000.0, 1}, {300.0, 3000.0, 4},
    {300.0, 3000.0, 5}, {300.0, 3000.0, 8}, {15.0, 15000.0, 7}, {15.0, 15000.0, 12},
    {1.0, 1.0e6, 9},    {1.0, 1.0e6, 20},   {1.0, 1.0e8, 12},
};

AllpassNetwork DesignedPair(const Case& c)
{
    return analysis::DesignAllpassNetwork(
        analysis::MakeAllpassDesign(c.sections, c.low, c.high, kCapacitanceNf), kGainOhm);
}

// The polyphase network of the same design: section frequencies
// low / dn(u_j, k') from Boost.Math at 50 digits, ideal sources, open load.
analysis::BuiltNetwork PolyphaseNetwork(const Case& c)
{
    const double farad = kCapacitanceNf * 1e-9;
    std::vector<double> ohm;
    for (double hz : testing_support::ReferencePolyphaseHz(c.low, c.high, c.sections))
        ohm.push_back(1.0 / (2.0 * std::numbers::pi * hz * farad));
    const std::vector<double> capacitors(ohm.size(), farad);
    return analysis::MatchedNetwork(ohm, capacitors, analysis::SectionOrder::Ascending, {});
}

// How far the all-pass rejection can be trusted: its unwanted sideband, about
// |e| / 2 of the wanted one, is a difference of sums of M arctangents of up to
// pi each, so this leakage carries an absolute error of a few M epsilon, and
// the pair's rejection is itself that sensitive to its parts (one pole off by
// a relative d moves e by up to d). The leakage 10^(-A / 20) is compared,
// within 1e-6 dB (relative 1.15e-7) plus 4 M epsilon; the second term stays
// below the first while A is under about 140 dB (M = 12), and swamps it near
// a null.
double Leakage(double rejectionDb)
{
    return std::pow(10.0, -rejectionDb / 20.0);
}

::testing::AssertionResult SameRejection(double expectedDb, double actualDb, double allowedDb,
                                         int sections)
{
    const double relative = std::pow(10.0, allowedDb / 20.0) - 1.0;
    const double expected = Leakage(expectedDb);
    const double tolerance = relative * expected + 4.0 * sections * kEps;
    if (std::fabs(Leakage(actualDb) - expected) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "expected " << testing_support::Digits17(expectedDb) << " dB, actual "
           << testing_support::Digits17(actualDb) << " dB: leakage differs by "
           << testing_support::Digits17(std::fabs(Leakage(actualDb) - expected)) << " > "
           << testing_support::Digits17(tolerance);
}

// True where the 1e-6 dB term of SameRejection dominates.
bool HeldToTheDb(double rejectionDb, double allowedDb, int sections)
{
    return (std::pow(10.0, allowedDb / 20.0) - 1.0) * Leakage(rejectionDb) >= 4.0 * sections * kEps;
}

// The identity: the pair's rejection and phase error equal the polyphase
// network's at every frequency of a sweep a decade either side of the band,
// to 1e-6 dB wherever the conditioning above allows it (most of the sweep:
// at least three points in four, checked). The polyphase side is the
// engine's exact sequence solution.
TEST(AllpassResponse, RejectionAndPhaseEqualThePolyphaseNetworks)
{
    constexpr double kIdentityDb = 1e-6;
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.low << " .. " << c.high << " Hz, M = " << c.sections);
        const std::vector<double> hz = analysis::LogSweep(c.low / 10.0, c.high * 10.0, 401);
        const auto polyphase = analysis::Response(PolyphaseNetwork(c), hz);
        const auto allpass = analysis::AllpassResponse(DesignedPair(c), hz);
        int sharp = 0;
        for (std::size_t i = 0; i < hz.size(); ++i) {
            const double expected = polyphase[i].rejectionDb;
            if (HeldToTheDb(expected, kIdentityDb, c.sections))
                ++sharp;
            EXPECT_TRUE(SameRejection(expected, allpass[i].rejectionDb, kIdentityDb, c.sections))
                << "f = " << hz[i];
            // Phase: absolute, 8 M epsilon radians.
            EXPECT_TRUE(AbsolutelyClose(polyphase[i].phaseErrorDeg, allpass[i].phaseErrorDeg,
                                        8.0 * c.sections * kEps * 180.0 / std::numbers::pi))
                << "f = " << hz[i];
        }
        EXPECT_GE(sharp, 300) << "too few points where the identity is held to 1e-6 dB";
    }
}

// -1.083 degrees at 300 Hz for the four-section 300-3000 Hz pair, as
// published (four digits); ideal parts keep both chains at 0 dB.
TEST(AllpassResponse, PublishedPhaseErrorAtTheBandEdge)
{
    const analysis::ResponsePoint point =
        analysis::EvaluateAllpass(DesignedPair({300.0, 3000.0, 4}), 300.0);
    EXPECT_TRUE(AbsolutelyClose(-1.083, point.phaseErrorDeg, 0.0005));
    EXPECT_EQ(0.0, point.gainDb);
    EXPECT_EQ(0.0, point.amplitudeErrorDb);
}

// The figures by their definitions, from each section's transfer in the form
// (1 + R_g2 / R_g1) / (1 + s R C) - R_g2 / R_g1, in long double complex
// arithmetic, for a build with every part off: R and C within 5 %, the gain
// resistors within 1 % (std::mt19937_64 is fully specified, so the values are
// the same everywhere). The rejection here stays under 60 dB, where the
// reference's own cancellation costs under 1e-12 dB.
TEST(AllpassResponse, MismatchedBuildFollowsTheDefinitions)
{
    for (int sections : {5, 6}) {
        AllpassNetwork network = DesignedPair({300.0, 3000.0, sections});
        std::mt19937_64 bits(20240611);
        const auto symmetric = [&] {
            return 2.0 * static_cast<double>(bits() >> 11) * 0x1.0p-53 - 1.0;
        };
        for (analysis::AllpassSection& s : network.sections) {
            s.resistorOhm *= 1.0 + 0.05 * symmetric();
            s.capacitorFarad *= 1.0 + 0.05 * symmetric();
            s.inputGainOhm *= 1.0 + 0.01 * symmetric();
            s.feedbackGainOhm *= 1.0 + 0.01 * symmetric();
        }
        for (double hz : analysis::LogSweep(30.0, 30000.0, 41)) {
            using Complex = std::complex<long double>;
            const Complex s(0.0L, 2.0L * std::numbers::pi_v<long double> * hz);
            Complex a = 1.0L;
            Complex b = 1.0L;
            for (std::size_t i = 0; i < network.sections.size(); ++i) {
                const analysis::AllpassSection& p = network.sections[i];
                const long double rho = static_cast<long double>(p.feedbackGainOhm) /
                                        static_cast<long double>(p.inputGainOhm);
                const Complex h =
                    (1.0L + rho) / (1.0L + s * static_cast<long double>(p.resistorOhm) *
                                               static_cast<long double>(p.capacitorFarad)) -
                    rho;
                (i % 2 == 0 ? a : b) *= h;
            }
            const long double g = std::abs(b) / std::abs(a);
            long double phase = std::arg(b / a) * 180.0L / std::numbers::pi_v<long double> - 90.0L;
            if (phase <= -180.0L)
                phase += 360.0L;
            const long double e = (phase * std::numbers::pi_v<long double>) / 180.0L;
            const long double rejection =
                10.0L * std::log10((1.0L + 2.0L * g * std::cos(e) + g * g) /
                                   (1.0L - 2.0L * g * std::cos(e) + g * g));
            const analysis::ResponsePoint actual = analysis::EvaluateAllpass(network, hz);
            SCOPED_TRACE(testing::Message() << "M = " << sections << ", f = " << hz);
            ASSERT_LT(rejection, 60.0L);
            EXPECT_TRUE(AbsolutelyClose(static_cast<double>(rejection), actual.rejectionDb, 1e-9));
            EXPECT_TRUE(AbsolutelyClose(static_cast<double>(20.0L * std::log10(std::abs(a))),
                                        actual.gainDb, 1e-12));
            EXPECT_TRUE(AbsolutelyClose(static_cast<double>(20.0L * std::log10(g)),
                                        actual.amplitudeErrorDb, 1e-12));
            EXPECT_TRUE(AbsolutelyClose(static_cast<double>(phase), actual.phaseErrorDeg, 1e-10));
        }
    }
}

// One section with R_g2 / R_g1 = rho: far above its pole its gain tends to
// rho, far below to 1, whatever the other chain does (closed form of H).
TEST(AllpassResponse, GainResistorRatioSetsTheSectionsHighFrequencyGain)
{
    AllpassNetwork network = DesignedPair({300.0, 3000.0, 2});
    network.sections[1].feedbackGainOhm *= 1.02;
    const double rhoDb = 20.0 * std::log10(1.02);
    EXPECT_TRUE(
        AbsolutelyClose(rhoDb, analysis::EvaluateAllpass(network, 1e9).amplitudeErrorDb, 1e-9));
    EXPECT_TRUE(
        AbsolutelyClose(0.0, analysis::EvaluateAllpass(network, 1e-6).amplitudeErrorDb, 1e-9));
}

TEST(AllpassResponse, SpecialFrequenciesAndNoSections)
{
    const AllpassNetwork network = DesignedPair({300.0, 3000.0, 4});
    for (double hz : {-1.0, std::numeric_limits<double>::infinity(),
                      std::numeric_limits<double>::quiet_NaN()}) {
        const analysis::ResponsePoint p = analysis::EvaluateAllpass(network, hz);
        EXPECT_TRUE(std::isnan(p.rejectionDb) && std::isnan(p.gainDb) &&
                    std::isnan(p.phaseErrorDeg) && std::isnan(p.amplitudeErrorDb))
            << "f = " << hz;
        EXPECT_TRUE(std::isnan(analysis::AllpassRejectionDb(network, hz))) << "f = " << hz;
    }
    // At 0 Hz, and with no sections, A = B = 1: no quadrature at all.
    for (const AllpassNetwork& n : {network, AllpassNetwork{}}) {
        const analysis::ResponsePoint p =
            analysis::EvaluateAllpass(n, n.sections.empty() ? 1e3 : 0.0);
        // cos^2 and sin^2 of -45 degrees may round one unit apart: 8.7 * 2 eps dB.
        EXPECT_TRUE(AbsolutelyClose(0.0, p.rejectionDb, 8.7 * 2 * kEps));
        EXPECT_EQ(-90.0, p.phaseErrorDeg);
        EXPECT_EQ(0.0, p.gainDb);
    }
}

// The minimum of the designed pair is the design's figure from the elliptic
// relation (SectionCount.h, checked there against Boost at 50 digits), to
// 1e-9 dB or the conditioning of a rejection that deep (SameRejection).
TEST(AllpassMinimum, DesignedPairReachesTheEllipticFigure)
{
    for (const Case& c : kCases) {
        const double expected = analysis::DesignRejectionDb(c.low, c.high, c.sections);
        const analysis::RejectionMinimum actual =
            analysis::MinimumAllpassRejection(DesignedPair(c), c.low, c.high);
        EXPECT_TRUE(SameRejection(expected, actual.db, 1e-9, c.sections))
            << c.low << " .. " << c.high << " Hz, M = " << c.sections;
        EXPECT_GE(actual.hz, c.low);
        EXPECT_LE(actual.hz, c.high);
    }
}

// The smallest rejection over kScanPoints log-spaced frequencies, both edges
// included: an upper bound of the true minimum, and within 1e-5 dB of it for
// such networks (the ripples' curvature times the half-spacing squared).
double ScannedMinimumDb(const AllpassNetwork& network, double low, double high)
{
    constexpr int kScanPoints = 50000;
    double lowest = std::numeric_limits<double>::infinity();
    for (double hz : analysis::LogSweep(low, high, kScanPoints))
        lowest = std::min(lowest, analysis::AllpassRejectionDb(network, hz));
    return lowest;
}

// Builds far from the design: every pole resistor rounded to E6 or E24 (up to
// 20 % and 5 % off), and one with every part off at random. The search may
// not end above the scan (it would have missed a ripple) nor more than
// 0.001 dB below it (far beyond the scan's excess: a value from outside the
// band, or not the pair's), and its figure is the pair's rejection where it
// says.
TEST(AllpassMinimum, BuiltPairsAgreeWithABruteForceScan)
{
    const double e6[] = {1.0, 1.5, 2.2, 3.3, 4.7, 6.8, 10.0};
    const double e24[] = {1.0, 1.1, 1.2, 1.3, 1.5, 1.6, 1.8, 2.0, 2.2, 2.4, 2.7, 3.0, 3.3,
                          3.6, 3.9, 4.3, 4.7, 5.1, 5.6, 6.2, 6.8, 7.5, 8.2, 9.1, 10.0};
    const auto rounded = [](double ohm, std::span<const double> decade) {
        const double scale = std::pow(10.0, std::floor(std::log10(ohm)));
        double best = decade[0] * scale;
        for (double m : decade)
            if (std::fabs(std::log(m * scale / ohm)) < std::fabs(std::log(best / ohm)))
                best = m * scale;
        return best;
    };
    for (const Case& c : {Case{300.0, 3000.0, 4}, Case{300.0, 3000.0, 7}, Case{15.0, 15000.0, 12},
                          Case{1.0e6, 1.1e6, 3}}) {
        for (int series = 0; series < 3; ++series) {
            AllpassNetwork network = DesignedPair(c);
            std::mt19937_64 bits(7 + static_cast<unsigned>(series));
            for (analysis::AllpassSection& s : network.sections) {
                if (series == 0)
                    s.resistorOhm = rounded(s.resistorOhm, e6);
                else if (series == 1)
                    s.resistorOhm = rounded(s.resistorOhm, e24);
                else {
                    s.resistorOhm *=
                        1.0 + 0.02 * (static_cast<double>(bits() >> 11) * 0x1.0p-52 - 1.0);
                    s.feedbackGainOhm *=
                        1.0 + 0.01 * (static_cast<double>(bits() >> 11) * 0x1.0p-52 - 1.0);
                }
            }
            const double scanned = ScannedMinimumDb(network, c.low, c.high);
            const analysis::RejectionMinimum found =
                analysis::MinimumAllpassRejection(network, c.low, c.high);
            SCOPED_TRACE(testing::Message() << c.low << " .. " << c.high
                                            << " Hz, M = " << c.sections << ", build " << series);
            EXPECT_LE(found.db, scanned + 1e-9);
            EXPECT_GE(found.db, scanned - 0.001);
            EXPECT_TRUE(
                AbsolutelyClose(found.db, analysis::AllpassRejectionDb(network, found.hz), 1e-12));
        }
    }
}

// The grid's null points, u = (2j - 1) K' / (2M), are the polyphase section
// frequencies low / dn(u_j, k') (Boost at 50 digits); its ends are the band's.
TEST(AllpassMinimum, RippleGridPutsItsNullPointsOnThePolyphaseFrequencies)
{
    static_assert(analysis::kRippleGridPoints % 2 == 0);
    for (const Case& c : kCases) {
        const std::vector<double> grid = analysis::RippleGrid(c.low, c.high, c.sections);
        ASSERT_EQ(grid.size(),
                  static_cast<std::size_t>(c.sections * analysis::kRippleGridPoints + 1));
        EXPECT_EQ(c.low, grid.front());
        EXPECT_EQ(c.high, grid.back());
        const std::vector<double> nulls =
            testing_support::ReferencePolyphaseHz(c.low, c.high, c.sections);
        for (std::size_t j = 0; j < nulls.size(); ++j)
            EXPECT_TRUE(RelativelyClose(
                nulls[j], grid[(2 * j + 1) * analysis::kRippleGridPoints / 2], 64 * kEps))
                << c.low << " .. " << c.high << " Hz, M = " << c.sections << ", j = " << j + 1;
    }
}

TEST(AllpassMinimum, OutsideTheDomainTheMinimumIsNotANumber)
{
    const AllpassNetwork network = DesignedPair({300.0, 3000.0, 4});
    for (const auto& band : {std::pair{3000.0, 300.0}, std::pair{0.0, 300.0},
                             std::pair{300.0, std::numeric_limits<double>::infinity()}}) {
        const analysis::RejectionMinimum m =
            analysis::MinimumAllpassRejection(network, band.first, band.second);
        EXPECT_TRUE(std::isnan(m.db) && std::isnan(m.hz)) << band.first << " .. " << band.second;
    }
    EXPECT_TRUE(std::isnan(analysis::MinimumAllpassRejectionOnGrid(network, {}).db));
}

} // namespace
