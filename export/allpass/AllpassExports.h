// SPDX-License-Identifier: GPL-3.0-or-later
// The all-pass pair's files: its netlist for ngspice and its bill of
// materials.
#pragma once

#include "AllpassStudy.h"

#include <optional>
#include <string>

namespace exports {

// A netlist of the built all-pass pair for ngspice: 1 V from an ideal source
// into node in, chain A's sections (odd) from in to out_a and chain B's
// (even) from in to out_b, lowest pole first, each around the subcircuit
// OPAMP, an ideal op-amp of gain 1e6 (a voltage-controlled voltage source),
// or with the request's gain-bandwidth a single pole of DC gain kOpAmpDcGain;
// an .ac dec analysis over the study's sweep and a .control block (SpiceText.h), with
// the rejection 10 log10((1 + 2g cos e + g^2) / (1 - 2g cos e + g^2)) of
// AllpassResponse.h formed from V(out_a) and V(out_b); comments that give the
// design. Part names as Designators.h gives them.
std::string SpiceNetlist(const analysis::AllpassStudyRequest& request,
                         const analysis::AllpassStudy& study);

// One line per distinct part value (BomLines.h): per section the pole resistor's parts, two
// gain resistors (series "given", the resistor tolerance), the capacitor and
// an op-amp (value "op-amp", no series or tolerance).
std::string BomCsv(const analysis::AllpassStudyRequest& request,
                   const analysis::AllpassStudy& study,
                   const std::optional<analysis::TolerancePlan>& tolerance);

} // namespace exports
