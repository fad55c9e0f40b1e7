// SPDX-License-Identifier: GPL-3.0-or-later
// The parts of a built network as a table of texts, one row per section in
// the design's order: what the window shows and what it copies to the
// clipboard for a spreadsheet.
#pragma once

#include "AllpassPartsFit.h"
#include "PartsFit.h"

#include <string>
#include <string_view>
#include <vector>

namespace analysis_window {

struct TextTable
{
    std::vector<std::string> headers;
    std::vector<std::vector<std::string>> rows;
};

// Section, exact F and R, the chosen resistor (one part, "a + b" in series or
// "a ∥ b" in parallel, in ohm), the capacitor in nF, the built F and its
// error in percent. Numbers use separator as the decimal point.
TextTable PartsTableOf(const analysis::PartsFitResult& fit, std::string_view separator);

// The all-pass chains' parts: the same columns with each section's chain ("A"
// or "B") after its number, and its pole in place of F.
TextTable PartsTableOf(const analysis::AllpassPartsFit& fit, std::string_view separator);

// The table as tab-separated text: the headers, then each row, every line
// ended by "\n".
std::string TabSeparated(const TextTable& table);

} // namespace analysis_window
