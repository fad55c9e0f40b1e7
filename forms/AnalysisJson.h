// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis of a design in any form as one JSON object, for scripts: the
// form's choices, its parts by section, the built network's minimum rejection
// and response, the tolerance study, the fewest sections for a target, the
// form's own keys and its name:
// {<choices>,"parts":[{...},...],"min_rejection_db":x,"min_rejection_hz":x,
//  "gain_min_db":x,"gain_max_db":x,
//  "response":[{"f_hz":x,"rejection_db":x,"gain_db":x,"phase_error_deg":x,
//               "amplitude_error_db":x},...],
//  "tolerance":null|{"distribution":"uniform","tolerance_r_pct":x,
//               "tolerance_c_pct":x,"matched":false,"trials":n,"seed":n,
//               "points":k,"estimate_db":x|null,
//               "min_rejection_db":{"mean":x,"p50":x,"p10":x,"p1":x,"worst":x},
//               "yield":x|null,"match":"none","match_pct":x},
//  "target_db":x|null,"min_sections":n|null,
//  "yield_study":null|{"goal":x,"sections":[{"n":n,"design_db":x,"built_db":x,
//               "p50_db":x,"p10_db":x,"yield":x},...],"min_sections":n|null,
//               "plans":[{"match":"none","yield":x,"min_sections":n|null},...],
//               "recommended":{"match":"capacitors","n":n}|null,
//               "buy":{"resistors_per_section":[n|null,...]|null,
//                      "capacitors":n|null}},
//  <own keys>,"topology":"<form>"}
// on one line without spaces. Numbers in the shortest form that reads back to
// the same double, null when not finite.
#pragma once

#include "BestCapacitor.h"
#include "NetworkForm.h"
#include "YieldStudy.h"

#include <optional>
#include <string>

namespace forms {

// A tolerance study with what it was asked for.
struct ToleranceAnalysis
{
    analysis::TolerancePlan plan;
    analysis::ToleranceStudy study;
};

std::string AnalysisJson(const NetworkForm& form, const FormStudy& study,
                         const std::optional<ToleranceAnalysis>& tolerance,
                         std::optional<double> targetDb,
                         const std::optional<YieldStudy>& yield = std::nullopt,
                         const std::optional<BestCapacitor>& best = std::nullopt);

} // namespace forms
