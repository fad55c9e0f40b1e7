// SPDX-License-Identifier: GPL-3.0-or-later
// What the analysis window asks besides the design: the choices every front
// end has (Choices.h), with the window's starting values; the limits and
// labels of each typed value are its parameter's (Parameters.h).
#pragma once

#include "Choices.h"

#include <cstdint>

namespace analysis_window {

// The window's tolerance runs start from this seed (quadrature-calc's
// default), so that the same choices always give the same figures; a project
// opened brings its own.
inline constexpr std::uint64_t kToleranceSeed = 1;

using AnalysisChoices = forms::Choices;

// The window's starting values: E96 resistors with the best fit, the
// design's capacitor, 1 % resistors and 2 % capacitors, 10000 trials, a
// 40 dB target, the polyphase ring.
AnalysisChoices StartingChoices();

// The tolerance run these choices ask for, with their seed.
analysis::TolerancePlan TolerancePlanOf(const AnalysisChoices& choices);

} // namespace analysis_window
