// SPDX-License-Identifier: GPL-3.0-or-later
// What a study is exported as, for a simulator, a buyer and a spreadsheet:
// text only, shared by quadrature-calc and the analysis window.
#pragma once

#include "AllpassStudy.h"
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

// A netlist of the built all-pass pair for ngspice: 1 V from an ideal source
// into node in, chain A's sections (odd) from in to out_a and chain B's
// (even) from in to out_b, lowest pole first, each around the subcircuit
// OPAMP, an ideal op-amp of gain 1e6 (a voltage-controlled voltage source);
// the same .ac dec analysis and .control block as the polyphase netlist, with
// the rejection 10 log10((1 + 2g cos e + g^2) / (1 - 2g cos e + g^2)) of
// AllpassResponse.h formed from V(out_a) and V(out_b); comments that give the
// design. Part names as Designators.h gives them.
std::string SpiceNetlist(const analysis::AllpassStudyRequest& request,
                         const analysis::AllpassStudy& study);

// One line per distinct part value: designators,value,quantity,series,tolerance.
std::string BomCsv(const analysis::StudyRequest& request, const analysis::Study& study,
                   const std::optional<analysis::TolerancePlan>& tolerance);

// The same for the all-pass pair: per section the pole resistor's parts, two
// gain resistors (series "given", the resistor tolerance), the capacitor and
// an op-amp (value "op-amp", no series or tolerance).
std::string BomCsv(const analysis::AllpassStudyRequest& request,
                   const analysis::AllpassStudy& study,
                   const std::optional<analysis::TolerancePlan>& tolerance);

// f_hz,rejection_db,gain_db,phase_error_deg,amplitude_error_db and a line per point.
std::string ResponseCsv(std::span<const analysis::ResponsePoint> response);

// Replaces the file at path as a whole: writes a temporary file beside it and
// renames it over path, so a failure never leaves half a file; a target that
// is not a regular file (a device, a FIFO) is written in place, a symbolic
// link is followed (ReplaceFile's rules). Throws FileError saying why.
void WriteFileAtomically(const std::string& path, std::string_view content);

} // namespace exports
