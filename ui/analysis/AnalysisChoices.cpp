// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnalysisChoices.h"

namespace analysis_window {

analysis::TolerancePlan TolerancePlanOf(const AnalysisChoices& choices)
{
    analysis::TolerancePlan plan;
    plan.resistorPct = choices.resistorPct;
    plan.capacitorPct = choices.capacitorPct;
    plan.distribution = choices.distribution;
    plan.matched = choices.matched;
    plan.trials = choices.trials;
    plan.seed = kToleranceSeed;
    return plan;
}

} // namespace analysis_window
