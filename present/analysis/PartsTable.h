// SPDX-License-Identifier: GPL-3.0-or-later
// The parts of a built network as a table of texts, one row per section in
// the design's order: what the window shows and what it copies to the
// clipboard for a spreadsheet.
#pragma once

#include "PartsRows.h"

#include <string>
#include <string_view>
#include <vector>

namespace analysis_window {

struct TextTable
{
    std::vector<std::string> headers;
    std::vector<std::vector<std::string>> rows;
};

// The window's columns of a form's parts (forms::PartsTable::window): section
// numbers and labels as they are, frequencies to 0.01 Hz, resistances to
// 0.1 Ohm, the chosen resistor (one part, "a + b" in series or "a ∥ b" in
// parallel, in ohm) and capacitor (nF) as their values, errors to 0.001 %.
// Numbers use separator as the decimal point.
TextTable PartsTableOf(const forms::PartsTable& parts, std::string_view separator);

// The table as tab-separated text: the headers, then each row, every line
// ended by "\n".
std::string TabSeparated(const TextTable& table);

} // namespace analysis_window
