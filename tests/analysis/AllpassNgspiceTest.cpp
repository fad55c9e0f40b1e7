// SPDX-License-Identifier: GPL-3.0-or-later
// The all-pass engine against ngspice's AC analysis of the pair written as a
// netlist here: designs with odd and even section counts, a build with every
// part off, and a standard-value build with other gain resistors. The op-amps
// are voltage-controlled voltage sources of gain 1e6; ngspice's figures are
// formed here from its printed output voltages.
#include "AllpassNetwork.h"
#include "AllpassPartsFit.h"
#include "AllpassResponse.h"
#include "NgspiceRun.h"

#include "NumericCompare.h"
#include "TextNumbers.h"

#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <sstream>
#include <string>

namespace {

using analysis::AllpassNetwork;
using testing_support::AbsolutelyClose;
using testing_support::NumberText;

// The agreement promised: 0.01 dB and 0.01 degrees.
constexpr double kDbTolerance = 0.01;
constexpr double kDegreeTolerance = 0.01;
constexpr double kOpAmpGain = 1e6;
constexpr int kPointsPerDecade = 10;

// Node in drives both chains; section n of chain A (odd n) takes the output of
// the chain's previous section (or in) and drives the next, the last one
// out_a; likewise chain B and out_b. An empty chain is a unity buffer.
std::string AllpassNetlist(const AllpassNetwork& pair, double fromHz, double toHz)
{
    std::ostringstream out;
    out << "All-pass pair as built\nVIN in 0 DC 0 AC 1\n";
    std::string previous[2] = {"in", "in"};
    int remaining[2] = {0, 0};
    for (std::size_t i = 0; i < pair.sections.size(); ++i)
        ++remaining[i % 2];
    for (std::size_t i = 0; i < pair.sections.size(); ++i) {
        const analysis::AllpassSection& s = pair.sections[i];
        const std::size_t chain = i % 2;
        const std::string n = std::to_string(i + 1);
        const std::string output =
            --remaining[chain] == 0 ? (chain == 0 ? "out_a" : "out_b") : "o" + n;
        out << "RG1_" << n << " " << previous[chain] << " m" << n << " "
            << NumberText(s.inputGainOhm) << "\n";
        out << "RG2_" << n << " " << output << " m" << n << " " << NumberText(s.feedbackGainOhm)
            << "\n";
        out << "R" << n << " " << previous[chain] << " p" << n << " " << NumberText(s.resistorOhm)
            << "\n";
        out << "C" << n << " p" << n << " 0 " << NumberText(s.capacitorFarad) << "\n";
        out << "E" << n << " " << output << " 0 p" << n << " m" << n << " "
            << NumberText(kOpAmpGain) << "\n";
        previous[chain] = output;
    }
    if (pair.sections.size() < 2)
        out << "EBUF out_b 0 in 0 1\n";
    out << ".control\nset numdgt=17\nset width=1000\nset height=100000\n";
    out << "ac dec " << kPointsPerDecade << " " << NumberText(fromHz) << " " << NumberText(toHz)
        << "\n";
    out << "print vr(out_a) vi(out_a) vr(out_b) vi(out_b)\nquit\n.endc\n.end\n";
    return out.str();
}

struct Figures
{
    double rejectionDb;
    double gainDb;
    double phaseErrorDeg;
    double amplitudeErrorDb;
};

// The figures by their definitions, from the two chains' outputs.
Figures FiguresOf(std::complex<double> a, std::complex<double> b)
{
    const double g = std::abs(b) / std::abs(a);
    double phase = std::arg(b / a) * 180.0 / std::numbers::pi - 90.0;
    if (phase <= -180.0)
        phase += 360.0;
    const double e = phase * std::numbers::pi / 180.0;
    return {10.0 * std::log10((1.0 + 2.0 * g * std::cos(e) + g * g) /
                              (1.0 - 2.0 * g * std::cos(e) + g * g)),
            20.0 * std::log10(std::abs(a)), phase, 20.0 * std::log10(g)};
}

// An op-amp of gain G scales its section's output by exactly
// 1 / (1 + 1 / (G beta)), beta = R_g1 / (R_g1 + R_g2), at every frequency: a
// real factor, so no phase, and gains off by 8.7 sum_n 1 / (G beta_n) dB
// (under 1e-4 dB here). The chains' balance moves by d, the difference of
// those sums over chain A and chain B: zero for equal gain resistors and
// equally long chains, 2e-6 when chain A has one section more. The unwanted
// sideband moves by d / 2 to first order, so the rejection is compared as
// leakage, 10^(-A / 20): within 0.01 dB, plus d, plus 1e-9 for ngspice's own
// solution (printed to 17 digits; differences measured up to 2.1e-10 in
// leakage and 2.4e-8 degrees in phase).
double FiniteGainImbalance(const AllpassNetwork& pair)
{
    double d = 0.0;
    for (std::size_t i = 0; i < pair.sections.size(); ++i) {
        const analysis::AllpassSection& s = pair.sections[i];
        const double share = (s.inputGainOhm + s.feedbackGainOhm) / (kOpAmpGain * s.inputGainOhm);
        d += i % 2 == 0 ? share : -share;
    }
    return std::fabs(d);
}

::testing::AssertionResult SameRejection(double expectedDb, double actualDb, double imbalance)
{
    const auto leakage = [](double db) { return std::pow(10.0, -db / 20.0); };
    const double tolerance =
        (std::pow(10.0, kDbTolerance / 20.0) - 1.0) * leakage(expectedDb) + imbalance + 1e-9;
    const double difference = std::fabs(leakage(actualDb) - leakage(expectedDb));
    if (difference <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "expected " << testing_support::Digits17(expectedDb) << " dB, actual "
           << testing_support::Digits17(actualDb) << " dB: leakage differs by "
           << testing_support::Digits17(difference) << " > "
           << testing_support::Digits17(tolerance);
}

void ExpectAgreement(const AllpassNetwork& pair, double fromHz, double toHz)
{
    const auto ngspice = testing_support::NgspicePath();
    if (!ngspice)
        GTEST_SKIP() << "ngspice was not found when the tests were configured";
    const testing_support::NgspiceOutput output =
        testing_support::RunNgspiceNetlist(*ngspice, AllpassNetlist(pair, fromHz, toHz));
    const auto rows = testing_support::ComplexRows(output, 2);
    const auto decades = std::lround(std::log10(toHz / fromHz));
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(decades * kPointsPerDecade + 1)) << output.log;
    const double imbalance = FiniteGainImbalance(pair);
    for (const testing_support::ComplexRow& row : rows) {
        const Figures expected = FiguresOf(row.values[0], row.values[1]);
        const analysis::ResponsePoint actual = analysis::EvaluateAllpass(pair, row.hz);
        SCOPED_TRACE(testing::Message() << "f = " << row.hz);
        EXPECT_TRUE(SameRejection(expected.rejectionDb, actual.rejectionDb, imbalance));
        EXPECT_TRUE(AbsolutelyClose(expected.gainDb, actual.gainDb, kDbTolerance));
        EXPECT_TRUE(AbsolutelyClose(
            0.0, std::remainder(actual.phaseErrorDeg - expected.phaseErrorDeg, 360.0),
            kDegreeTolerance))
            << "expected " << expected.phaseErrorDeg << ", actual " << actual.phaseErrorDeg;
        EXPECT_TRUE(
            AbsolutelyClose(expected.amplitudeErrorDb, actual.amplitudeErrorDb, kDbTolerance));
    }
}

AllpassNetwork Designed(int sections, double low, double high, double gainOhm)
{
    return analysis::DesignAllpassNetwork(analysis::MakeAllpassDesign(sections, low, high, 22.0),
                                          gainOhm);
}

TEST(AllpassNgspice, DesignsWithEvenAndOddSectionCounts)
{
    {
        SCOPED_TRACE("300 .. 3000 Hz, M = 4");
        ExpectAgreement(Designed(4, 300.0, 3000.0, 10e3), 30.0, 30000.0);
    }
    {
        SCOPED_TRACE("15 Hz .. 15 kHz, M = 7");
        ExpectAgreement(Designed(7, 15.0, 15000.0, 10e3), 1.5, 150000.0);
    }
    {
        SCOPED_TRACE("300 .. 3000 Hz, M = 1");
        ExpectAgreement(Designed(1, 300.0, 3000.0, 10e3), 30.0, 30000.0);
    }
}

// Every part of a 6-section pair off by a fixed pseudo-random amount: R and C
// within +-5 %, the gain resistors within +-1 % (std::mt19937_64 is fully
// specified, so the values are the same everywhere).
TEST(AllpassNgspice, BuildWithEveryPartOff)
{
    AllpassNetwork pair = Designed(6, 300.0, 3000.0, 10e3);
    std::mt19937_64 bits(20240611);
    const auto symmetric = [&] {
        return 2.0 * static_cast<double>(bits() >> 11) * 0x1.0p-53 - 1.0;
    };
    for (analysis::AllpassSection& s : pair.sections) {
        s.resistorOhm *= 1.0 + 0.05 * symmetric();
        s.capacitorFarad *= 1.0 + 0.05 * symmetric();
        s.inputGainOhm *= 1.0 + 0.01 * symmetric();
        s.feedbackGainOhm *= 1.0 + 0.01 * symmetric();
    }
    ExpectAgreement(pair, 30.0, 30000.0);
}

// E24 pairs of resistors on E6 capacitors, 4.7 kOhm gain resistors.
TEST(AllpassNgspice, StandardValueBuild)
{
    const analysis::AllpassDesign design = analysis::MakeAllpassDesign(8, 20.0, 20000.0, 47.0);
    analysis::PartsRequest request;
    request.resistors = analysis::Series::E24;
    request.fit = analysis::ResistorFit::Pairs;
    request.capacitors = analysis::Series::E6;
    std::vector<double> ohm;
    std::vector<double> farad;
    for (const auto& s : analysis::FitAllpassParts(design, request).sections) {
        ohm.push_back(s.resistor.ohm);
        farad.push_back(s.capacitorFarad);
    }
    ExpectAgreement(analysis::AllpassChains(ohm, farad, 4700.0), 2.0, 200000.0);
}

} // namespace
