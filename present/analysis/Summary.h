// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis window's summary: the figures of one analysis as rows of
// label and value texts.
#pragma once

#include "Choices.h"
#include "NetworkForm.h"
#include "TolerancePlan.h"

#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace analysis_window {

// Where the tolerance run stands.
enum class ToleranceStage { Waiting, Running, Finished, Stopped };

struct SummaryRow
{
    std::string label;
    std::string value;
};

struct SummaryFacts
{
    double designDb = 0.0; // the ideal design's minimum rejection
    // The chosen parts' minimum rejection. In the polyphase ring each
    // section's four resistors and four capacitors are equal, so it depends on
    // neither drive, load nor order; the all-pass chains have none of these.
    double builtDb = 0.0;
    double builtHz = 0.0;   // where it falls
    double gainMinDb = 0.0; // the built network's gain over the band
    double gainMaxDb = 0.0;
    // The worst noise figure over the band; NaN where not computed (no row).
    double noiseFigureMaxDb = std::numeric_limits<double>::quiet_NaN();
    std::vector<int> lowResistorSections;  // resistors below 1 kOhm (op-amp drive)
    std::vector<int> highResistorSections; // above 1 MOhm (noise and bias current)
    bool matched = false;                  // matched parts: no quick estimate
    std::optional<double> estimateDb;      // the quick tolerance estimate
    std::optional<double> targetDb;
    std::optional<int> fewestSections; // for the target
    ToleranceStage stage = ToleranceStage::Waiting;
    int requestedTrials = 0;
    const analysis::ToleranceResult* tolerance = nullptr; // Finished or Stopped
    bool tolerances = true;        // the form's parts vary: the tolerance rows are shown
    std::vector<SummaryRow> extra; // the form's own rows, shown last
};

// The facts of a study made in form with choices (the form's own rows among
// them): its quick estimate, and its tolerance run at stage with its result
// when it has one (Finished or Stopped).
SummaryFacts FactsOf(const forms::FormStudy& study, const forms::NetworkForm& form,
                     const forms::Choices& choices, std::optional<double> estimateDb,
                     ToleranceStage stage, const analysis::ToleranceResult* tolerance,
                     std::string_view separator);

// The rows in the order shown; decibels and percentages cut to one decimal
// with separator as the decimal point.
std::vector<SummaryRow> SummaryRowsOf(const SummaryFacts& facts, std::string_view separator);

} // namespace analysis_window
