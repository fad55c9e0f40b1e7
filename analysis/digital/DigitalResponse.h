// SPDX-License-Identifier: GPL-3.0-or-later
// The response of a digital all-pass pair (DigitalDesign.h) at frequencies
// of its sample rate, its exact minimum rejection over the band, and the
// fewest sections and coefficient bits for a rejection target.
//
// With A and B the chains' outputs for one input, the figures are the
// all-pass pair's (AllpassResponse.h) with g = |B| / |A| = 1:
//     phaseErrorDeg    arg(B / A) in degrees minus 90, wrapped to (-180, 180]
//     rejectionDb      10 log10((1 + cos e) / (1 - cos e)) = -20 log10 |tan(e / 2)|
//     gainDb, amplitudeErrorDb  exactly 0
// so the pair at f equals the analog pair with the same poles at
// Omega = tan(pi f / fs).
#pragma once

#include "DigitalDesign.h"
#include "MatchedRejection.h"
#include "Sweep.h"

#include <optional>
#include <span>
#include <vector>

namespace analysis {

// The figures at hz. See DigitalResponse.cpp for the algorithm and accuracy.
// Domain 0 <= hz <= sampleHz / 2; other frequencies (and NaN) give NaN
// rejection and phase error (the gains stay 0, the pair is all-pass
// everywhere). At 0 Hz every stage has phase 0: 0 dB (to rounding), -90 degrees.
ResponsePoint EvaluateDigital(const DigitalPair& pair, double sampleHz, double hz);
std::vector<ResponsePoint> DigitalResponse(const DigitalPair& pair, double sampleHz,
                                           std::span<const double> hz);
double DigitalRejectionDb(const DigitalPair& pair, double sampleHz, double hz);

// The group delay of a chain at hz, in samples: -d(phase)/dw, the sum of its
// stages' (1 - a^2) / (1 - 2 a cos w + a^2) for a first-order stage,
// 2 (1 - c^2) / (1 - 2 c cos 2w + c^2) for a second-order one and 1 for a
// delay, w = 2 pi hz / fs. NaN outside 0 <= hz <= sampleHz / 2.
double ChainGroupDelay(const std::vector<Stage>& chain, double sampleHz, double hz);

// The response sweep of a band: LogSweep from lowHz / kSweepBandFactor to
// highHz * kSweepBandFactor, the top cut to sampleHz / 2 where it would pass it.
std::vector<double> DigitalSweep(double sampleHz, double lowHz, double highHz, int points);

// The minimum rejection of the pair over [design.lowHz, design.highHz] and
// where it falls; {NaN, NaN} for a design that is not a digital band.
RejectionMinimum MinimumDigitalRejection(const DigitalPair& pair, const DigitalDesign& design);

// The same, or nullopt as soon as a frequency of the band is found whose
// rejection is below floorDb: whether the pair keeps a target.
std::optional<RejectionMinimum>
MinimumDigitalRejectionAbove(const DigitalPair& pair, const DigitalDesign& design, double floorDb);

// The ideal design's minimum rejection: the elliptic law (SectionCount.h) on
// the prewarped band, exact for the unrounded pair.
double DigitalDesignRejectionDb(const DigitalDesign& design);

// The fewest sections (1..maxSections) whose design keeps targetDb over the
// prewarped band; nullopt as FewestSections gives it.
std::optional<int> FewestDigitalSections(double sampleHz, double lowHz, double highHz,
                                         double targetDb, int maxSections);

// The smallest B in kMinCoefficientBits..kMaxCoefficientBits from which every
// wider rounded pair (MakeDigitalPair(design, b), B <= b <= 53) has a minimum
// rejection of at least targetDb: a floor, not merely the first width that
// meets (a narrower width can meet where a wider one misses). nullopt when
// 53 bits miss, or when the target lies above the ideal design's minimum (no
// pair of M sections beats the elliptic one over its band, so no rounding
// can reach it).
std::optional<int> FewestCoefficientBits(const DigitalDesign& design, double targetDb);

} // namespace analysis
