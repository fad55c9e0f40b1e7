// SPDX-License-Identifier: GPL-3.0-or-later
// The impedance taper of the ring: each section keeps its frequency F_j but
// takes its own capacitor C_j (and R_j = 1 / (2 pi F_j C_j)), chosen so that
// the band's lowest gain is as high as it can be for the drive, the source,
// the load and the order. A matched ring's rejection does not depend on the
// impedance levels, so the taper changes only the loss.
#pragma once

#include "Design.h"
#include "Network.h"
#include "StandardSeries.h"

#include <span>
#include <string_view>
#include <vector>

namespace analysis {

enum class Taper { None, Optimal };

// Each C_j stays within [C / kTaperSpan, C * kTaperSpan] of the design's C,
// and each R_j within [kTaperMinOhm, kTaperMaxOhm].
inline constexpr double kTaperSpan = 10.0;
inline constexpr double kTaperMinOhm = 10.0;
inline constexpr double kTaperMaxOhm = 10e6;

// The band's lowest gain_db of the matched ring whose section j has the
// capacitor capacitorFarad[j] and the resistor 1 / (2 pi F_j C_j).
double TaperedMinGainDb(const Design& design, std::span<const double> capacitorFarad,
                        SectionOrder order, const Termination& termination);

// The capacitors (design order, farad) that make TaperedMinGainDb highest
// within the bounds above: Nelder-Mead on ln C_j, each point held inside the
// bounds, restarted from its best point until a restart gains no more.
std::vector<double> OptimalTaper(const Design& design, SectionOrder order,
                                 const Termination& termination);

// Each capacitor taken to the value of the series nearest to it in log
// (1 pF .. 10 uF), a tie to the lower value as in every other part fit.
std::vector<double> NearestSeriesCapacitors(std::span<const double> capacitorFarad, Series series);

} // namespace analysis
