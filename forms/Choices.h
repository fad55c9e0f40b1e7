// SPDX-License-Identifier: GPL-3.0-or-later
// What an analysis is asked for besides the design, the same for every front
// end: the form of the network and the values of the parameters
// (Parameters.h): those every form may use typed, each form's own among its
// own values, which the form reads in its own room. A form reads the values
// it uses and leaves the rest.
#pragma once

#include "DesignInput.h"
#include "OwnValues.h"
#include "PartsFit.h"
#include "StockFile.h"
#include "Sweep.h"
#include "TolerancePlan.h"

#include <memory>
#include <optional>
#include <string>

namespace forms {

struct Choices
{
    std::string form = "polyphase"; // a registered form's name (Registry.h)
    analysis::PartsRequest parts;
    // The builder's measured parts, placed into the network in place of the
    // fit. Like each section's own capacitor (in parts), typed here: the
    // parts table and the yield study of every front end reach them.
    std::shared_ptr<const analysis::Stock> stock;
    // The values of the parameters that belong to one form alone, read by
    // that form in its own types.
    OwnValues own;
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
