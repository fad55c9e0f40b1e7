// SPDX-License-Identifier: GPL-3.0-or-later
// Text from outside written into the files: a CSV cell a spreadsheet reads
// as that text, not as a formula, and a JSON string that holds it whole.
#include "CsvText.h"
#include "JsonObject.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CsvText, CellsASpreadsheetWouldRunAreText)
{
    const struct
    {
        std::string text;
        std::string cell;
    } cases[] = {
        {"r1", "r1"},
        {"", ""},
        {"a=b", "a=b"},
        {"=cmd|'/C calc'!A0", "'=cmd|'/C calc'!A0"},
        {"+1", "'+1"},
        {"-2", "'-2"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\tx", "'\tx"},
        {"\rx", "\"'\rx\""},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"=1,2", "\"'=1,2\""},
        {"x\ny", "\"x\ny\""},
    };
    for (const auto& row : cases)
        EXPECT_EQ(row.cell, exports::CsvText(row.text)) << row.text;
}

TEST(JsonString, EscapesQuotesBackslashesAndControls)
{
    const struct
    {
        std::string text;
        std::string json;
    } cases[] = {
        {"plain", "\"plain\""},
        {"a\"b", "\"a\\\"b\""},
        {"C:\\parts\\", "\"C:\\\\parts\\\\\""},
        {std::string("\0\x01\n\x1F\x7F", 5), "\"\\u0000\\u0001\\u000a\\u001f\\u007f\""},
        {"ёж😀", "\"ёж😀\""},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(row.json, exports::JsonString(row.text));
        EXPECT_EQ("{\"k\":" + row.json + "}", exports::JsonObject().Text("k", row.text).Close());
    }
}

} // namespace
