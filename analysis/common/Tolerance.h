// SPDX-License-Identifier: GPL-3.0-or-later
// How a part's value is spread around its nominal: shared by the Monte-Carlo
// engine and the quick tolerance estimate.
#pragma once

namespace analysis {

// uniform: the relative deviation is uniform within +-t;
// normal: the relative deviation is normal with sigma = t / 3.
enum class Distribution { Uniform, Normal };

// The standard deviation of the relative deviation (a fraction, not percent)
// for a tolerance of tolerancePct percent: t / sqrt(3) for uniform, t / 3 for
// normal.
inline double RelativeSigma(double tolerancePct, Distribution distribution)
{
    const double t = tolerancePct / 100.0;
    return distribution == Distribution::Uniform ? t / 1.7320508075688772 : t / 3.0;
}

} // namespace analysis
