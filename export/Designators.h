// SPDX-License-Identifier: GPL-3.0-or-later
// The names of a built network's parts, the same in the netlist and the BOM.
//
// Polyphase network: R<s>_<k> and C<s>_<k> are the resistor and capacitor of
// section s (the design's number, 1 = lowest frequency, whatever the wiring
// order) that feed phase k (0 to 3) of the section's output; a resistor made
// of two parts is R<s>_<k>a and R<s>_<k>b.
//
// All-pass pair: section n (the design's number, 1 = lowest pole, whatever
// its chain) has the pole resistor R<n> (R<n>a and R<n>b when made of two
// parts), the capacitor C<n>, the gain resistors RG<n>_1 (from the section's
// input) and RG<n>_2 (from its output) to the inverting input, and the op-amp
// U<n>. The netlist instantiates the op-amp as the subcircuit X<designator>,
// SPICE's letter for a subcircuit before the BOM's name.
#pragma once

#include <cstddef>
#include <string>

namespace exports {

// part: 0 or 1 of partCount (1 or 2) parts.
std::string ResistorDesignator(int section, std::size_t phase, std::size_t part,
                               std::size_t partCount);
std::string CapacitorDesignator(int section, std::size_t phase);

// The all-pass pair's parts. part: 0 or 1 of partCount (1 or 2) parts.
std::string PoleResistorDesignator(int section, std::size_t part, std::size_t partCount);
std::string PoleCapacitorDesignator(int section);
enum class GainResistor { Input, Feedback };
std::string GainResistorDesignator(int section, GainResistor which);
std::string OpAmpDesignator(int section);

} // namespace exports
