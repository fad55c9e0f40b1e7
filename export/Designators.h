// SPDX-License-Identifier: GPL-3.0-or-later
// The names of a built network's parts, the same in the netlist and the BOM:
// R<s>_<k> and C<s>_<k> are the resistor and capacitor of section s (the
// design's number, 1 = lowest frequency, whatever the wiring order) that feed
// phase k (0 to 3) of the section's output; a resistor made of two parts is
// R<s>_<k>a and R<s>_<k>b.
#pragma once

#include <cstddef>
#include <string>

namespace exports {

// part: 0 or 1 of partCount (1 or 2) parts.
std::string ResistorDesignator(int section, std::size_t phase, std::size_t part,
                               std::size_t partCount);
std::string CapacitorDesignator(int section, std::size_t phase);

} // namespace exports
