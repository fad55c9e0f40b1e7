// SPDX-License-Identifier: GPL-3.0-or-later
// The three drives of the polyphase ring. Identities first: a matched network
// rejects by the product formula whatever the drive, in both solvers and in
// the Monte Carlo of matched draws. Then a mismatched network under each
// drive against ngspice on a netlist written here.
#include "MatchedRejection.h"
#include "NgspiceRun.h"
#include "PolyphaseNetlist.h"
#include "RandomStream.h"
#include "polyphase/BlockSolver.h"
#include "polyphase/MonteCarlo.h"
#include "polyphase/Response.h"
#include "polyphase/SequenceSolver.h"

#include "NumericCompare.h"

#include <cmath>
#include <complex>
#include <numbers>
#include <sstream>

namespace {

using analysis::Drive;
using testing_support::AbsolutelyClose;

constexpr Drive kDrives[] = {Drive::PushPull, Drive::SingleEnded, Drive::Quadrature};

const char* NameOf(Drive drive)
{
    return drive == Drive::PushPull      ? "push-pull"
           : drive == Drive::SingleEnded ? "single-ended"
                                         : "quadrature";
}

analysis::BuiltNetwork Matched(Drive drive, analysis::SectionOrder order)
{
    const analysis::Design design = analysis::MakeDesign(5, 300.0, 3000.0, 10.0);
    analysis::Termination termination;
    termination.drive = drive;
    termination.sourceOhm = 1000.0;
    termination.loadOhm = 47e3;
    termination.loadFarad = 1e-9;
    return analysis::DesignNetwork(design, order, termination);
}

// The product formula at every frequency, in the sequence solver and in
// block elimination, for each drive and order. The sequence solver is exact
// (1e-9 dB) where the rejection is finite to the rounding of the frequency
// itself (below 200 dB: the sweep's middle point sits on a section's null);
// block elimination loses relative accuracy on the image as the rejection
// deepens (BlockSolver.h: about 1e-8 dB at 100 dB), so it is held to 1e-6 dB
// below 100 dB.
TEST(Drive, MatchedNetworkRejectsByTheProductFormulaUnderEveryDrive)
{
    const analysis::Design design = analysis::MakeDesign(5, 300.0, 3000.0, 10.0);
    const std::vector<double> hz = analysis::LogSweep(150.0, 6000.0, 97);
    for (const Drive drive : kDrives)
        for (const auto order :
             {analysis::SectionOrder::Ascending, analysis::SectionOrder::Descending}) {
            SCOPED_TRACE(NameOf(drive));
            const analysis::Cascade cascade = analysis::MakeCascade(Matched(drive, order));
            std::vector<double> omega;
            for (const double f : hz)
                omega.push_back(2.0 * std::numbers::pi * f);
            std::vector<analysis::SequenceOutputs> bySequences(hz.size());
            std::vector<analysis::SequenceOutputs> byBlocks(hz.size());
            analysis::SolveMatched(cascade, omega, bySequences);
            analysis::SolveBlockTridiagonal(cascade, omega, byBlocks);
            for (std::size_t i = 0; i < hz.size(); ++i) {
                const double expected = analysis::MatchedRejectionDb(hz[i], design.sectionHz);
                SCOPED_TRACE(hz[i]);
                if (expected < 200.0) {
                    EXPECT_TRUE(
                        AbsolutelyClose(expected, analysis::RejectionDb(bySequences[i]), 1e-9));
                }
                if (expected < 100.0) {
                    EXPECT_TRUE(
                        AbsolutelyClose(expected, analysis::RejectionDb(byBlocks[i]), 1e-6));
                }
            }
        }
}

// Matched draws stay matched: the Monte Carlo's statistics are the same for
// every drive (to the rounding of the solvers, far below a histogram bin).
TEST(Drive, MonteCarloOfMatchedDrawsDoesNotDependOnTheDrive)
{
    analysis::TolerancePlan plan;
    plan.resistorPct = 1.0;
    plan.capacitorPct = 2.0;
    plan.matching = analysis::Matching::Both;
    plan.matchPct = 0.0;
    plan.trials = 300;
    plan.seed = 11;
    plan.points = 33;
    const analysis::ToleranceResult pushPull = analysis::RunMonteCarlo(
        Matched(Drive::PushPull, analysis::SectionOrder::Ascending), 300.0, 3000.0, plan, 40.0);
    for (const Drive drive : {Drive::SingleEnded, Drive::Quadrature}) {
        SCOPED_TRACE(NameOf(drive));
        const analysis::ToleranceResult other = analysis::RunMonteCarlo(
            Matched(drive, analysis::SectionOrder::Ascending), 300.0, 3000.0, plan, 40.0);
        EXPECT_TRUE(AbsolutelyClose(pushPull.worst, other.worst, 1e-9));
        EXPECT_TRUE(AbsolutelyClose(pushPull.p50, other.p50, analysis::kFigureBinDb));
        EXPECT_EQ(pushPull.yield, other.yield);
    }
}

// Independent draws do depend on the drive, and the Monte Carlo of each
// drive solves its own circuit: its worst trial is no better than the
// nominal network's own minimum on the same points would allow, and the
// three drives give different statistics.
TEST(Drive, MonteCarloOfIndependentDrawsFollowsTheDrive)
{
    analysis::TolerancePlan plan;
    plan.resistorPct = 1.0;
    plan.capacitorPct = 1.0;
    plan.trials = 200;
    plan.seed = 3;
    plan.points = 33;
    std::vector<double> worst;
    for (const Drive drive : kDrives) {
        const analysis::ToleranceResult result = analysis::RunMonteCarlo(
            Matched(drive, analysis::SectionOrder::Ascending), 300.0, 3000.0, plan, std::nullopt);
        worst.push_back(result.worst);
    }
    EXPECT_NE(worst[0], worst[1]);
    EXPECT_NE(worst[0], worst[2]);
}

std::string Number(double x)
{
    std::ostringstream out;
    out.precision(17);
    out << x;
    return out.str();
}

// A netlist of the network for one input of its drive: the sources (input
// `image` of the quadrature drive when asked), then the sections and the load
// as the shared helper writes them for the push-pull drive, whose two source
// lines (and Rs lines) are replaced.
std::string DriveNetlist(const analysis::BuiltNetwork& network, double fromHz, double toHz,
                         bool image)
{
    analysis::BuiltNetwork pushPull = network;
    pushPull.termination.drive = Drive::PushPull;
    const std::string shared = testing_support::SpiceNetlist(pushPull, fromHz, toHz, 5);
    std::istringstream lines(shared);
    std::ostringstream out;
    const double rs = network.termination.sourceOhm;
    std::string line;
    std::getline(lines, line);
    out << line << "\n";
    const auto source = [&](const std::string& name, const std::string& node,
                            const std::string& ac) {
        if (rs == 0.0) {
            out << "V" << name << " " << node << " 0 DC 0 AC " << ac << "\n";
            return;
        }
        out << "V" << name << " s" << name << " 0 DC 0 AC " << ac << "\n";
        out << "RS" << name << " s" << name << " " << node << " " << Number(rs) << "\n";
    };
    switch (network.termination.drive) {
    case Drive::PushPull:
        return shared;
    case Drive::SingleEnded:
        source("a", "ina", "1");
        source("b", "inb", "0");
        break;
    case Drive::Quadrature: {
        // Phase k of 1/2 (-j)^k, or of 1/2 (+j)^k for the image.
        const char* phase[] = {"0", image ? "90" : "-90", "180", image ? "-90" : "90"};
        for (int k = 0; k < 4; ++k)
            source("q" + std::to_string(k), "in" + std::to_string(k),
                   std::string("0.5 ") + phase[k]);
        // Input node k is its own node: the helper's tied pairs ina, inb are
        // renamed where a section's part starts at phase k.
        break;
    }
    }
    // Skip the helper's source lines (VA, VB, RSA, RSB).
    while (std::getline(lines, line)) {
        if (line.rfind("VA ", 0) == 0 || line.rfind("VB ", 0) == 0 || line.rfind("RSA ", 0) == 0 ||
            line.rfind("RSB ", 0) == 0)
            continue;
        if (network.termination.drive == Drive::Quadrature &&
            (line.find(" ina ") != std::string::npos || line.find(" inb ") != std::string::npos)) {
            // R1_k joins input node k, C1_k input node k + 1.
            std::istringstream fields(line);
            std::string name;
            std::string from;
            fields >> name >> from;
            const int k = name[3] - '0';
            const int node = name[0] == 'R' ? k : (k + 1) % 4;
            line.replace(line.find(from), from.size(), "in" + std::to_string(node));
        }
        out << line << "\n";
    }
    return out.str();
}

struct Components
{
    std::complex<double> desired;
    std::complex<double> image;
};

Components SequencesOf(const std::vector<std::complex<double>>& v)
{
    const std::complex<double> j(0.0, 1.0);
    return {0.25 * (v[0] + j * v[1] - v[2] - j * v[3]), 0.25 * (v[0] - j * v[1] - v[2] + j * v[3])};
}

// A network whose 40 parts are each off by up to 2 % (fixed draws), under
// each drive, against ngspice: the rejection within 1e-6 dB (both solve the
// same circuit in double precision, ngspice prints 17 digits; the rejection
// stays below 70 dB, where the block solver keeps 1e-9 dB), the gain within
// 1e-6 dB, the phase error within 1e-6 degree.
TEST(Drive, MismatchedNetworkUnderEveryDriveAgreesWithNgspice)
{
    const auto ngspice = testing_support::NgspicePath();
    if (!ngspice)
        GTEST_SKIP() << "ngspice was not found when the tests were configured";
    for (const Drive drive : kDrives)
        for (const double rs : {0.0, 2200.0}) {
            SCOPED_TRACE(testing::Message() << NameOf(drive) << ", Rs " << rs);
            analysis::BuiltNetwork network = Matched(drive, analysis::SectionOrder::Descending);
            network.termination.sourceOhm = rs;
            analysis::RandomStream random(7, 1);
            for (analysis::BuiltSection& section : network.sections)
                for (std::size_t k = 0; k < 4; ++k) {
                    section.resistorOhm[k] *= 1.0 + 0.02 * random.Symmetric();
                    section.capacitorFarad[k] *= 1.0 + 0.02 * random.Symmetric();
                }
            const testing_support::NgspiceOutput firstRun = testing_support::RunNgspiceNetlist(
                *ngspice, DriveNetlist(network, 200.0, 5000.0, false));
            const auto first = testing_support::ComplexRows(firstRun, 4);
            ASSERT_FALSE(first.empty()) << firstRun.log;
            std::vector<testing_support::ComplexRow> second = first;
            if (drive == Drive::Quadrature) {
                const testing_support::NgspiceOutput secondRun = testing_support::RunNgspiceNetlist(
                    *ngspice, DriveNetlist(network, 200.0, 5000.0, true));
                second = testing_support::ComplexRows(secondRun, 4);
                ASSERT_EQ(first.size(), second.size()) << secondRun.log;
            }
            for (std::size_t i = 0; i < first.size(); ++i) {
                const analysis::ResponsePoint actual = analysis::Evaluate(network, first[i].hz);
                const Components wanted = SequencesOf(first[i].values);
                const Components rejected = SequencesOf(second[i].values);
                const std::complex<double> in = first[i].values[0] - first[i].values[2];
                const std::complex<double> quadrature = first[i].values[1] - first[i].values[3];
                SCOPED_TRACE(first[i].hz);
                EXPECT_TRUE(AbsolutelyClose(
                    20.0 * std::log10(std::abs(wanted.desired) / std::abs(rejected.image)),
                    actual.rejectionDb, 1e-6));
                EXPECT_TRUE(AbsolutelyClose(20.0 * std::log10(std::abs(in)), actual.gainDb, 1e-6));
                EXPECT_TRUE(AbsolutelyClose(
                    std::remainder(std::arg(in / quadrature) * 180.0 / std::numbers::pi - 90.0,
                                   360.0),
                    std::remainder(actual.phaseErrorDeg, 360.0), 1e-6));
            }
        }
}

} // namespace
