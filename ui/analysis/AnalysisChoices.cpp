// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnalysisChoices.h"

namespace analysis_window {

// Lays the window's starting values over the defaults that forms::Choices brings, leaving its
// other members as they are, and takes the tolerance plan, seed included, unchanged from given
// choices.
AnalysisChoices StartingChoices()
{
    AnalysisChoices choices;
    choices.parts.resistors = analysis::Series::E96;
    choices.parts.fit = analysis::ResistorFit::Best;
    choices.tolerance.resistorPct = 1.0;
    choices.tolerance.capacitorPct = 2.0;
    choices.tolerance.trials = 10000;
    choices.tolerance.seed = kToleranceSeed;
    choices.targetDb = 40.0;
    return choices;
}

analysis::TolerancePlan TolerancePlanOf(const AnalysisChoices& choices)
{
    return choices.tolerance;
}

} // namespace analysis_window
