// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis of a design as one JSON object, for scripts: the choices, the
// parts by section, the built network's minimum rejection and response, the
// tolerance study and the fewest sections for a target.
#pragma once

#include "Study.h"

#include <optional>
#include <string>

namespace exports {

// A tolerance study with what it was asked for.
struct ToleranceAnalysis
{
    analysis::ToleranceSpec spec;
    analysis::ToleranceStudy study;
};

// {"resistors":"E24","fit":"best","capacitors":"given","drive":"push-pull",
//  "source_ohm":x,"load_ohm":x|null,"load_nf":x|null,"order":"ascending",
//  "parts":[{"section":1,"r_ohm":x,"resistors_ohm":[x]|[x,x],
//            "joined":"single"|"series"|"parallel","c_nf":x,"f_hz":x,
//            "f_error_pct":x},...],
//  "min_rejection_db":x,"min_rejection_hz":x,
//  "response":[{"f_hz":x,"rejection_db":x,"gain_db":x,"phase_error_deg":x,
//               "amplitude_error_db":x},...],
//  "tolerance":null|{"distribution":"uniform","tolerance_r_pct":x,
//               "tolerance_c_pct":x,"matched":false,"trials":n,"seed":n,
//               "points":k,"estimate_db":x|null,
//               "min_rejection_db":{"mean":x,"p50":x,"p10":x,"p1":x,"worst":x},
//               "yield":x|null},
//  "target_db":x|null,"min_sections":n|null}
// in that order, on one line without spaces. parts run by the design's
// section number whatever the wiring order; response is the built network's.
// Numbers in the shortest form that reads back to the same double, null when
// not finite; capacitances in nF by FaradToNanofarad.
std::string AnalysisJson(const analysis::StudyRequest& request, const analysis::Study& study,
                         const std::optional<ToleranceAnalysis>& tolerance);

} // namespace exports
