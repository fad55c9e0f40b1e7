// SPDX-License-Identifier: GPL-3.0-or-later
// The rejection of a matched network, one whose sections each have four equal
// resistors and four equal capacitors, so that all a section contributes is its
// frequency F_j = 1 / (2 pi R_j C_j): the ratio of the wanted to the unwanted
// sideband is the product formula the calculator's suppression is built on,
//     A(f) = 20 log10 prod_j |(f + F_j) / (f - F_j)|   (dB).
// This file evaluates A and finds its exact minimum over a band.
#pragma once

#include <optional>
#include <span>
#include <vector>

namespace analysis {

struct RejectionMinimum
{
    double db = 0.0; // the smallest rejection over the band
    double hz = 0.0; // where it falls (the lowest such frequency on a tie)
};

// A(hz) in dB for section frequencies sectionHz (any order, repeats allowed).
// +inf exactly at a section frequency; 0 dB with no sections.
double MatchedRejectionDb(double hz, std::span<const double> sectionHz);

// The minimum of A over [lowHz, highHz] and its frequency, exact to rounding
// (not read off a grid). Section frequencies may lie outside the band.
RejectionMinimum MinimumMatchedRejection(double lowHz, double highHz,
                                         std::span<const double> sectionHz);

// The same minimum, or nullopt as soon as some frequency of the band is found
// whose rejection is floorDb or less: a search for the best of many networks
// passes its best minimum so far and skips the rest of a network that cannot
// beat it.
std::optional<RejectionMinimum> MinimumMatchedRejectionAbove(double lowHz, double highHz,
                                                             std::span<const double> sectionHz,
                                                             double floorDb);

// The minimum of each ripple of A over the band, ascending in frequency: the
// section frequencies inside the band cut it into N_in + 1 ripples, and A has
// one minimum on each (at a band edge for the outer two when A rises from
// there). The network's minimum is the smallest of them.
std::vector<RejectionMinimum> MatchedRejectionRippleMinima(double lowHz, double highHz,
                                                           std::span<const double> sectionHz);

} // namespace analysis
