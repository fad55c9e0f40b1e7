// SPDX-License-Identifier: GPL-3.0-or-later
// The thermal noise of the ring at its I output (V0 - V2): every resistor of
// the sections, the source resistors and the load resistors, each a noise
// current of density 4kT/R across it (T = 290 K), uncorrelated.
#pragma once

#include "Network.h"

#include <span>
#include <vector>

namespace analysis {

inline constexpr double kBoltzmann = 1.380649e-23; // J/K, exact since 2019
inline constexpr double kNoiseKelvin = 290.0;

// Output noise densities in V^2/Hz at one frequency.
struct OutputNoise
{
    double total = 0.0;  // every resistor
    double source = 0.0; // the source resistors alone
};

// The noise at each frequency of hz (in hertz).
//
// Method. The network is reciprocal (its nodal matrix Y is symmetric), so one
// solve per frequency serves every resistor: the node voltages z of
// Y z = e, e a unit current into output node 0 and out of output node 2, give
// the transfer impedance z_a - z_b from a current between nodes a and b to
// V0 - V2. Each resistor R adds 4kT/R |z_a - z_b|^2. Y is banded (a node
// meets only its own layer and the two next to it), so it is factored
// without pivoting within the band: its real part is positive definite.
// Ideal sources (Rs = 0) hold the input nodes at ground: no source noise.
// Domain: as Response (Response.h); a negative or non-finite frequency gives
// NaN.
std::vector<OutputNoise> NoiseAtOutput(const BuiltNetwork& network, std::span<const double> hz);

// The density in nV/sqrt(Hz), and the noise figure 10 log10(total / source)
// in dB (NaN when there is no source noise).
double NoiseNanovoltsPerRootHz(const OutputNoise& noise);
double NoiseFigureDb(const OutputNoise& noise);

} // namespace analysis
