// SPDX-License-Identifier: GPL-3.0-or-later
// The ring's thermal noise by the Nyquist identity: every resistor of a
// passive reciprocal network at one temperature, seen at a port, makes the
// noise of the port's impedance, 4kT Re Z. Z between output nodes 0 and 2 is
// found here from a dense nodal matrix of the network written in the test and
// solved by Eigen with full pivoting, nothing shared with the library's
// per-resistor sum over its banded solve.
#include "polyphase/Noise.h"

#include "NumericCompare.h"

#include <Eigen/Dense>
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

namespace {

using analysis::Drive;
using testing_support::RelativelyClose;
using Complex = std::complex<double>;

// A network whose parts differ phase by phase, so that nothing relies on the
// matched network's symmetry.
analysis::BuiltNetwork Mismatched(Drive drive, double sourceOhm, analysis::SectionOrder order)
{
    analysis::BuiltNetwork network;
    const double baseOhm[] = {33e3, 12e3, 4.7e3};
    for (std::size_t j = 0; j < 3; ++j) {
        analysis::BuiltSection section;
        for (std::size_t k = 0; k < analysis::kPhases; ++k) {
            section.resistorOhm[k] = baseOhm[j] * (1.0 + 0.03 * static_cast<double>(k));
            section.capacitorFarad[k] = 10e-9 * (1.0 - 0.02 * static_cast<double>(k + j));
        }
        network.sections.push_back(section);
    }
    network.order = order;
    network.termination.drive = drive;
    network.termination.sourceOhm = sourceOhm;
    network.termination.loadOhm = 47e3;
    network.termination.loadFarad = 1e-9;
    return network;
}

// Re Z between output nodes 0 and 2. Layer 0 is four nodes: under the
// quadrature drive each goes to ground through its own Rs; under the others
// nodes 0-1 and 2-3 are tied (by a conductance a million times the largest in
// the network) and nodes 0 and 2 go to ground through Rs. Ideal sources
// (Rs = 0) ground them. The sections are wired in `order` as Network.h says.
double OutputResistance(const analysis::BuiltNetwork& network, double hz)
{
    const std::size_t n = 4 * (network.sections.size() + 1);
    const double omega = 2.0 * std::numbers::pi * hz;
    Eigen::MatrixXcd y =
        Eigen::MatrixXcd::Zero(static_cast<Eigen::Index>(n), static_cast<Eigen::Index>(n));
    const auto stamp = [&](std::size_t a, std::size_t b, Complex admittance, bool toGround) {
        const auto i = static_cast<Eigen::Index>(a);
        const auto k = static_cast<Eigen::Index>(b);
        y(i, i) += admittance;
        if (toGround)
            return;
        y(k, k) += admittance;
        y(i, k) -= admittance;
        y(k, i) -= admittance;
    };
    const analysis::Termination& t = network.termination;
    const double rs = t.sourceOhm;
    const bool tied = t.drive != Drive::Quadrature;
    for (std::size_t k = 0; k < 4; k += tied ? 2 : 1)
        stamp(k, k, rs == 0.0 ? 1e12 : 1.0 / rs, true);
    if (tied) {
        stamp(0, 1, 1e6 / 4.7e3, false);
        stamp(2, 3, 1e6 / 4.7e3, false);
    }
    const std::size_t count = network.sections.size();
    for (std::size_t layer = 1; layer <= count; ++layer) {
        const analysis::BuiltSection& s =
            network.sections[network.order == analysis::SectionOrder::Ascending ? layer - 1
                                                                                : count - layer];
        for (std::size_t k = 0; k < 4; ++k) {
            const std::size_t to = 4 * layer + k;
            stamp(4 * (layer - 1) + k, to, 1.0 / s.resistorOhm[k], false);
            stamp(4 * (layer - 1) + (k + 1) % 4, to, Complex(0.0, omega * s.capacitorFarad[k]),
                  false);
        }
    }
    for (std::size_t k = 0; k < 4; ++k)
        stamp(4 * count + k, 0, Complex(1.0 / *t.loadOhm, omega * *t.loadFarad), true);
    Eigen::VectorXcd e = Eigen::VectorXcd::Zero(static_cast<Eigen::Index>(n));
    e(static_cast<Eigen::Index>(4 * count)) = 1.0;
    e(static_cast<Eigen::Index>(4 * count + 2)) = -1.0;
    const Eigen::VectorXcd z = y.fullPivLu().solve(e);
    return (e.transpose() * z)(0).real();
}

// The tie of a million times the largest conductance moves Re Z by about
// 1e-6 of itself; rounding is far below.
constexpr double kTieTolerance = 1e-5;

TEST(Noise, OutputNoiseIsThatOfTheOutputResistance)
{
    const double hz[] = {0.0, 120.0, 800.0, 3000.0, 20000.0};
    for (const Drive drive : {Drive::PushPull, Drive::SingleEnded, Drive::Quadrature})
        for (const double rs : {0.0, 600.0})
            for (const auto order :
                 {analysis::SectionOrder::Ascending, analysis::SectionOrder::Descending}) {
                const analysis::BuiltNetwork network = Mismatched(drive, rs, order);
                const std::vector<analysis::OutputNoise> noise =
                    analysis::NoiseAtOutput(network, hz);
                for (std::size_t i = 0; i < std::size(hz); ++i) {
                    SCOPED_TRACE(testing::Message() << "drive " << static_cast<int>(drive)
                                                    << ", Rs " << rs << ", f " << hz[i]);
                    const double expected = 4.0 * analysis::kBoltzmann * analysis::kNoiseKelvin *
                                            OutputResistance(network, hz[i]);
                    EXPECT_TRUE(RelativelyClose(expected, noise[i].total, kTieTolerance));
                    if (rs == 0.0)
                        EXPECT_TRUE(std::isnan(analysis::NoiseFigureDb(noise[i])));
                    else
                        EXPECT_GT(analysis::NoiseFigureDb(noise[i]), 0.0);
                }
            }
}

// Frequencies the response marks as unusable give no noise.
TEST(Noise, UnusableFrequenciesGiveNaN)
{
    const double hz[] = {-1.0, std::nan(""), INFINITY};
    for (const analysis::OutputNoise& noise : analysis::NoiseAtOutput(
             Mismatched(Drive::PushPull, 600.0, analysis::SectionOrder::Ascending), hz))
        EXPECT_TRUE(std::isnan(noise.total));
}

} // namespace
