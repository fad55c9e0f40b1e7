// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnalysisChoices.h"

namespace analysis_window {

analysis::ToleranceSpec ToleranceSpecOf(const AnalysisChoices& choices)
{
    analysis::ToleranceSpec spec;
    spec.resistorPct = choices.resistorPct;
    spec.capacitorPct = choices.capacitorPct;
    spec.distribution = choices.distribution;
    spec.matched = choices.matched;
    spec.trials = choices.trials;
    spec.seed = kToleranceSeed;
    return spec;
}

} // namespace analysis_window
