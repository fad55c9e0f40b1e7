// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis of a design as one JSON object, for scripts: the choices, the
// parts by section, the built network's minimum rejection and response, the
// tolerance study and the fewest sections for a target.
#pragma once

#include "AllpassStudy.h"
#include "Study.h"

#include <optional>
#include <string>

namespace exports {

// A tolerance study with what it was asked for.
struct ToleranceAnalysis
{
    analysis::TolerancePlan plan;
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

// The all-pass pair's analysis in the same shape, the same keys in the same
// order, and two more at the end, "gain_ohm":x (both gain resistors of every
// section) and "topology":"allpass"; each part ends with "chain":"A"|"B", and
// its f_hz and f_error_pct are the built pole's. The circuit's keys give the
// circuit the pair is analysed in: "drive":"single-ended" (one ideal source
// into both chains), "source_ohm":0, "load_ohm":null and "load_nf":null (the
// op-amps' outputs are not loaded), "order":"ascending" (each chain's
// sections lowest pole first; with ideal op-amps the order does not matter).
// The tolerance's "matched" is false: every part varies on its own.
std::string AnalysisJson(const analysis::AllpassStudyRequest& request,
                         const analysis::AllpassStudy& study,
                         const std::optional<ToleranceAnalysis>& tolerance);

} // namespace exports
