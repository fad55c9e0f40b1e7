// SPDX-License-Identifier: GPL-3.0-or-later
// The frequency response of the all-pass pair: with A and B the outputs of
// chains A and B for one input (B leads A by about 90 degrees), the same
// figures as the polyphase network's, A in the place of I and B of Q:
//     phaseErrorDeg    arg(B / A) in degrees minus 90, wrapped to (-180, 180]
//     amplitudeErrorDb 20 log10(|B| / |A|)
//     gainDb           20 log10 |A|
//     rejectionDb      10 log10((1 + 2 g cos e + g^2) / (1 - 2 g cos e + g^2)),
//                      g = |B| / |A| and e the phase error, the ratio of the
//                      wanted to the unwanted sideband of a phasing SSB
//                      system built on the pair.
// With ideal parts the rejection equals the polyphase network's of as many
// sections at every frequency.
#pragma once

#include "AllpassNetwork.h"
#include "Sweep.h"

#include <span>
#include <vector>

namespace analysis {

// The figures at each frequency of hz (in hertz). See AllpassResponse.cpp for
// the algorithm and accuracy.
// Special cases: a negative, infinite or NaN frequency gives NaN figures; at
// 0 Hz, and with no sections, A = B = 1: 0 dB of rejection, -90 degrees.
// Domain: positive resistors, non-negative capacitors.
std::vector<ResponsePoint> AllpassResponse(const AllpassNetwork& network,
                                           std::span<const double> hz);

ResponsePoint EvaluateAllpass(const AllpassNetwork& network, double hz);

// The rejection alone, in dB (NaN where EvaluateAllpass gives NaN).
double AllpassRejectionDb(const AllpassNetwork& network, double hz);

} // namespace analysis
