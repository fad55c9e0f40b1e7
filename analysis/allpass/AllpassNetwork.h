// SPDX-License-Identifier: GPL-3.0-or-later
// The all-pass pair as built: per section its four parts, the sections in
// design order, odd ones in chain A and even ones in chain B (AllpassDesign.h).
//
// A section is the first-order all-pass around an ideal op-amp: the input
// reaches the inverting input through R_g1, R_g2 joins the output to the
// inverting input, R joins the input to the non-inverting input and C that
// input to ground. With rho = R_g2 / R_g1 and s the complex frequency,
//     H(s) = (1 + rho) / (1 + s R C) - rho = (1 - rho s R C) / (1 + s R C),
// the all-pass (1 - s R C) / (1 + s R C) when the gain resistors are equal.
// Both chains take the same input; op-amps with no output resistance make each
// section's output independent of what follows, so the order within a chain
// does not matter.
//
// Real op-amps: a single-pole amplifier of gain-bandwidth GBW,
//     A(s) = A0 / (1 + s A0 / (2 pi GBW)),  A0 = kOpAmpDcGain,
// turns the section into H = A (P - alpha) / (1 + A beta), with
// P = 1 / (1 + s R C), alpha = R_g2 / (R_g1 + R_g2), beta = R_g1 / (R_g1 + R_g2);
// as A grows without bound H tends to the ideal (1 + rho) P - rho.
#pragma once

#include "AllpassDesign.h"

#include <optional>
#include <span>
#include <vector>

namespace analysis {

// The gain resistor R_g of a design when none is chosen.
inline constexpr double kDefaultGainOhm = 10e3;

// The DC gain of a real op-amp (the netlist's op-amp has it too).
inline constexpr double kOpAmpDcGain = 1e6;

struct AllpassSection
{
    double resistorOhm = 0.0;     // R: input to non-inverting input
    double capacitorFarad = 0.0;  // C: non-inverting input to ground
    double inputGainOhm = 0.0;    // R_g1: input to inverting input
    double feedbackGainOhm = 0.0; // R_g2: output to inverting input
};

struct AllpassNetwork
{
    std::vector<AllpassSection> sections; // section n at [n - 1]
    std::optional<double> opAmpGbwHz;     // every op-amp's gain-bandwidth; none: ideal
};

// Section n has resistorOhm[n - 1], capacitorFarad[n - 1] and both gain
// resistors gainOhm. Throws std::invalid_argument when the two lists differ in
// length.
AllpassNetwork AllpassChains(std::span<const double> resistorOhm,
                             std::span<const double> capacitorFarad, double gainOhm);

// The design's exact parts: R_n and the common C, both gain resistors gainOhm.
AllpassNetwork DesignAllpassNetwork(const AllpassDesign& design, double gainOhm);

} // namespace analysis
