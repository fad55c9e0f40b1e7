// SPDX-License-Identifier: GPL-3.0-or-later
// A strict JSON reader for files that come from outside (project files): the
// grammar of RFC 8259 and nothing more, in valid UTF-8, with no key twice in
// an object and a limit on nesting, so that no text can run it out of stack.
// Numbers are kept as written, to be judged by the calculator's own rules.
// A UTF-8 byte-order mark at the start is skipped (some editors write one).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace forms {

struct JsonValue
{
    enum class Type { Null, Boolean, Number, String, Array, Object };
    Type type = Type::Null;
    bool boolean = false;
    // A Number's text as written ("-1.5e3"); a String's characters (UTF-8,
    // escapes resolved).
    std::string text;
    // An Array's values; an Object's values, beside their keys.
    std::vector<JsonValue> items;
    std::vector<std::string> keys; // an Object's keys, in the order written

    // An Object's value of that key; nullptr for none.
    const JsonValue* Find(std::string_view key) const;
};

enum class JsonProblem {
    UnexpectedEnd,       // the text ends inside a value
    UnexpectedCharacter, // not what the grammar allows there
    BadNumber,           // a number not written as JSON writes one
    ControlCharacter,    // a character below U+0020 inside a string
    BadEscape,           // an escape JSON does not have, a lone surrogate, or \u0000
    BadUtf8,             // bytes that are not UTF-8
    TooDeep,             // arrays and objects nested deeper than kMaxJsonDepth
    DuplicateKey,        // a key given twice in one object
    TrailingCharacters,  // something after the value
};

struct JsonError
{
    JsonProblem problem = JsonProblem::UnexpectedEnd;
    std::size_t line = 1;   // counted from 1
    std::size_t column = 1; // in characters, counted from 1
};

// Far more than any file of this program nests.
inline constexpr std::size_t kMaxJsonDepth = 32;

// The value the text holds, or the first place where it breaks the grammar.
// \u0000 is refused: no text of this program holds a NUL, and a path with one
// would name another file.
std::variant<JsonValue, JsonError> ReadJson(std::string_view text);

// "unexpected end of the text" and the like: the English words, the
// catalogue's id the front ends look up.
std::string_view EnglishJsonProblem(JsonProblem problem);

} // namespace forms
