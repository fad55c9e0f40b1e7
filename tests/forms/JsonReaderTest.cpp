// SPDX-License-Identifier: GPL-3.0-or-later
// The strict JSON reader of project files: what RFC 8259 allows is read as
// written, and everything else is refused at the place where it breaks the
// grammar, by line and column.
#include "JsonReader.h"
#include "JsonObject.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace {

using forms::JsonError;
using forms::JsonProblem;
using forms::JsonValue;
using forms::ReadJson;

struct Broken
{
    const char* name;
    std::string text;
    JsonProblem problem;
    std::size_t line;
    std::size_t column;
};

// Each place is counted by hand in its text: lines from 1, columns in
// characters from 1 (the Cyrillic letters are two bytes each but one column).
const Broken kBroken[] = {
    {"empty", "", JsonProblem::UnexpectedEnd, 1, 1},
    {"blanks only", "  \n ", JsonProblem::UnexpectedEnd, 2, 2},
    {"bare word", "hello", JsonProblem::UnexpectedCharacter, 1, 1},
    {"trailing comma", "{\"a\": 1,}", JsonProblem::UnexpectedCharacter, 1, 9},
    {"single quotes", "{'a': 1}", JsonProblem::UnexpectedCharacter, 1, 2},
    {"missing colon", "{\"a\" 1}", JsonProblem::UnexpectedCharacter, 1, 6},
    {"second line", "{\n  \"a\": tru\n}", JsonProblem::UnexpectedCharacter, 2, 11},
    {"after Cyrillic", "[\"ёж\", x]", JsonProblem::UnexpectedCharacter, 1, 8},
    {"unclosed array", "[1, 2", JsonProblem::UnexpectedEnd, 1, 6},
    {"unclosed string", "\"abc", JsonProblem::UnexpectedEnd, 1, 5},
    {"two values", "1 2", JsonProblem::TrailingCharacters, 1, 3},
    {"leading zero", "01", JsonProblem::BadNumber, 1, 2},
    {"plus sign", "+1", JsonProblem::UnexpectedCharacter, 1, 1},
    {"bare point", "1.", JsonProblem::UnexpectedEnd, 1, 3},
    {"point without digits", "[1.e5]", JsonProblem::BadNumber, 1, 4},
    {"exponent without digits", "[1e]", JsonProblem::BadNumber, 1, 4},
    {"hexadecimal", "0x10", JsonProblem::TrailingCharacters, 1, 2},
    {"infinity", "Infinity", JsonProblem::UnexpectedCharacter, 1, 1},
    {"tab in a string", "\"a\tb\"", JsonProblem::ControlCharacter, 1, 3},
    {"unknown escape", "\"a\\qb\"", JsonProblem::BadEscape, 1, 3},
    {"short unicode escape", "\"\\u12\"", JsonProblem::BadEscape, 1, 6},
    {"lone high surrogate", "\"\\ud83d\"", JsonProblem::BadEscape, 1, 2},
    {"lone low surrogate", "\"\\ude00\"", JsonProblem::BadEscape, 1, 2},
    {"NUL escape", "\"a\\u0000\"", JsonProblem::BadEscape, 1, 3},
    {"Latin-1 byte", "\"caf\xE9\"", JsonProblem::BadUtf8, 1, 5},
    {"overlong slash", "\"\xC0\xAF\"", JsonProblem::BadUtf8, 1, 2},
    {"encoded surrogate", "\"\xED\xA0\x80\"", JsonProblem::BadUtf8, 1, 2},
    {"cut character", "\"\xD1", JsonProblem::BadUtf8, 1, 2},
    {"duplicate key", "{\"a\": 1, \"a\": 2}", JsonProblem::DuplicateKey, 1, 10},
};

TEST(JsonReader, RefusesWhatTheGrammarDoesNotAllowWhereItBreaks)
{
    for (const Broken& row : kBroken) {
        const auto read = ReadJson(row.text);
        const auto* error = std::get_if<JsonError>(&read);
        ASSERT_NE(error, nullptr) << row.name << ": read";
        EXPECT_EQ(row.problem, error->problem) << row.name;
        EXPECT_EQ(row.line, error->line) << row.name;
        EXPECT_EQ(row.column, error->column) << row.name;
        EXPECT_FALSE(forms::EnglishJsonProblem(error->problem).empty()) << row.name;
    }
}

TEST(JsonReader, NestingDeeperThanTheLimitIsRefusedAndTheLimitItselfRead)
{
    const std::size_t limit = forms::kMaxJsonDepth;
    const std::string deepest = std::string(limit, '[') + std::string(limit, ']');
    EXPECT_TRUE(std::holds_alternative<JsonValue>(ReadJson(deepest)));
    const std::string deeper = std::string(limit + 1, '[') + std::string(limit + 1, ']');
    const auto read = ReadJson(deeper);
    ASSERT_TRUE(std::holds_alternative<JsonError>(read));
    EXPECT_EQ(JsonProblem::TooDeep, std::get<JsonError>(read).problem);
    // A text far deeper than any stack would hold ends the same way.
    const auto huge = ReadJson(std::string(1'000'000, '['));
    ASSERT_TRUE(std::holds_alternative<JsonError>(huge));
    EXPECT_EQ(JsonProblem::TooDeep, std::get<JsonError>(huge).problem);
}

TEST(JsonReader, ReadsValuesAsWritten)
{
    const std::string text =
        "\xEF\xBB\xBF {\"n\": -1.50e+3, \"s\": \"a\\\"\\\\\\/\\n\\u00e9\\ud83d\\ude00ё\","
        " \"list\": [true, false, null, 0], \"o\": {}}\r\n";
    const auto read = ReadJson(text);
    ASSERT_TRUE(std::holds_alternative<JsonValue>(read));
    const JsonValue& root = std::get<JsonValue>(read);
    ASSERT_EQ(JsonValue::Type::Object, root.type);
    EXPECT_EQ((std::vector<std::string>{"n", "s", "list", "o"}), root.keys);
    // Numbers keep their text, for the calculator's rules to read.
    EXPECT_EQ(JsonValue::Type::Number, root.Find("n")->type);
    EXPECT_EQ("-1.50e+3", root.Find("n")->text);
    // U+00E9 is C3 A9 and U+1F600 is F0 9F 98 80 in UTF-8 (RFC 3629).
    EXPECT_EQ("a\"\\/\n\xC3\xA9\xF0\x9F\x98\x80ё", root.Find("s")->text);
    const JsonValue& list = *root.Find("list");
    ASSERT_EQ(4U, list.items.size());
    EXPECT_TRUE(list.items[0].boolean);
    EXPECT_EQ(JsonValue::Type::Boolean, list.items[1].type);
    EXPECT_FALSE(list.items[1].boolean);
    EXPECT_EQ(JsonValue::Type::Null, list.items[2].type);
    EXPECT_EQ("0", list.items[3].text);
    EXPECT_EQ(JsonValue::Type::Object, root.Find("o")->type);
    EXPECT_EQ(nullptr, root.Find("missing"));
}

} // namespace

namespace {

// What the program writes as a JSON string from outside text (a stock id, a
// path) reads back as that text in this strict reader: a quote, a backslash
// or a control character cannot end the string or break the object. (NUL is
// left out: the reader refuses \u0000, and no id or path holds one.)
TEST(JsonReader, WrittenStringsReadBackWhole)
{
    const std::string texts[] = {
        "\"",
        "\\",
        "\\\"",
        "a\"}, \"x\": 1, \"y\": \"",
        "\x01\x1F\n\r\t\x7F",
        "C:\\parts\\\"s\".csv",
        "ёж😀\xE2\x80\xAE",
        std::string(300, '"'),
    };
    for (const std::string& text : texts) {
        const std::string json = exports::JsonObject().Text("id", text).Close();
        const auto read = ReadJson(json);
        ASSERT_TRUE(std::holds_alternative<JsonValue>(read)) << json;
        const JsonValue& root = std::get<JsonValue>(read);
        ASSERT_EQ(std::vector<std::string>{"id"}, root.keys) << json;
        EXPECT_EQ(text, root.Find("id")->text) << json;
    }
}

} // namespace
