// SPDX-License-Identifier: GPL-3.0-or-later
// What every form's study is exported as, for a spreadsheet, and how every
// export is written: text only, shared by quadrature-calc and the analysis
// window. Each form's netlist and BOM are in its own room.
#pragma once

#include "AtomicFile.h"
#include "Sweep.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace exports {

// f_hz,rejection_db,gain_db,phase_error_deg,amplitude_error_db,noise_nv_rthz and a
// line per point;
// a figure that is not finite is left empty.
std::string ResponseCsv(std::span<const analysis::ResponsePoint> response);

// Replaces the file at path as a whole: writes a temporary file beside it and
// renames it over path, so a failure never leaves half a file; a target that
// is not a regular file (a device, a FIFO) is written in place, a symbolic
// link is followed (ReplaceFile's rules). Throws FileError saying why.
void WriteFileAtomically(const std::string& path, std::string_view content);

} // namespace exports
