// SPDX-License-Identifier: GPL-3.0-or-later
// What a study is exported as, for a simulator, a buyer and a spreadsheet:
// text only, shared by quadrature-calc and the analysis window.
#pragma once

#include "AnalysisJson.h"
#include "AtomicFile.h"
#include "MonteCarlo.h"
#include "Response.h"
#include "Study.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace exports {

// A netlist of the built network for ngspice: the push-pull source, Rs and
// the load; nodes in_p (input nodes 0 and 1), in_n (2 and 3), out0 ... out3;
// an .ac dec analysis over the study's sweep; a .control block that runs it
// and prints the rejection in dB; comments that give the design.
std::string SpiceNetlist(const analysis::StudyRequest& request, const analysis::Study& study);

// One line per distinct part value: designators,value,quantity,series,tolerance.
std::string BomCsv(const analysis::StudyRequest& request, const analysis::Study& study,
                   const std::optional<analysis::ToleranceSpec>& tolerance);

// f_hz,rejection_db,gain_db,phase_error_deg,amplitude_error_db and a line per point.
std::string ResponseCsv(std::span<const analysis::ResponsePoint> response);

// Replaces the file at path as a whole: writes a temporary file beside it and
// renames it over path (ReplaceFile), so a failure never leaves half a file. Throws
// std::runtime_error saying why on failure.
void WriteFileAtomically(const std::string& path, std::string_view content);

} // namespace exports
