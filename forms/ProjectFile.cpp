// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProjectFile.h"

#include "Catalogue.h"
#include "FieldRules.h"
#include "FileNumbers.h"
#include "JsonObject.h"
#include "RefusalWords.h"
#include "Registry.h"
#include "ShownText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>

namespace forms {

using catalogue::Fill;
using catalogue::Tr;

namespace {

using Type = JsonValue::Type;

// Parameters a project does not hold: --threads changes no figure, only how
// the work is shared out on this machine (a flag, --matched, is not held
// either: it stands for values held themselves).
constexpr std::array<std::string_view, 1> kNotHeld = {"threads"};

// Both directions share this test: ProjectParameters leaves out what it turns down, so the writer
// never emits it, and HeldParameter hides it from the reader, so a file that names "threads" or a
// flag is refused for an unknown key.
bool IsHeld(const Parameter& parameter)
{
    return parameter.kind != ParameterKind::Flag &&
           std::find(kNotHeld.begin(), kNotHeld.end(), parameter.key) == kNotHeld.end();
}

// ---- Writing ----

std::string Quoted(std::string_view text)
{
    return exports::JsonString(text);
}

// The stock path as the file holds it: relative to folder when it lies
// there or below, absolute otherwise. Both are taken as the system finds
// them (links resolved), as the reader resolves the relative path.
std::string StockPathText(const std::string& stockPath, std::string_view folder)
{
    namespace fs = std::filesystem;
    // The error_code overloads report a failure instead of throwing, and a path that cannot be
    // resolved is then only tidied as text. weakly_canonical also accepts a path whose last parts
    // do not exist, so a stock file that has since gone still gets a path.
    const auto real = [](const fs::path& path) {
        std::error_code error;
        const fs::path absolute = fs::absolute(path, error);
        if (error)
            return path.lexically_normal();
        const fs::path resolved = fs::weakly_canonical(absolute, error);
        return error ? absolute.lexically_normal() : resolved;
    };
    const fs::path absolute = real(fs::path(stockPath));
    // With no folder there is nothing to be relative to, so the absolute path is held.
    // generic_string writes "/" as the separator on every platform.
    if (folder.empty())
        return absolute.generic_string();
    const fs::path relative = absolute.lexically_relative(real(fs::path(folder)));
    // For the folder /work/p, the stock /work/p/parts/s.csv gives "parts/s.csv", which is inside;
    // /work/other/s.csv gives "../other/s.csv", whose first element is "..", so the absolute path
    // is kept. An empty result means the two have no common root, and "." means the stock path is
    // the folder itself.
    const bool inside =
        !relative.empty() && relative.native() != "." && *relative.begin() != fs::path("..");
    return inside ? relative.generic_string() : absolute.generic_string();
}

// Gives one parameter's value as JSON, choosing the form by the type the variant holds rather than
// by the parameter's kind. A stock value holds the parts and not where they came from, so its path
// arrives separately in stockText.
std::string ValueText(const Parameter& parameter, const ParameterValue& value,
                      const std::string& stockText)
{
    return std::visit(
        [&](const auto& held) -> std::string {
            using T = std::decay_t<decltype(held)>;
            // A count or seed is printed straight from its integer, so no digit is lost through a
            // double. A choice is written by name, not by index, so reordering the choices does
            // not change what a project means; the index must lie within parameter.choices. What
            // is left, a value of none, becomes null.
            if constexpr (std::is_same_v<T, double>)
                return exports::JsonNumber(held);
            else if constexpr (std::is_same_v<T, std::uint64_t>)
                return std::to_string(held);
            else if constexpr (std::is_same_v<T, ChoiceIndex>)
                return Quoted(parameter.choices[held.index]);
            else if constexpr (std::is_same_v<T, bool>)
                return held ? "true" : "false";
            else if constexpr (std::is_same_v<T, std::vector<double>>)
                return exports::JsonArray(held, [](double v) { return exports::JsonNumber(v); });
            else if constexpr (std::is_same_v<T, std::shared_ptr<const analysis::Stock>>)
                return stockText.empty() ? "null" : Quoted(stockText);
            else
                return "null";
        },
        value);
}

// ---- Reading ----

// A refusal on its way out of the reader.
struct Refused
{
    // ReadProject catches this and returns the refusal as an ordinary value, so a helper that
    // throws it has to run inside that try block.
    ProjectRefusal refusal;
};

// Being [[noreturn]], this lets callers test a pointer or an optional, refuse, and use it on the
// next line without an else branch.
[[noreturn]] void Refuse(ProjectProblem problem, std::string key = {})
{
    ProjectRefusal refusal;
    refusal.problem = problem;
    refusal.key = std::move(key);
    throw Refused{std::move(refusal)};
}

// Kept apart from Refuse because a wrong type also carries what was expected, which RefusalText
// turns into words through ExpectedText.
[[noreturn]] void RefuseType(const std::string& key, ExpectedType expected)
{
    ProjectRefusal refusal;
    refusal.problem = ProjectProblem::WrongType;
    refusal.key = key;
    refusal.expected = expected;
    throw Refused{std::move(refusal)};
}

// The reference points into the parsed tree, so it is good only while the root held by ReadProject
// lives. A key given with null counts as present here; the type check after it decides whether
// null is allowed.
const JsonValue& Required(const JsonValue& object, std::string_view key)
{
    const JsonValue* value = object.Find(key);
    if (value == nullptr)
        Refuse(ProjectProblem::Missing, std::string(key));
    return *value;
}

// A missing key and a key of another type are told apart: the first is refused as Missing, the
// second as WrongType.
const JsonValue& RequiredObject(const JsonValue& object, std::string_view key)
{
    const JsonValue& value = Required(object, key);
    if (value.type != Type::Object)
        RefuseType(std::string(key), ExpectedType::Object);
    return value;
}

// Called before the object's values are read, so a misspelt "low_hertz" is named as an unknown key
// instead of the reader complaining that "low_hz" is missing.
void OnlyKeys(const JsonValue& object, std::initializer_list<std::string_view> known)
{
    for (const std::string& key : object.keys)
        if (std::find(known.begin(), known.end(), key) == known.end())
            Refuse(ProjectProblem::UnknownKey, key);
}

// The format marker and the version: a file of another format, or of a
// newer version, is refused before anything else is looked at.
void CheckFormat(const JsonValue& root)
{
    // A root that is an array or a bare value has no keys to look up, so it is treated like an
    // object without the marker: not a project.
    const JsonValue* format = root.type == Type::Object ? root.Find("format") : nullptr;
    if (format == nullptr || format->type != Type::String || format->text != kProjectFormat)
        Refuse(ProjectProblem::NotAProject);
    const JsonValue& version = Required(root, "version");
    const std::string& text = version.text;
    // The version is judged by its text, so "1.0", "1e0" and "-1" are all refused as bad versions
    // although they are JSON numbers.
    const bool whole =
        version.type == Type::Number && !text.empty() &&
        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!whole || text == "0")
        Refuse(ProjectProblem::BadVersion, "version");
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The text is digits only by now, so from_chars can fail only by overflow. A version too long
    // for an int is therefore reported as newer, not as malformed, and its text is kept so that
    // the message can show it.
    if (error != std::errc() || end != text.data() + text.size() || number > kProjectVersion) {
        ProjectRefusal refusal;
        refusal.problem = ProjectProblem::NewerVersion;
        refusal.version = text;
        throw Refused{std::move(refusal)};
    }
}

// The domain is given only for a fault found by CheckDomain. RefusalText uses its words when it is
// set and falls back to FieldText for the field's problem otherwise.
[[noreturn]] void RefuseDesign(const std::string& key, Problem field,
                               std::optional<design_limits::DomainFault> domain = std::nullopt)
{
    ProjectRefusal refusal;
    refusal.problem = ProjectProblem::DesignRefused;
    refusal.key = key;
    refusal.field = field;
    refusal.domain = domain;
    throw Refused{std::move(refusal)};
}

// Returns the number as the file spells it, not converted, so that the calculator's own field
// rules do the reading and a project accepts what a typed field accepts.
const std::string& NumberText(const JsonValue& object, std::string_view key)
{
    const JsonValue& value = Required(object, key);
    if (value.type != Type::Number)
        RefuseType(std::string(key), ExpectedType::Number);
    return value.text;
}

// The design by the calculator's rules: the fields' reading and limits,
// then the working domain, in the order of the calculator's fields.
DesignInput ReadDesign(const JsonValue& design)
{
    OnlyKeys(design, {"sections", "low_hz", "high_hz", "capacitance_nf"});
    using namespace design_limits;
    const std::optional<std::uint32_t> sections =
        field_rules::ReadUnsigned(NumberText(design, "sections"));
    if (!sections)
        RefuseDesign("sections", Problem::NotACount);
    // The range is checked on the unsigned value before it is cast to int below, so the cast
    // cannot change it.
    if (!field_rules::InRange(*sections, kMinSections, kMaxSections))
        RefuseDesign("sections", Problem::OutOfRange);
    const auto number = [&design](const char* key) {
        const std::optional<double> value = field_rules::ReadDouble(NumberText(design, key));
        if (!value)
            RefuseDesign(key, Problem::NotANumber);
        return *value;
    };
    // Braced initialisers are evaluated from left to right, so with several wrong numbers the
    // first in this order is the one refused: low_hz, then high_hz, then capacitance_nf.
    DesignInput input{static_cast<int>(*sections), number("low_hz"), number("high_hz"),
                      number("capacitance_nf")};
    // Runs after all three numbers are read, since the upper edge is judged against the lower one.
    // A band of 4000 to 200 Hz, for example, is refused under "high_hz", the key matched to
    // HighNotAboveLow.
    if (const auto fault = CheckDomain(input.lowHz, input.highHz, input.capacitanceNf)) {
        const char* key = *fault == DomainFault::LowNotPositive    ? "low_hz"
                          : *fault == DomainFault::HighNotAboveLow ? "high_hz"
                                                                   : "capacitance_nf";
        RefuseDesign(key, Problem::OutOfRange, fault);
    }
    return input;
}

// Gives nullptr both for a key that no parameter has and for one a project does not hold, so
// ReadChoices refuses the two alike.
const Parameter* HeldParameter(std::string_view key)
{
    const Parameter* parameter = FindParameter(key);
    return parameter != nullptr && IsHeld(*parameter) ? parameter : nullptr;
}

// A relative path from folder as the system follows it: each link on the way
// resolved before a ".." after it is taken.
std::string ResolvedStockPath(const std::string& path, std::string_view folder)
{
    namespace fs = std::filesystem;
    const fs::path given(path);
    // An absolute path needs no folder, and without a folder a relative path is left as it is, to
    // be taken from the process's current directory.
    if (path.empty() || folder.empty() || given.is_absolute())
        return path;
    const fs::path joined = fs::path(folder) / given;
    std::error_code error;
    // If the folder /a/link leads to /b/c, the path "../s.csv" gives /b/s.csv here; tidying the
    // text alone would give /a/s.csv. That second way is used only when the system reports an
    // error.
    const fs::path real = fs::weakly_canonical(joined, error);
    return error ? joined.lexically_normal().string() : real.string();
}

// The text Judge takes for the value, by the parameter's kind; a value of
// another JSON type is refused.
std::string JudgedText(const Parameter& parameter, const JsonValue& value)
{
    const std::string key(parameter.key);
    switch (parameter.kind) {
    case ParameterKind::Choice:
        if (value.type != Type::String)
            RefuseType(key, ExpectedType::String);
        return value.text;
    case ParameterKind::Number:
    case ParameterKind::Count:
    case ParameterKind::Seed:
        if (value.type != Type::Number)
            RefuseType(key, ExpectedType::Number);
        return value.text;
    case ParameterKind::OptionalNumber:
    case ParameterKind::OptionalCount:
        // Null is let through to Judge for these kinds, unlike the null of a list or a stock,
        // which ReadChoices skips before calling here. The value is then stored like any other
        // instead of leaving the default in place.
        if (value.type != Type::Number && value.type != Type::Null)
            RefuseType(key, ExpectedType::NumberOrNull);
        return value.text;
    case ParameterKind::NumberList: {
        if (value.type != Type::Array)
            RefuseType(key, ExpectedType::NumbersOrNull);
        // Rebuilds the comma-separated text that the command line takes, so [10, 22, 4.7] becomes
        // "10,22,4.7" and Judge can name a wrong value by its place, counted from 1.
        std::string text;
        for (const JsonValue& item : value.items) {
            if (item.type != Type::Number)
                RefuseType(key, ExpectedType::NumbersOrNull);
            text += (text.empty() ? "" : ",") + item.text;
        }
        return text;
    }
    case ParameterKind::StockFile:
        if (value.type != Type::String)
            RefuseType(key, ExpectedType::FileNameOrNull);
        return value.text;
    case ParameterKind::Flag:
        break;
    }
    // HeldParameter has already turned flags away, so ReadChoices does not reach this. It also
    // ends the function for the kinds that break out of the switch, where there is no text to
    // return.
    Refuse(ProjectProblem::UnknownKey, key);
}

// Starts from default Choices and stores only what the file gives, so a parameter absent from the
// file keeps its default instead of being refused; only the topology is required. Each value
// passes through JudgedText, Judge and Store in turn, which holds it to the same limits as an
// option on the command line. The stock's path is handed back through stockPath, since the choices
// receive just the judged value.
Choices ReadChoices(const JsonValue& analysis, std::string_view folder, std::string& stockPath)
{
    Choices choices;
    const JsonValue& topology = Required(analysis, "topology");
    if (topology.type != Type::String)
        RefuseType("topology", ExpectedType::String);
    if (FindForm(topology.text) == nullptr)
        Refuse(ProjectProblem::UnknownForm, "topology");
    choices.form = topology.text;
    // The keys and items of an object run in parallel, so index i gives a key and its value.
    // Values are judged in the file's order, and the first wrong one ends the reading.
    for (std::size_t i = 0; i < analysis.keys.size(); ++i) {
        const std::string& key = analysis.keys[i];
        if (key == "topology")
            continue;
        const Parameter* parameter = HeldParameter(key);
        if (parameter == nullptr)
            Refuse(ProjectProblem::UnknownKey, key);
        const JsonValue& value = analysis.items[i];
        const bool none =
            value.type == Type::Null && (parameter->kind == ParameterKind::NumberList ||
                                         parameter->kind == ParameterKind::StockFile);
        if (none)
            continue; // the default: no list, no stock
        std::string text = JudgedText(*parameter, value);
        // Judge opens the path it is given, so the path must be resolved against the project's
        // folder first. The resolved form is also what the project remembers, and StockPathText
        // makes it relative again on writing.
        if (parameter->kind == ParameterKind::StockFile)
            text = stockPath = ResolvedStockPath(text, folder);
        const Judgement judged = Judge(*parameter, text);
        if (judged.problem != Problem::None) {
            // The whole judgement travels with the refusal, because a list's item, a stock file's
            // line or a read failure is needed later to word the message.
            ProjectRefusal refusal;
            refusal.problem = ProjectProblem::Refused;
            refusal.key = key;
            refusal.judgement = judged;
            throw Refused{std::move(refusal)};
        }
        Store(*parameter, choices, judged.value);
    }
    return choices;
}

// A parameter counts as having a value unless it reads back as none. Since the choices are read
// and not the file's keys, a default counts as well as a value that was given.
bool Valued(const Parameter& parameter, const Choices& choices)
{
    const std::optional<ParameterValue> value = StoredValue(parameter, choices);
    return value && !std::holds_alternative<std::monostate>(*value);
}

// What holds between values: a value that needs another (the yield goal
// needs the target), and one capacitor per section.
void CheckTogether(const Project& project)
{
    // Runs over the parameters and not over the file's keys, so the check does not depend on the
    // order in which the file gives the two values.
    for (const Parameter* parameter : ProjectParameters()) {
        if (parameter->needs.empty() || !Valued(*parameter, project.choices))
            continue;
        const Parameter* needed = FindParameter(parameter->needs);
        if (needed == nullptr || !Valued(*needed, project.choices)) {
            ProjectRefusal refusal;
            refusal.problem = ProjectProblem::Needs;
            refusal.key = parameter->key;
            refusal.other = parameter->needs;
            throw Refused{std::move(refusal)};
        }
    }
    // An empty list means the sections' capacitors were not given one by one, which suits any
    // number of sections. Otherwise the lengths must agree: 5 capacitors for 6 sections are
    // refused, with both counts kept for the message.
    const std::size_t capacitors = project.choices.parts.sectionCapacitorsFarad.size();
    if (capacitors != 0 && capacitors != static_cast<std::size_t>(project.design.sections)) {
        ProjectRefusal refusal;
        refusal.problem = ProjectProblem::ListLength;
        refusal.key = "capacitors-nf";
        refusal.count = capacitors;
        refusal.sections = static_cast<std::size_t>(project.design.sections);
        throw Refused{std::move(refusal)};
    }
}

// The last fault breaks out to the return after the switch, which gives the function a value on
// every path while the switch, having no default, lets a compiler warn of an enumerator left out.
std::string DomainText(design_limits::DomainFault fault)
{
    switch (fault) {
    case design_limits::DomainFault::LowNotPositive:
        return std::string(Tr("the lower band edge must be greater than zero"));
    case design_limits::DomainFault::HighNotAboveLow:
        return std::string(Tr("the upper band edge must be greater than the lower one"));
    case design_limits::DomainFault::CapacitanceNotPositive:
        break;
    }
    return std::string(Tr("the capacitor must be greater than zero"));
}

// Built like DomainText. The kinds that may be null say so here, because null is how WriteProject
// puts down a value of none.
std::string ExpectedText(ExpectedType expected)
{
    switch (expected) {
    case ExpectedType::Object:
        return std::string(Tr("an object"));
    case ExpectedType::String:
        return std::string(Tr("a string"));
    case ExpectedType::Number:
        return std::string(Tr("a number"));
    case ExpectedType::NumberOrNull:
        return std::string(Tr("a number or null"));
    case ExpectedType::NumbersOrNull:
        return std::string(Tr("an array of numbers or null"));
    case ExpectedType::FileNameOrNull:
        break;
    }
    return std::string(Tr("a file name or null"));
}

// The range message quotes the limits of the section count, which holds only because ReadDesign
// gives OutOfRange without a domain fault for "sections" alone. Another field refused that way
// would need its own limits here.
std::string FieldText(Problem problem)
{
    switch (problem) {
    case Problem::NotACount:
        return std::string(Tr(field_rules::kPositiveIntegerMessage));
    case Problem::OutOfRange:
        return Fill(Tr(field_rules::kRangeMessageTemplate),
                    {std::to_string(design_limits::kMinSections),
                     std::to_string(design_limits::kMaxSections)});
    default:
        break;
    }
    return std::string(Tr(field_rules::kNumberMessage));
}

} // namespace

// Lists the shared parameters first and then each form's own, which is also the order WriteProject
// writes them in. The pointers lead to the elements of those tables, so the tables must outlive
// the list.
std::vector<const Parameter*> ProjectParameters()
{
    std::vector<const Parameter*> parameters;
    const auto add = [&parameters](const Parameter& parameter) {
        // Forms may describe a parameter of the same key, and a JSON object should hold a key
        // once, so the first description met is the one kept.
        const bool known = std::any_of(parameters.begin(), parameters.end(),
                                       [&](const Parameter* p) { return p->key == parameter.key; });
        if (!known && IsHeld(parameter))
            parameters.push_back(&parameter);
    };
    for (const Parameter& parameter : SharedParameters())
        add(parameter);
    for (const NetworkForm* form : AllForms())
        for (const Parameter& parameter : form->OwnParameters())
            add(parameter);
    return parameters;
}

// An empty optional means that a project does not hold the parameter; a parameter held but without
// a value gives a ParameterValue of none instead. Valued and WriteProject rely on this difference.
std::optional<ParameterValue> StoredValue(const Parameter& parameter, const Choices& choices)
{
    if (!IsHeld(parameter))
        return std::nullopt;
    return Read(parameter, choices).value;
}

// Writes every held parameter, defaults and nulls included, so a saved project does not shift if a
// default changes later. The folder should be the one the file is saved in, because the reader
// takes a relative stock path from the project file's folder.
std::string WriteProject(const Project& project, std::string_view folder)
{
    const std::string stockText =
        project.stockPath.empty() ? std::string() : StockPathText(project.stockPath, folder);
    std::string text =
        "{\n  \"format\": " + Quoted(kProjectFormat) +
        ",\n  \"version\": " + std::to_string(kProjectVersion) +
        ",\n  \"design\": {\n    \"sections\": " + std::to_string(project.design.sections) +
        ",\n    \"low_hz\": " + exports::JsonNumber(project.design.lowHz) +
        ",\n    \"high_hz\": " + exports::JsonNumber(project.design.highHz) +
        ",\n    \"capacitance_nf\": " + exports::JsonNumber(project.design.capacitanceNf) +
        "\n  },\n  \"analysis\": {\n    \"topology\": " + Quoted(project.choices.form);
    // The optional can be dereferenced without a test because ProjectParameters returns only
    // parameters that IsHeld accepts, the one condition StoredValue checks.
    for (const Parameter* parameter : ProjectParameters())
        text += ",\n    " + Quoted(parameter->key) + ": " +
                ValueText(*parameter, *StoredValue(*parameter, project.choices), stockText);
    return text + "\n  }\n}\n";
}

// Nothing partial comes out: the result is either a project that passed every step or the first
// refusal met. The size is checked before parsing, and here as well as in ReadProjectFile, since
// the text may come from another caller.
std::variant<Project, ProjectRefusal> ReadProject(std::string_view text, std::string_view folder)
{
    if (text.size() > kMaxProjectBytes) {
        ProjectRefusal refusal;
        refusal.problem = ProjectProblem::TooLarge;
        return refusal;
    }
    const std::variant<JsonValue, JsonError> json = ReadJson(text);
    if (const auto* error = std::get_if<JsonError>(&json)) {
        ProjectRefusal refusal;
        refusal.problem = ProjectProblem::Syntax;
        refusal.syntax = error->problem;
        refusal.line = error->line;
        refusal.column = error->column;
        return refusal;
    }
    const JsonValue& root = std::get<JsonValue>(json);
    try {
        // Comes before the check of the keys, so a file from a newer version that has keys unknown
        // here is refused for its version and not for those keys.
        CheckFormat(root);
        OnlyKeys(root, {"format", "version", "design", "analysis"});
        Project project;
        project.design = ReadDesign(RequiredObject(root, "design"));
        project.choices = ReadChoices(RequiredObject(root, "analysis"), folder, project.stockPath);
        // Has to come last, as it compares the choices with each other and the list of capacitors
        // with the design's sections.
        CheckTogether(project);
        return project;
    } catch (const Refused& refused) {
        return refused.refusal;
    }
}

// Reads the file under the size limit, works out its folder and leaves the rest to ReadProject.
std::variant<Project, ProjectRefusal> ReadProjectFile(const std::string& path)
{
    auto read = exports::ReadWholeFile(path, kMaxProjectBytes);
    if (const auto* failure = std::get_if<exports::ReadFailure>(&read)) {
        ProjectRefusal refusal;
        switch (failure->problem) {
        case exports::ReadProblem::TooLarge:
            refusal.problem = ProjectProblem::TooLarge;
            break;
        case exports::ReadProblem::NotRegular:
        case exports::ReadProblem::Folder:
            refusal.problem = ProjectProblem::NotRegularFile;
            break;
        case exports::ReadProblem::System:
            refusal.problem = ProjectProblem::Unreadable;
            break;
        }
        // The failure is kept beside the broader problem because RefusalText words unreadable and
        // non-regular files from it through ReadFailureText.
        refusal.readFailure = *failure;
        return refusal;
    }
    // A relative stock path is the project's folder's as the system finds
    // it: through a symbolic link to the folder, ".." is the folder's real
    // parent, not the parent of the link.
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    std::string folder;
    // If even the absolute path fails, the folder stays empty and ResolvedStockPath leaves
    // relative stock paths alone. Only the parent folder is resolved, so a project opened through
    // a link to the file itself uses the folder holding the link.
    if (!error) {
        const fs::path real = fs::canonical(absolute.parent_path(), error);
        folder = error ? absolute.parent_path().string() : real.string();
    }
    return ReadProject(std::get<std::string>(read), folder);
}

// Words a refusal in the catalogue's current language. Problems of the file as a whole stand
// alone, while those tied to a key start with the quoted key.
std::string RefusalText(const ProjectRefusal& refusal)
{
    // The key and the version are the file's text: an excerpt, escaped.
    const std::string key = "\"" + field_rules::ShownExcerpt(refusal.key) + "\": ";
    switch (refusal.problem) {
    case ProjectProblem::Unreadable:
    case ProjectProblem::NotRegularFile:
        return Fill(Tr("cannot read the file: %1"), {ReadFailureText(refusal.readFailure)});
    case ProjectProblem::TooLarge:
        return Fill(Tr("the file is over %1 KiB, larger than any project"),
                    {std::to_string(kMaxProjectBytes / 1024)});
    case ProjectProblem::Syntax:
        return Fill(Tr("line %1, column %2: %3"),
                    {std::to_string(refusal.line), std::to_string(refusal.column),
                     std::string(Tr(EnglishJsonProblem(refusal.syntax)))});
    case ProjectProblem::NotAProject:
        return Fill(Tr("not a project file (no \"format\": \"%1\")"), {kProjectFormat});
    case ProjectProblem::NewerVersion:
        return Fill(Tr("made by a newer version of the program (format version %1; this one reads "
                       "version %2)"),
                    {field_rules::ShownExcerpt(refusal.version), std::to_string(kProjectVersion)});
    case ProjectProblem::BadVersion:
        return key + std::string(Tr("expected a whole number from 1"));
    case ProjectProblem::UnknownKey:
        return key + std::string(Tr("unknown key"));
    case ProjectProblem::WrongType:
        return key + Fill(Tr("expected %1"), {ExpectedText(refusal.expected)});
    case ProjectProblem::Missing:
        return key + std::string(Tr("missing"));
    case ProjectProblem::UnknownForm:
        return key + Fill(Tr("expected %1"), {FormNamesText()});
    case ProjectProblem::DesignRefused:
        return key + (refusal.domain ? DomainText(*refusal.domain) : FieldText(refusal.field));
    case ProjectProblem::Refused: {
        // The parameter's words without the option's name they start with.
        const Parameter* parameter = FindParameter(refusal.key);
        if (parameter == nullptr)
            return key + std::string(Tr("refused"));
        const std::string text = EnglishRefusal(*parameter, refusal.judgement);
        // EnglishRefusal starts its text with the option, as in "--source-ohm: expected a number",
        // while a project names the key in quotes. The option is cut off only when the text really
        // starts with it, so a message worded otherwise is shown whole.
        const std::string option = "--" + refusal.key + ": ";
        return key + (text.starts_with(option) ? text.substr(option.size()) : text);
    }
    case ProjectProblem::Needs:
        return key + Fill(Tr("needs a value of \"%1\""), {refusal.other});
    case ProjectProblem::ListLength:
        return key + Fill(Tr("%1 values for %2 sections"),
                          {std::to_string(refusal.count), std::to_string(refusal.sections)});
    }
    return std::string(Tr("refused"));
}

} // namespace forms
