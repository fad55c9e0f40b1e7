// SPDX-License-Identifier: GPL-3.0-or-later
// The polyphase ring's files: its netlist for ngspice and its bill of
// materials.
#pragma once

#include "polyphase/Study.h"

#include <optional>
#include <string>

namespace exports {

// A netlist of the built network for ngspice: the push-pull source, Rs and
// the load; nodes in_p (input nodes 0 and 1), in_n (2 and 3), out0 ... out3;
// an .ac dec analysis over the study's sweep; a .control block that runs it
// and prints the rejection in dB; comments that give the design.
std::string SpiceNetlist(const analysis::StudyRequest& request, const analysis::Study& study);

// One line per distinct part value (BomLines.h):
// designators,value,quantity,series,tolerance,buy; buy for the kinds the
// tolerance plan sorts.
std::string BomCsv(const analysis::StudyRequest& request, const analysis::Study& study,
                   const std::optional<analysis::TolerancePlan>& tolerance);

} // namespace exports
