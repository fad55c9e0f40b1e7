// SPDX-License-Identifier: GPL-3.0-or-later
// What an analysis is asked for besides the design, the same for every front
// end: the form of the network and the values of the parameters
// (Parameters.h), typed. A form reads the values it uses and leaves the rest.
#pragma once

#include "AllpassNetwork.h"
#include "DesignInput.h"
#include "DigitalDesign.h"
#include "Network.h"
#include "PartsFit.h"
#include "StockFile.h"
#include "Sweep.h"
#include "Taper.h"
#include "TolerancePlan.h"

#include <memory>
#include <optional>
#include <string>

namespace forms {

struct Choices
{
    std::string form = "polyphase"; // a registered form's name (Registry.h)
    analysis::PartsRequest parts;
    // The polyphase ring's circuit.
    analysis::Drive drive = analysis::Drive::PushPull;
    double sourceOhm = 0.0;
    std::optional<double> loadOhm;
    std::optional<double> loadNf;
    analysis::SectionOrder order = analysis::SectionOrder::Ascending;
    bool bestOrder = false; // the order whose band loses least, in place of `order`
    analysis::Taper taper = analysis::Taper::None;
    // The builder's measured parts, placed into the ring in place of the fit.
    std::shared_ptr<const analysis::Stock> stock;
    // The all-pass pair's gain resistors.
    double gainOhm = analysis::kDefaultGainOhm;
    // The digital pair's sample rate, and its coefficients' fractional bits
    // (none: double precision).
    double sampleRateHz = analysis::kDefaultSampleRateHz;
    std::optional<int> coefficientBits;
    std::optional<double> opAmpGbwHz; // none: ideal op-amps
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
