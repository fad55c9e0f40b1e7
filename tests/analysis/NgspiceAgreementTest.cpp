// SPDX-License-Identifier: GPL-3.0-or-later
// The engine against ngspice's AC analysis of the same netlist: matched
// designs under several terminations and both orders, and a mismatched build.
// ngspice's figures are formed here from its printed output voltages.
#include "Design.h"
#include "NgspiceRun.h"
#include "NumericCompare.h"
#include "PolyphaseNetlist.h"
#include "polyphase/Network.h"
#include "polyphase/Response.h"

#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

using analysis::BuiltNetwork;
using analysis::SectionOrder;
using analysis::Termination;
using testing_support::AbsolutelyClose;

// The agreement promised between the engine and ngspice (the resolution the
// program shows). Both solve in double precision and ngspice prints 17
// digits: the differences measured are below 1e-11 dB and 1e-11 degrees, so
// any slip in the model (a part on the wrong node, a wrong drive) fails.
constexpr double kDbTolerance = 0.001;
constexpr double kDegreeTolerance = 0.001;

// Sweep: a decade either side of the 300-3000 Hz band, 10 points a decade.
constexpr double kSweepFromHz = 30.0;
constexpr double kSweepToHz = 30000.0;
constexpr int kPointsPerDecade = 10;

struct Case
{
    const char* name;
    Termination termination;
    SectionOrder order;
};

// Every row: the expected figures are ngspice 39's AC solution of the netlist.
const Case kCases[] = {
    {"ideal sources, open load, ascending", {0.0, {}, {}}, SectionOrder::Ascending},
    {"ideal sources, open load, descending", {0.0, {}, {}}, SectionOrder::Descending},
    {"600 ohm source, 10 kOhm load, ascending", {600.0, 10e3, {}}, SectionOrder::Ascending},
    {"600 ohm source, 10 kOhm load, descending", {600.0, 10e3, {}}, SectionOrder::Descending},
    {"1 kOhm source, 1 nF load, ascending", {1000.0, {}, 1e-9}, SectionOrder::Ascending},
    {"1 kOhm source, 1 nF load, descending", {1000.0, {}, 1e-9}, SectionOrder::Descending},
};

struct Figures
{
    double rejectionDb;
    double gainDb;
    double phaseErrorDeg;
    double amplitudeErrorDb;
};

// The figures by their definitions, from the four output voltages.
Figures FiguresOf(const std::vector<std::complex<double>>& v)
{
    const std::complex<double> j(0.0, 1.0);
    const std::complex<double> desired = 0.25 * (v[0] + j * v[1] - v[2] - j * v[3]);
    const std::complex<double> image = 0.25 * (v[0] - j * v[1] - v[2] + j * v[3]);
    const std::complex<double> i = v[0] - v[2];
    const std::complex<double> q = v[1] - v[3];
    double phase = std::arg(i / q) * 180.0 / std::numbers::pi - 90.0;
    if (phase <= -180.0)
        phase += 360.0;
    return {20.0 * std::log10(std::abs(desired) / std::abs(image)), 20.0 * std::log10(std::abs(i)),
            phase, 20.0 * std::log10(std::abs(q) / std::abs(i))};
}

double WrappedDegrees(double d)
{
    return std::remainder(d, 360.0);
}

void ExpectAgreement(const BuiltNetwork& network)
{
    const auto ngspice = testing_support::NgspicePath();
    if (!ngspice)
        GTEST_SKIP() << "ngspice was not found when the tests were configured";
    const testing_support::NgspiceOutput output = testing_support::RunNgspiceNetlist(
        *ngspice,
        testing_support::SpiceNetlist(network, kSweepFromHz, kSweepToHz, kPointsPerDecade));
    const auto points = testing_support::ComplexRows(output, 4);
    ASSERT_EQ(points.size(), 31u) << output.log;
    for (const testing_support::ComplexRow& point : points) {
        const Figures expected = FiguresOf(point.values);
        const analysis::ResponsePoint actual = analysis::Evaluate(network, point.hz);
        SCOPED_TRACE(testing::Message() << "f = " << point.hz << " Hz");
        EXPECT_TRUE(AbsolutelyClose(expected.rejectionDb, actual.rejectionDb, kDbTolerance));
        EXPECT_TRUE(AbsolutelyClose(expected.gainDb, actual.gainDb, kDbTolerance));
        EXPECT_TRUE(AbsolutelyClose(
            0.0, WrappedDegrees(actual.phaseErrorDeg - expected.phaseErrorDeg), kDegreeTolerance))
            << "expected " << expected.phaseErrorDeg << ", actual " << actual.phaseErrorDeg;
        EXPECT_TRUE(
            AbsolutelyClose(expected.amplitudeErrorDb, actual.amplitudeErrorDb, kDbTolerance));
    }
}

// Every part of the 6-section design off by a fixed pseudo-random amount:
// resistors within +-5 %, capacitors within +-10 %. std::mt19937_64 is fully
// specified by the standard, so the values are the same everywhere.
BuiltNetwork MismatchedBuild(const analysis::Design& design, const Case& c)
{
    BuiltNetwork network = analysis::DesignNetwork(design, c.order, c.termination);
    std::mt19937_64 bits(20240611);
    const auto symmetric = [&] {
        return 2.0 * static_cast<double>(bits() >> 11) * 0x1.0p-53 - 1.0;
    };
    for (analysis::BuiltSection& section : network.sections)
        for (std::size_t k = 0; k < 4; ++k) {
            section.resistorOhm[k] *= 1.0 + 0.05 * symmetric();
            section.capacitorFarad[k] *= 1.0 + 0.10 * symmetric();
        }
    return network;
}

class NgspiceAgreement : public testing::TestWithParam<Case>
{
protected:
    const analysis::Design m_design = analysis::MakeDesign(6, 300.0, 3000.0, 22.0);
};

TEST_P(NgspiceAgreement, MatchedDesign)
{
    ExpectAgreement(analysis::DesignNetwork(m_design, GetParam().order, GetParam().termination));
}

TEST_P(NgspiceAgreement, MismatchedBuild)
{
    const BuiltNetwork network = MismatchedBuild(m_design, GetParam());
    ASSERT_FALSE(analysis::IsMatched(network));
    ExpectAgreement(network);
}

INSTANTIATE_TEST_SUITE_P(Terminations, NgspiceAgreement, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& row) {
                             std::string name = row.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

} // namespace
