// SPDX-License-Identifier: GPL-3.0-or-later
// The search grid of a band for an elliptic design's minimum rejection: the
// analog all-pass pair searches it in hertz, the digital pair in prewarped
// frequency; the ripples of both sit where the elliptic law puts them.
#pragma once

#include <vector>

namespace analysis {

// Grid points per ripple of the search grid.
inline constexpr int kRippleGridPoints = 16;

// Frequencies from low to high (both included, ascending) spaced evenly in
// the elliptic argument u of f = low / dn(u, k'), 0 <= u <= K(k'), with
// kRippleGridPoints per ripple of the M-section design: its nulls sit at
// u = (2j - 1) K' / (2M) and its ripple minima at u = j K' / M, so every
// ripple gets the same number of points however unevenly it spans log f (the
// outer ripples of a design are about M times narrower there than the middle
// ones). Symmetric in log f, its edges exact.
// sections < 1 counts as 1. NaN frequencies unless 0 < low <= high < inf.
std::vector<double> RippleGrid(double low, double high, int sections);

} // namespace analysis
