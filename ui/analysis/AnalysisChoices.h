// SPDX-License-Identifier: GPL-3.0-or-later
// What the analysis window asks besides the design: the choices every front
// end has (Choices.h), with the window's starting values; the limits and
// labels of each typed value are its parameter's (Parameters.h).
#pragma once

#include "Choices.h"

#include <cstdint>

namespace analysis_window {

// Every tolerance run of the window draws from this seed, so that the same
// choices always give the same figures (and the library gives them too).
inline constexpr std::uint64_t kToleranceSeed = 1;

using AnalysisChoices = forms::Choices;

// The window's starting values: E96 resistors with the best fit, the
// design's capacitor, 1 % resistors and 2 % capacitors, 10000 trials, a
// 40 dB target, the polyphase ring.
AnalysisChoices StartingChoices();

// The tolerance run these choices ask for, with the window's seed.
analysis::TolerancePlan TolerancePlanOf(const AnalysisChoices& choices);

} // namespace analysis_window
