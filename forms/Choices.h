// SPDX-License-Identifier: GPL-3.0-or-later
// What an analysis is asked for besides the design, the same for every front
// end: the form of the network and the values of the parameters
// (Parameters.h), typed. A form reads the values it uses and leaves the rest.
#pragma once

#include "AllpassNetwork.h"
#include "Network.h"
#include "PartsFit.h"
#include "Sweep.h"
#include "TolerancePlan.h"

#include <optional>
#include <string>

namespace forms {

// The design an analysis starts from, as typed in the calculator.
struct DesignInput
{
    int sections = 0;
    double lowHz = 0.0;
    double highHz = 0.0;
    double capacitanceNf = 0.0;
};

struct Choices
{
    std::string form = "polyphase"; // a registered form's name (Registry.h)
    analysis::PartsRequest parts;
    // The polyphase ring's circuit.
    double sourceOhm = 0.0;
    std::optional<double> loadOhm;
    std::optional<double> loadNf;
    analysis::SectionOrder order = analysis::SectionOrder::Ascending;
    // The all-pass pair's gain resistors.
    double gainOhm = analysis::kDefaultGainOhm;
    // The Monte-Carlo settings; the study runs when a tolerance is above 0.
    analysis::TolerancePlan tolerance;
    std::optional<double> targetDb;
    // The yield goal in percent of the fewest-sections search (needs the
    // target); none for no search.
    std::optional<double> yieldPct;
    int responsePoints = analysis::kDefaultResponsePoints;

    bool RunsToleranceStudy() const
    {
        return tolerance.resistorPct > 0.0 || tolerance.capacitorPct > 0.0;
    }
};

} // namespace forms
