// SPDX-License-Identifier: GPL-3.0-or-later
// Every value an analysis takes, described once: its option name, help text,
// window label and unit, default, limits and the choices it offers. The
// command line's options, help and refusals and the window's labels and
// rules are all made from these descriptions, so the two front ends accept
// exactly the same values. Judging a text gives a value or what was wrong
// with it; each front end says that in its own words (English for the command
// line, Russian in the window) from the same limits.
#pragma once

#include "Choices.h"
#include "FileRead.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace forms {

enum class ParameterKind {
    Number,         // a real number within the limits
    OptionalNumber, // the same, or blank / absent for none
    Count,          // a whole number within the limits
    OptionalCount,  // the same, or blank / absent for none
    Seed,           // a whole number 0 .. analysis::kMaxSeed
    Choice,         // one of the choices' names
    Flag,           // given or not
    NumberList,     // numbers separated by commas, each within the limits
    StockFile,      // the path of a stock file (StockFile.h), read and judged whole
};

// A value as judged: a number, a count or seed, a choice's index, a flag, or
// none (a blank optional number).
struct ChoiceIndex
{
    std::size_t index;
};
using ParameterValue = std::variant<std::monostate, double, std::uint64_t, ChoiceIndex, bool,
                                    std::vector<double>, std::shared_ptr<const analysis::Stock>>;

struct Parameter
{
    std::string_view key; // option name without "--", and project key
    ParameterKind kind;
    std::string_view valueName; // the option's value in --help: "OHM"
    std::string_view help;      // --help text, without limits and default
    std::string_view label;     // the window's label (with its access key), "" if none
    std::string_view unit;      // after a window field: "Ом", "нФ", "%", "дБ"
    double low = 0.0;           // Number, OptionalNumber, Count, each of a NumberList
    double high = 0.0;
    bool lowExcluded = false;                  // low < value rather than low <= value
    std::span<const std::string_view> choices; // Choice: the names, in order
    std::string_view defaultText;              // as --help gives it; "" for none
    // Stores a judged value into the choices.
    void (*apply)(Choices& choices, const ParameterValue& value) = nullptr;
    // The key of a parameter that must be given with this one ("" for none),
    // and the keys (separated by blanks) of those it cannot be given with.
    std::string_view needs = {};
    std::string_view excludes = {};
    std::string_view itemName = "value"; // a NumberList's values: "section"
    // A Choice's names as the window's list and the report show them, in the
    // order of `choices`; empty where the names themselves are shown.
    std::span<const std::string_view> choiceTitles = {};
};

// What was wrong with a text.
enum class Problem {
    None,
    NotANumber,     // not a number by the calculator's rules
    NotACount,      // not a whole number
    OutOfRange,     // a number outside [low, high] (or (low, high])
    UnknownName,    // not one of the choices
    Unreadable,     // a file that cannot be read, or is larger than a stock can be
    NotRegularFile, // a FIFO, a device or a folder: never read, it could wait forever
    Malformed,      // a stock file with a line refused (Judgement::stockError)
};

struct Judgement
{
    ParameterValue value;
    Problem problem = Problem::None;
    std::size_t item = 0;             // a NumberList's wrong value, counted from 1; 0 for none
    analysis::StockError stockError;  // a Malformed stock file's line and problem
    exports::ReadFailure readFailure; // why an Unreadable stock file could not be read
};

// The text judged by the parameter's kind and limits. Numbers are read by
// the calculator's rules ("." as the point whatever the locale); an
// OptionalNumber that is blank is none; a NumberList is judged value by
// value, and its first wrong value is named; a StockFile is read from the
// path and judged by ReadStock, so a stock refused names its line.
Judgement Judge(const Parameter& parameter, std::string_view text);

// The parameters every form may use, in --help's order (the forms' own ones
// come from the forms, Registry.h).
std::span<const Parameter> SharedParameters();

// The limit as typed: the shortest fixed-point text that reads back to it.
std::string LimitText(double value);

// "--source-ohm: expected a number from 0 to 1000000000" and the like; with
// an item, "--capacitors-nf: section 3: ..." names the list's wrong value.
std::string EnglishRefusal(const Parameter& parameter, Problem problem, std::size_t item = 0);

// The same of a whole judgement (a stock file's line among it).
std::string EnglishRefusal(const Parameter& parameter, const Judgement& judgement);

} // namespace forms
