// SPDX-License-Identifier: GPL-3.0-or-later
// The parts of an exported network as its two files list them: the bill of
// materials (CSV) and the netlist's elements.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// One line of the BOM: "designators",value,quantity,series,tolerance with the
// designators quoted and an empty series or tolerance left empty.
struct BomLine
{
    std::vector<std::string> designators;
    std::string value;
    int quantity;
    std::string series;
    std::string tolerance;
    std::string buy; // how many to buy for the matching plan; the quantity when nothing is sorted
};

// The BOM's lines; a test failure for a header or a line of another shape.
std::vector<BomLine> ParseBom(const std::string& csv);

// A value in the letter-for-point code: the letter stands for the decimal
// point and the multiplier ("4k7" is 4700, "22n" 22e-9); nothing for a text
// without such a letter.
std::optional<double> LetterCodeValue(const std::string& text);

// The network's parts in the netlist, by name: every element line before the
// analysis but the sources and the terminations (source resistors RSP and
// RSN, loads RL and CL). Resistors and capacitors with their values; op-amps
// (subcircuit instances X<name>) by their BOM name <name>, with no value.
std::map<std::string, std::optional<double>> NetlistParts(const std::string& netlist);

} // namespace testing_support
