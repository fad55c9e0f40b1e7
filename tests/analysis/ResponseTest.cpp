// SPDX-License-Identifier: GPL-3.0-or-later
// The response engine against closed forms: the matched network's rejection
// identity, the two solvers against each other, the figures' definitions at
// hand-derived points, and the sweep helper.
#include "polyphase/Response.h"
#include "Design.h"
#include "NumericCompare.h"
#include "polyphase/BlockSolver.h"
#include "polyphase/Network.h"
#include "polyphase/SequenceSolver.h"

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

namespace {

using analysis::BuiltNetwork;
using analysis::SectionOrder;
using analysis::SequenceOutputs;
using analysis::Termination;
using testing_support::AbsolutelyClose;
using testing_support::BitEqual;
using testing_support::kEps;
using testing_support::RelativelyClose;

constexpr int kMaxSections = 12;

const Termination kTerminations[] = {
    {0.0, {}, {}},      // ideal sources, open load
    {600.0, 10e3, {}},  // 600 ohm source, 10 kOhm load
    {1000.0, {}, 1e-9}, // 1 kOhm source, 1 nF load
};
const SectionOrder kOrders[] = {SectionOrder::Ascending, SectionOrder::Descending};

// About a decade either side of the 300-3000 Hz band, 20 points a decade. The
// ends are chosen so that no point falls on a section frequency (odd N puts
// one at the band's geometric centre), where the closed form itself loses
// every digit.
std::vector<double> Sweep()
{
    return analysis::LogSweep(25.0, 32000.0, 61);
}

// The closed form of a matched network's rejection, prod_j |(f + F_j)/(f - F_j)|
// with F_j = 1 / (2 pi R_j C_j), in dB.
double ProductFormulaDb(const BuiltNetwork& network, double hz)
{
    double db = 0.0;
    for (const analysis::BuiltSection& s : network.sections) {
        const double f = 1.0 / (2.0 * std::numbers::pi * s.resistorOhm[0] * s.capacitorFarad[0]);
        db += 20.0 * std::log10(std::fabs((hz + f) / (hz - f)));
    }
    return db;
}

template <typename Check> void ForEveryMatchedDesign(Check check)
{
    for (int n = 1; n <= kMaxSections; ++n) {
        const analysis::Design design = analysis::MakeDesign(n, 300.0, 3000.0, 22.0);
        for (const Termination& termination : kTerminations)
            for (SectionOrder order : kOrders) {
                SCOPED_TRACE(testing::Message()
                             << "N = " << n << ", Rs = " << termination.sourceOhm << ", "
                             << (order == SectionOrder::Ascending ? "ascending" : "descending"));
                check(analysis::DesignNetwork(design, order, termination));
            }
    }
}

// Expected: the product formula (closed form). Up to 133 dB of rejection the
// difference measured is 1.3e-12 dB; 1e-9 dB leaves room for the rounding of
// F_j near a null and none for a modelling slip.
TEST(MatchedRejection, EqualsTheProductFormulaWhateverTheTerminationAndOrder)
{
    constexpr double kToleranceDb = 1e-9;
    const std::vector<double> hz = Sweep();
    ForEveryMatchedDesign([&](const BuiltNetwork& network) {
        const std::vector<analysis::ResponsePoint> response = analysis::Response(network, hz);
        for (std::size_t i = 0; i < hz.size(); ++i)
            EXPECT_TRUE(AbsolutelyClose(ProductFormulaDb(network, hz[i]), response[i].rejectionDb,
                                        kToleranceDb))
                << "f = " << hz[i];
    });
}

// Expected: the sequence solution (itself checked against the product
// formula and ngspice). The block solver finds both components to within
// 37 eps of the desired one's size over these cases; 256 eps leaves margin
// for the conditioning of other designs.
TEST(BlockSolver, AgreesWithTheSequenceSolutionOfMatchedNetworks)
{
    constexpr double kTolerance = 256 * kEps;
    const std::vector<double> hz = Sweep();
    ForEveryMatchedDesign([&](const BuiltNetwork& network) {
        const analysis::Cascade cascade = analysis::MakeCascade(network);
        std::vector<double> omega;
        for (double f : hz)
            omega.push_back(2.0 * std::numbers::pi * f);
        std::vector<SequenceOutputs> block(hz.size());
        analysis::SolveBlockTridiagonal(cascade, omega, block);
        for (std::size_t i = 0; i < hz.size(); ++i) {
            const SequenceOutputs exact = analysis::SolveMatched(cascade, omega[i]);
            const double scale = std::abs(exact.desired);
            EXPECT_TRUE(AbsolutelyClose(0.0, std::abs(block[i].desired - exact.desired) / scale,
                                        kTolerance))
                << "desired, f = " << hz[i];
            EXPECT_TRUE(
                AbsolutelyClose(0.0, std::abs(block[i].image - exact.image) / scale, kTolerance))
                << "image, f = " << hz[i];
        }
    });
}

// Every vector width runs the same IEEE operations lane by lane, so all the
// widths this processor has give the same bits (the widest is what the
// program uses). 13 frequencies leave a short last pass at every width.
TEST(BlockSolver, EveryVectorWidthGivesTheSameBits)
{
    BuiltNetwork network = analysis::DesignNetwork(analysis::MakeDesign(5, 300.0, 3000.0, 22.0),
                                                   SectionOrder::Descending, kTerminations[1]);
    std::mt19937_64 bits(7);
    for (analysis::BuiltSection& s : network.sections)
        for (std::size_t k = 0; k < 4; ++k) {
            s.resistorOhm[k] *= 1.0 + 0x1.0p-60 * static_cast<double>(bits() >> 4);
            s.capacitorFarad[k] *= 1.0 + 0x1.0p-60 * static_cast<double>(bits() >> 4);
        }
    const analysis::Cascade cascade = analysis::MakeCascade(network);
    std::vector<double> omega;
    for (double f : analysis::LogSweep(100.0, 10000.0, 13))
        omega.push_back(2.0 * std::numbers::pi * f);
    std::vector<SequenceOutputs> reference(omega.size());
    ASSERT_TRUE(analysis::SolveBlockTridiagonalWithWidth(2, cascade, omega, reference));
    for (int width : analysis::BlockSolverWidths()) {
        std::vector<SequenceOutputs> out(omega.size());
        ASSERT_TRUE(analysis::SolveBlockTridiagonalWithWidth(width, cascade, omega, out));
        for (std::size_t i = 0; i < omega.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "width " << width << ", point " << i);
            EXPECT_TRUE(BitEqual(reference[i].desired.real(), out[i].desired.real()));
            EXPECT_TRUE(BitEqual(reference[i].desired.imag(), out[i].desired.imag()));
            EXPECT_TRUE(BitEqual(reference[i].image.real(), out[i].image.real()));
            EXPECT_TRUE(BitEqual(reference[i].image.imag(), out[i].image.imag()));
        }
    }
    std::vector<SequenceOutputs> unused(omega.size());
    EXPECT_FALSE(analysis::SolveBlockTridiagonalWithWidth(3, cascade, omega, unused));
}

// At 0 Hz the capacitors are open and both sequences pass alike: 0 dB,
// by either solver (the product formula gives |F / -F| = 1).
TEST(Response, DirectCurrentHasNoRejection)
{
    BuiltNetwork network = analysis::DesignNetwork(analysis::MakeDesign(4, 300.0, 3000.0, 22.0),
                                                   SectionOrder::Ascending, kTerminations[1]);
    EXPECT_TRUE(AbsolutelyClose(0.0, analysis::Evaluate(network, 0.0).rejectionDb, 1e-12));
    network.sections[0].resistorOhm[0] *= 1.0 + 1e-12;
    ASSERT_FALSE(analysis::IsMatched(network));
    EXPECT_TRUE(AbsolutelyClose(0.0, analysis::Evaluate(network, 0.0).rejectionDb, 1e-9));
}

TEST(Response, UnusableFrequenciesGiveNaN)
{
    const BuiltNetwork network = analysis::DesignNetwork(
        analysis::MakeDesign(3, 300.0, 3000.0, 22.0), SectionOrder::Ascending, kTerminations[0]);
    const double frequencies[] = {-1.0, std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN()};
    for (double hz : frequencies) {
        const analysis::ResponsePoint point = analysis::Evaluate(network, hz);
        EXPECT_TRUE(std::isnan(point.rejectionDb)) << hz;
        EXPECT_TRUE(std::isnan(point.gainDb)) << hz;
        EXPECT_TRUE(std::isnan(point.phaseErrorDeg)) << hz;
        EXPECT_TRUE(std::isnan(point.amplitudeErrorDb)) << hz;
    }
}

struct FigureCase
{
    SequenceOutputs outputs;
    double rejectionDb;
    double gainDb;
    double phaseErrorDeg;
    double amplitudeErrorDb;
};

// Each row derived by hand from the definitions, with I = 2 (d + i) and
// Q = 2j (i - d) for desired d and image i (one input: the rejected image is
// the image).
const FigureCase kFigureCases[] = {
    // d = 1: I = 2, Q = -2j, I/Q = j.
    {{{1.0, 0.0}, {0.0, 0.0}, {0.0, 0.0}},
     std::numeric_limits<double>::infinity(),
     20.0 * std::log10(2.0),
     0.0,
     0.0},
    // d = 1, i = 0.1: I = 2.2, Q = -1.8j; amplitude 20 log10(1.8 / 2.2).
    {{{1.0, 0.0}, {0.1, 0.0}, {0.1, 0.0}},
     20.0,
     20.0 * std::log10(2.2),
     0.0,
     20.0 * std::log10(1.8 / 2.2)},
    // d = 1, i = 0.1j: I/Q = j (1 + 0.1j)/(1 - 0.1j); phase 2 atan(0.1).
    {{{1.0, 0.0}, {0.0, 0.1}, {0.0, 0.1}},
     20.0,
     20.0 * std::log10(2.0 * std::hypot(1.0, 0.1)),
     2.0 * std::atan(0.1) * 180.0 / std::numbers::pi,
     0.0},
    // i = 1 only: I/Q = -j, arg -90, less 90 is -180, which wraps to +180.
    {{{0.0, 0.0}, {1.0, 0.0}, {1.0, 0.0}},
     -std::numeric_limits<double>::infinity(),
     20.0 * std::log10(2.0),
     180.0,
     0.0},
};

TEST(Response, FiguresFollowTheirDefinitions)
{
    for (const FigureCase& c : kFigureCases) {
        const analysis::ResponsePoint point = analysis::Figures(1000.0, c.outputs);
        SCOPED_TRACE(testing::Message()
                     << "desired " << c.outputs.desired << ", image " << c.outputs.image);
        EXPECT_EQ(point.hz, 1000.0);
        if (std::isinf(c.rejectionDb))
            EXPECT_EQ(point.rejectionDb, c.rejectionDb);
        else
            EXPECT_TRUE(RelativelyClose(c.rejectionDb, point.rejectionDb, 8 * kEps));
        EXPECT_TRUE(RelativelyClose(c.gainDb, point.gainDb, 8 * kEps));
        EXPECT_TRUE(AbsolutelyClose(c.phaseErrorDeg, point.phaseErrorDeg, 1e-12));
        EXPECT_TRUE(AbsolutelyClose(c.amplitudeErrorDb, point.amplitudeErrorDb, 1e-12));
    }
}

TEST(LogSweep, EndsAreExactAndStepsGeometric)
{
    const std::vector<double> hz = analysis::LogSweep(300.0, 3400.0, 65);
    ASSERT_EQ(hz.size(), 65u);
    EXPECT_EQ(hz.front(), 300.0);
    EXPECT_EQ(hz.back(), 3400.0);
    const double ratio = std::pow(3400.0 / 300.0, 1.0 / 64.0);
    for (std::size_t i = 1; i < hz.size(); ++i)
        EXPECT_TRUE(RelativelyClose(ratio, hz[i] / hz[i - 1], 64 * kEps)) << "step " << i;
}

TEST(LogSweep, FewPoints)
{
    EXPECT_TRUE(analysis::LogSweep(300.0, 3000.0, 0).empty());
    EXPECT_EQ(analysis::LogSweep(300.0, 3000.0, 1), std::vector<double>{300.0});
    EXPECT_EQ(analysis::LogSweep(300.0, 3000.0, 2), (std::vector<double>{300.0, 3000.0}));
}

} // namespace
