// SPDX-License-Identifier: GPL-3.0-or-later
// The exact response of a matched cascade, solved one sequence at a time.
#pragma once

#include "Cascade.h"

#include <span>

namespace analysis {

// SolveMatched: the output sequence components of a matched cascade (the four
// conductances of each section equal, likewise the capacitances; only phase 0
// is read) at angular frequency omega (rad/s).
//
// Method. Every section and the load are unchanged by turning the phases one
// step, so the phase sequences V_k = lambda^k (lambda in {1, j, -1, -j}) do
// not mix inside the cascade. The whole circuit, drive included, turns into
// its negative under a half turn, so V_k+2 = -V_k everywhere and the
// lambda = +-1 sequences vanish; the input pairs then sit at Va and -Va. The
// single-ended drive is the push-pull one plus 1/2 V into both pairs, which
// the half turn leaves as it is: that part excites lambda = +-1 alone, so the
// outputs are the push-pull drive's. For
// lambda = +-j a section with conductance g and capacitor admittance y = j w C
// passes its input sequence voltage a to its output b with
//     b = (g + lambda y) a / (g + y + Y),
// where Y is the admittance seen downstream of the output, and presents
//     Y' = g + y - (g^2 + y^2) / (g + y + Y)
// to its input; since lambda + 1/lambda = 0 for both sequences, Y' is the
// same for both, and the recursion starts from the load admittance. The tied
// input nodes then present 2 Y'_input to each source, so the input pair sits
// at Va = 1/2 / (1 + 2 Rs Y'_input), with sequence components
// c(+j) = Va (1 - j)/2 and c(-j) = Va (1 + j)/2. The quadrature drive puts
// one sequence at a time on the four input nodes, each node alone behind its
// Rs: the desired input's c(-j) and the image input's c(+j) are both
// 1/2 / (1 + Rs Y'_input), and the desired input makes no image.
// The image factor g + j y = g - w C vanishes at the section's frequency; the
// ratio of the two factors, (g + w C)/(g - w C) = (F + f)/(F - f), is why the
// rejection of a matched network does not depend on the source, the load,
// the order or the drive.
//
// Domain: omega >= 0, positive conductances and non-negative capacitances,
// Rs >= 0. An empty cascade passes the input to the load. No allocation.
// Cost: one complex reciprocal, two complex products and a few real-by-complex
// products per section.
// Accuracy: each component carries the relative rounding of its own products
// (a few ulp per section), however deep the image null: within 1.3e-12 dB of
// the product formula up to N = 12 and 133 dB (measured in the tests).
SequenceOutputs SolveMatched(const Cascade& cascade, double omega);

// The same at each omega[i], written to out[i] (out at least as long), several
// frequencies interleaved; each result is bit for bit the single one's.
void SolveMatched(const Cascade& cascade, std::span<const double> omega,
                  std::span<SequenceOutputs> out);

} // namespace analysis
