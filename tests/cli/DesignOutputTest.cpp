// SPDX-License-Identifier: GPL-3.0-or-later
// The table, CSV and JSON texts of a design.
#include "DesignOutput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

// Calls the formatting functions directly, without starting a process, and checks their texts
// character by character or by column. The designs come from CalculateDesign, which also takes
// band edges that are reversed or equal, so the output of values that are not finite can be tested
// here.
TEST(ShortestNumber, ReadsBackToTheSameDouble)
{
    for (double value :
         {300.0, 0.1, 1.0 / 3.0, 2708.985085582766, 1e-320, 1.7976931348623157e308}) {
        const std::string text = ShortestNumber(value);
        EXPECT_EQ(value, std::strtod(text.c_str(), nullptr)) << text;
    }
    EXPECT_EQ("300", ShortestNumber(300.0));
    EXPECT_EQ("0.1", ShortestNumber(0.1));
}

TEST(FormatTable, ColumnsRightAlignedUnderTheirHeaders)
{
    // Twelve sections make the labels grow from one digit to two, which must not shift the
    // columns.
    const Design design = CalculateDesign({12, 300.0, 3000.0, 22.0}, ",");
    const std::string table = FormatTable(design);
    std::size_t start = 0;
    std::vector<std::string> lines;
    for (std::size_t end; (end = table.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(table.substr(start, end - start));
    ASSERT_EQ(14u, lines.size());
    EXPECT_EQ("Sup (dB) " + design.texts.suppression, lines[0]);
    // The index just past the heading, whose text is 6 characters long.
    const std::size_t fEnd = lines[1].find("F (Hz)") + 6;
    const std::size_t rEnd = lines[1].size();
    for (std::size_t i = 2; i < lines.size(); ++i) {
        EXPECT_EQ(0u, lines[i].find(std::string("F").append(std::to_string(i - 1)).append(" ")))
            << lines[i];
        // One decimal for the frequency, three for the resistance below: the comma is 2 or 4
        // places before the column's end.
        EXPECT_EQ(',', lines[i][fEnd - 2]) << lines[i];
        EXPECT_EQ(rEnd, lines[i].size()) << lines[i];
        EXPECT_EQ(',', lines[i][rEnd - 4]) << lines[i];
    }
}

TEST(FormatJson, NonFiniteNumbersAreNullWithTheirTexts)
{
    const Design reversed = CalculateDesign({1, 3000.0, 300.0, 22.0}, ",");
    EXPECT_EQ(
        "{\"inputs\":{\"sections\":1,\"low_hz\":3000,\"high_hz\":300,\"capacitance_nf\":22},"
        "\"suppression_db\":null,\"suppression_text\":\"NaN\",\"sections\":[{\"label\":\"F1 =\","
        "\"f_hz\":null,\"r_kohm\":null,\"f_text\":\"NaN\",\"r_text\":\"NaN\"}]}\n",
        FormatJson(reversed));
    // Equal edges give an infinite suppression, reversed ones NaN; both become null, and only the
    // text tells them apart.
    const Design level = CalculateDesign({1, 1000.0, 1000.0, 22.0}, ",");
    EXPECT_NE(std::string::npos,
              FormatJson(level).find("\"suppression_db\":null,\"suppression_text\":\"∞\""));
}

} // namespace
