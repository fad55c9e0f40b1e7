// SPDX-License-Identifier: GPL-3.0-or-later
// Every value an analysis takes, described once: its option name, help text,
// window label and unit, default, limits and the choices it offers. The
// command line's options, help and refusals and the window's labels and
// rules are all made from these descriptions, so the two front ends accept
// exactly the same values. Judging a text gives a value or what was wrong
// with it; each front end says that in its own words (English for the command
// line, Russian in the window) from the same limits. The words a person reads
// (help, label, unit, box, titles, row label, the blank's meaning) are
// catalogue ids, English, marked with catalogue::TrLater and looked up when
// shown.
#pragma once

#include "Catalogue.h"
#include "Choices.h"
#include "FileRead.h"
#include "ParameterValue.h"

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

struct Parameter
{
    std::string_view key; // option name without "--", and project key
    ParameterKind kind;
    std::string_view valueName = {}; // the option's value in --help: "OHM"
    std::string_view help = {};      // --help text, without limits and default
    std::string_view label = {};     // the window's label (with its access key), "" if none
    std::string_view unit = {};      // after a window field: "Ohm", "nF", "%", "dB"
    double low = 0.0;                // Number, OptionalNumber, Count, each of a NumberList
    double high = 0.0;
    bool lowExcluded = false;                       // low < value rather than low <= value
    std::span<const std::string_view> choices = {}; // Choice: the names, in order
    std::string_view defaultText = {};              // as --help gives it; "" for none
    // Stores a judged value into the choices, and reads it back (the value
    // Judge gives for the text that chose it). Both nullptr for a form's own
    // value kept in the choices' own values (OwnValues.h): Store and Read
    // below reach either way.
    void (*apply)(Choices& choices, const ParameterValue& value) = nullptr;
    ParameterValue (*read)(const Choices& choices) = nullptr;
    // The key of a parameter that must be given with this one ("" for none),
    // and the keys (separated by blanks) of those it cannot be given with.
    std::string_view needs = {};
    std::string_view excludes = {};
    std::string_view itemName = catalogue::TrLater("value"); // a NumberList's values: "section"
    // A Choice's titles as the window's list and the report show them, in the
    // order of `choices`; empty where the names themselves are shown.
    std::span<const std::string_view> choiceTitles = {};
    // A Choice's name where the choices say more than its value (the
    // capacitors "chosen" while each section's capacitor is given).
    std::string_view (*readName)(const Choices& choices) = nullptr;

    // The rows of the choices (ChoiceRows.h) and the window's panel: the
    // row's label where the window has no field, and what a blank value
    // means ("нет" when empty).
    std::string_view rowLabel = {};
    std::string_view noneTitle = {};
    // The window's field: its box, its object name and its place among the
    // panel's fields (lower first); none without a label. A list or a box
    // follows the kind.
    std::string_view group = {};
    std::string_view objectName = {};
    int place = 0;
    // The key of a list whose first choice leaves this parameter nothing to
    // do (the fit with exact resistors): the window greys its field then.
    std::string_view idleAtFirstOf = {};
    // The window's words for a value given without the one it `needs`.
    std::string_view needsTitle = {};
};

// The value the parameter's default text gives (none for an optional value,
// a list, a stock or a flag).
ParameterValue DefaultValue(const Parameter& parameter);

// Stores a judged value into the choices, by the parameter's apply or among
// the form's own values.
void Store(const Parameter& parameter, Choices& choices, const ParameterValue& value);

// A value read back from the choices, with its text: a choice's name, a
// number or count as typed ("." as the point), "" for none.
struct Reading
{
    ParameterValue value;
    std::string text;
};
Reading Read(const Parameter& parameter, const Choices& choices);

// The text of a value as typed into a field or given to an option.
std::string TypedText(const Parameter& parameter, const ParameterValue& value);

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
