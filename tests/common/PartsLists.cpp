// SPDX-License-Identifier: GPL-3.0-or-later
#include "PartsLists.h"

#include "TextNumbers.h"

#include <gtest/gtest.h>

#include <sstream>

namespace testing_support {
namespace {

// rfind with position 0 tests for a prefix, so any name that begins with RL or CL counts as a
// load, such as RL1.
bool IsTermination(const std::string& name)
{
    return name == "RSP" || name == "RSN" || name.rfind("RL", 0) == 0 || name.rfind("CL", 0) == 0;
}

} // namespace

std::vector<BomLine> ParseBom(const std::string& csv)
{
    std::vector<BomLine> lines;
    std::istringstream in(csv);
    std::string line;
    std::getline(in, line);
    // A wrong header fails the test, but the lines after it are still read.
    EXPECT_EQ("designators,value,quantity,series,tolerance,buy", line);
    while (std::getline(in, line)) {
        const std::size_t close = line.find('"', 1);
        EXPECT_EQ('"', line.front()) << line;
        // The last condition makes sure something follows the closing quote, the comma in a
        // well-formed line, so that substr(close + 2) below stays within the line.
        if (line.front() != '"' || close == std::string::npos || close + 2 > line.size()) {
            ADD_FAILURE() << "not a BOM line: " << line;
            continue;
        }
        std::vector<std::string> rest = Split(line.substr(close + 2), ',');
        // Split yields no field after a final separator: "4k7,2,,," gives four fields and is
        // filled up to five. The padding also makes rest[1] valid for a shorter line, whose empty
        // quantity is then reported.
        while (rest.size() < 5)
            rest.emplace_back(); // an empty series, tolerance or count to buy at the end
        const std::optional<double> quantity = ParseNumber(rest[1]);
        EXPECT_EQ(5u, rest.size()) << line;
        EXPECT_TRUE(quantity.has_value()) << line;
        if (rest.size() != 5 || !quantity)
            continue;
        lines.push_back({Split(line.substr(1, close - 1), ','), rest[0],
                         static_cast<int>(*quantity), rest[2], rest[3], rest[4]});
    }
    return lines;
}

std::optional<double> LetterCodeValue(const std::string& text)
{
    const std::map<char, int> exponents = {{'R', 0},   {'k', 3},  {'M', 6},  {'G', 9},  {'T', 12},
                                           {'p', -12}, {'n', -9}, {'u', -6}, {'m', -3}, {'F', 0}};
    // The first letter of the table decides. The number is rebuilt as text and parsed once, so it
    // rounds like a literal: "4k7" becomes "4.7e3", "22n" becomes "22.e-9" and "R47" becomes
    // ".47e0".
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto letter = exponents.find(text[i]);
        if (letter != exponents.end())
            return ParseNumber(text.substr(0, i) + "." + text.substr(i + 1) + "e" +
                               std::to_string(letter->second));
    }
    return std::nullopt;
}

std::map<std::string, std::optional<double>> NetlistParts(const std::string& netlist)
{
    std::map<std::string, std::optional<double>> parts;
    std::istringstream in(netlist);
    for (std::string line; std::getline(in, line) && line.rfind(".ac", 0) != 0;) {
        const std::vector<std::string> fields = Split(line, ' ');
        // Blank lines and lines that begin with a space have no name in the first field and are
        // passed over.
        if (fields.empty() || fields[0].empty())
            continue;
        const char kind = fields[0][0];
        // Four fields are the name, two nodes and the value. A value that is not a plain number,
        // such as "4.7k", leaves the part listed without one.
        if (fields.size() == 4 && (kind == 'R' || kind == 'C') && !IsTermination(fields[0]))
            parts[fields[0]] = ParseNumber(fields[3]);
        else if (fields.size() == 5 && kind == 'X')
            parts[fields[0].substr(1)] = std::nullopt;
    }
    return parts;
}

} // namespace testing_support
