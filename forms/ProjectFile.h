// SPDX-License-Identifier: GPL-3.0-or-later
// A project file (".zeltarin.json"): the design as typed in the calculator
// and every choice of its analysis, so that closing the windows loses no
// work. Both front ends read and write it through these functions.
//
//     {
//       "format": "zeltarin-project",
//       "version": 1,
//       "design": {"sections": 4, "low_hz": 300, "high_hz": 3000, "capacitance_nf": 22},
//       "analysis": {"topology": "polyphase", "resistors": "E96", ..., "stock": null}
//     }
//
// "analysis" holds each parameter of the one table (Parameters.h and each
// form's own) under its key, typed as JSON types it: a choice as its name, a
// number or count as a number, a list as an array of numbers, the stock as
// its path; none (a blank optional value, no list, no stock) as null. Values
// of parameters the topology does not use are kept too, so that changing the
// topology in the window brings them back. Two parameters are not written:
// --matched, which stands for the match and match-pct values written
// themselves, and --threads, the machine's share of the work, which changes
// no figure. A key left out takes quadrature-calc's default.
//
// The stock file's path is written relative to the project's folder when the
// stock lies in that folder or below it (so the folder can be moved or shared
// whole), and absolute otherwise; a relative path is read from the project's
// folder.
//
// Reading takes nothing on trust: the text is strict JSON (JsonReader.h) of
// at most kMaxProjectBytes; every value is judged by the same rules as the
// command line's and the window's fields (the design by the calculator's
// field rules and DesignLimits.h, the choices by forms::Judge), and the first
// one refused is named with its key. A file of a newer format version is
// refused as such. A refused file gives no project at all.
#pragma once

#include "Choices.h"
#include "DesignLimits.h"
#include "FileRead.h"
#include "JsonReader.h"
#include "Parameters.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace forms {

inline constexpr std::string_view kProjectFormat = "zeltarin-project";
inline constexpr int kProjectVersion = 1;
inline constexpr std::string_view kProjectSuffix = ".zeltarin.json";
// Far above any project (one holds a few dozen values and a path).
inline constexpr std::size_t kMaxProjectBytes = 256 * 1024;

struct Project
{
    DesignInput design;
    Choices choices;
    // The file choices.stock was read from; "" for none. Read from a project,
    // the path with the project's folder before it when it was relative.
    std::string stockPath;
};

enum class ProjectProblem {
    Unreadable,     // the file cannot be read
    NotRegularFile, // a FIFO, a device or a folder: never read, it could wait forever
    TooLarge,       // longer than kMaxProjectBytes
    Syntax,         // not JSON: syntax, line, column
    NotAProject,    // no "format": "zeltarin-project" in a JSON object
    NewerVersion,   // "version" above kProjectVersion: version
    BadVersion,     // "version" not a whole number from 1
    UnknownKey,     // key is not one a project has
    WrongType,      // key's value is not of the JSON type expected
    Missing,        // key, which a project must have, is not there
    UnknownForm,    // "topology" names no form of the network
    DesignRefused,  // a design input refused by the calculator's rules: field, domain
    Refused,        // a parameter's value refused by forms::Judge: judgement
    Needs,          // key is given a value without the parameter it needs: other
    ListLength,     // "capacitors-nf" does not hold one value per section: count
};

// The JSON a key's value must be.
enum class ExpectedType { Object, String, Number, NumberOrNull, NumbersOrNull, FileNameOrNull };

struct ProjectRefusal
{
    ProjectProblem problem = ProjectProblem::Unreadable;
    std::string key; // the key at fault, "" when the file as a whole is
    JsonProblem syntax = JsonProblem::UnexpectedEnd;
    std::size_t line = 0; // of a syntax error, from 1
    std::size_t column = 0;
    std::string version;                              // NewerVersion: the file's version as written
    ExpectedType expected = ExpectedType::Object;     // WrongType
    Problem field = Problem::None;                    // DesignRefused
    std::optional<design_limits::DomainFault> domain; // DesignRefused outside the domain
    Judgement judgement;                              // Refused
    std::string other;                                // Needs: the key needed
    std::size_t count = 0;                            // ListLength: the values given
    std::size_t sections = 0;                         // ListLength: the design's sections
    exports::ReadFailure readFailure;                 // Unreadable: why
};

// The parameters a project holds, in the file's order: the shared ones, then
// each form's own (Registry.h), without --matched and --threads.
std::vector<const Parameter*> ProjectParameters();

// The value the parameter has in the choices, as Judge would give it for the
// text that chose it (a blank optional value, an empty list and no stock as
// std::monostate); nullopt for a parameter a project does not hold.
std::optional<ParameterValue> StoredValue(const Parameter& parameter, const Choices& choices);

// The file's text: indented, one value a line, ending with a newline.
// folder: where the file goes (an absolute path, "" when unknown), for the
// stock file's relative path. A stock without its path is not written.
std::string WriteProject(const Project& project, std::string_view folder);

// The project the text holds, or the first thing refused in it. folder: the
// folder the text was read from, for a relative stock path. The stock file is
// read and judged as --stock's is.
std::variant<Project, ProjectRefusal> ReadProject(std::string_view text, std::string_view folder);

// The file at path (read whole, at most kMaxProjectBytes; a FIFO or device
// refused, not waited on) by ReadProject from its folder, the folder's real
// path with every symbolic link resolved.
std::variant<Project, ProjectRefusal> ReadProjectFile(const std::string& path);

// "\"trials\": Please enter an integer between 1 and 10000000." and the like;
// "line 3, column 7: unexpected character" for the syntax; in the catalogue's
// current language, the key as the file has it.
std::string RefusalText(const ProjectRefusal& refusal);

} // namespace forms
