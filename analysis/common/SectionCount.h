// SPDX-License-Identifier: GPL-3.0-or-later
// How many sections a rejection target needs over a band, from the exact
// elliptic relation between the band, the section count and the designed
// network's rejection; and a quick estimate of what part tolerances take away.
#pragma once

#include "Tolerance.h"

#include <optional>

namespace analysis {

// The most sections FewestSections reports by default.
inline constexpr int kMaxReportedSections = 200;

// The minimum rejection over [lowHz, highHz] of the calculator's N-section
// design (its suppression), in dB, from the theta-function form of the
// elliptic relation rather than from the section frequencies.
double DesignRejectionDb(double lowHz, double highHz, int sections);

// The smallest N in 1..maxSections whose design reaches targetDb
// (DesignRejectionDb(N) >= targetDb), nullopt when even maxSections falls
// short or the band or target is not a number, zero or inverted.
std::optional<int> FewestSections(double lowHz, double highHz, double targetDb,
                                  int maxSections = kMaxReportedSections);

// The rejection to expect once each part deviates independently from its
// nominal value by a tolerance of resistorPct / capacitorPct percent:
//     A = -20 log10(10^(-designDb / 20) + sigma / 4),
// sigma^2 = sigma_R^2 + sigma_C^2 with the relative standard deviations of
// RelativeSigma. A first figure to show while a Monte-Carlo run is going.
double QuickToleranceEstimateDb(double designDb, double resistorPct, double capacitorPct,
                                Distribution distribution);

} // namespace analysis
