// SPDX-License-Identifier: GPL-3.0-or-later
// The frequency response of a built network: how well it rejects the image,
// and how its I and Q outputs keep gain, quadrature and balance.
#pragma once

#include "Cascade.h"
#include "Network.h"
#include "Sweep.h"

#include <span>
#include <vector>

namespace analysis {

// The figures from the output sequence components, through squared
// magnitudes (one logarithm each).
// Special cases: an image below about 1e-154 of a volt (a null, over 3000 dB
// down) gives +infinity dB of rejection.
ResponsePoint Figures(double hz, const SequenceOutputs& outputs);

// 20 log10(|c_desired| / |c_rejectedImage|), the rejection alone.
double RejectionDb(const SequenceOutputs& outputs);

// The response at each frequency of hz (in hertz). A matched network is solved
// one sequence at a time (exact, and accurate however deep the rejection);
// any other by block elimination (see BlockSolver.h).
// Special cases: a negative, infinite or NaN frequency gives NaN figures.
// Domain: positive resistors, non-negative capacitors and load, Rs >= 0.
std::vector<ResponsePoint> Response(const BuiltNetwork& network, std::span<const double> hz);

ResponsePoint Evaluate(const BuiltNetwork& network, double hz);

} // namespace analysis
