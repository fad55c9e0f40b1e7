// SPDX-License-Identifier: GPL-3.0-or-later
#include "Parameters.h"

#include "FieldRules.h"
#include "InputLimits.h"
#include "NetworkForm.h"
#include "StandardSeries.h"

#include <array>
#include <charconv>
#include <limits>

namespace forms {
namespace {

constexpr std::array<std::string_view, 8> kResistorNames = {"exact", "E3",  "E6",  "E12",
                                                            "E24",   "E48", "E96", "E192"};
// Capacitors come in the coarser series only.
constexpr std::array<std::string_view, 5> kCapacitorNames = {"given", "E3", "E6", "E12", "E24"};
constexpr std::array<std::string_view, 3> kFitNames = {"nearest", "best", "pairs"};
constexpr std::array<std::string_view, 2> kDistributionNames = {"uniform", "normal"};
constexpr std::array<std::string_view, 8> kResistorTitles = {
    "Точные значения", "E3", "E6", "E12", "E24", "E48", "E96", "E192"};
constexpr std::array<std::string_view, 5> kCapacitorTitles = {"Расчётная ёмкость", "E3", "E6",
                                                              "E12", "E24"};
constexpr std::array<std::string_view, 3> kFitTitles = {"Ближайший номинал", "Лучший для цепи",
                                                        "Один или два резистора"};
constexpr std::array<std::string_view, 2> kDistributionTitles = {"Равномерное",
                                                                 "Нормальное (σ = допуск / 3)"};
constexpr std::array<std::string_view, 4> kMatchingTitles = {
    "Нет (все детали независимы)", "Резисторы секции", "Конденсаторы секции",
    "Резисторы и конденсаторы"};
constexpr std::array<std::string_view, 4> kMatchingNames = {"none", "resistors", "capacitors",
                                                            "both"};

std::optional<analysis::Series> SeriesAt(std::size_t index)
{
    if (index == 0)
        return std::nullopt;
    return analysis::kAllSeries[index - 1];
}

double Number(const ParameterValue& value)
{
    return std::get<double>(value);
}

std::optional<double> OptionalNumber(const ParameterValue& value)
{
    return std::holds_alternative<double>(value) ? std::optional(std::get<double>(value))
                                                 : std::nullopt;
}

int Count(const ParameterValue& value)
{
    return static_cast<int>(std::get<std::uint64_t>(value));
}

const std::array<Parameter, 16> kShared = {{
    {"resistors",
     ParameterKind::Choice,
     "SERIES",
     "Resistors: exact, or the series E3 to E192.",
     "Ряд &резисторов",
     "",
     0.0,
     0.0,
     false,
     kResistorNames,
     "exact",
     [](Choices& c, const ParameterValue& v) {
         c.parts.resistors = SeriesAt(std::get<ChoiceIndex>(v).index);
     },
     {},
     {},
     "value",
     kResistorTitles},
    {"fit",
     ParameterKind::Choice,
     "FIT",
     "Resistors from a series: nearest, best or pairs.",
     "По&дбор резисторов",
     "",
     0.0,
     0.0,
     false,
     kFitNames,
     "best",
     [](Choices& c, const ParameterValue& v) {
         c.parts.fit = static_cast<analysis::ResistorFit>(std::get<ChoiceIndex>(v).index);
     },
     {},
     {},
     "value",
     kFitTitles},
    {"capacitors",
     ParameterKind::Choice,
     "SERIES",
     "Capacitors: given (the design's), or the series E3 to E24.",
     "Ряд &конденсаторов",
     "",
     0.0,
     0.0,
     false,
     kCapacitorNames,
     "given",
     [](Choices& c, const ParameterValue& v) {
         c.parts.capacitors = SeriesAt(std::get<ChoiceIndex>(v).index);
     },
     {},
     {},
     "value",
     kCapacitorTitles},
    {"tolerance-r",
     ParameterKind::Number,
     "PCT",
     "Resistor tolerance in percent.",
     "Допуск р&езисторов",
     "%",
     0.0,
     analysis::kMaxTolerancePct,
     false,
     {},
     "0",
     [](Choices& c, const ParameterValue& v) { c.tolerance.resistorPct = Number(v); }},
    {"tolerance-c",
     ParameterKind::Number,
     "PCT",
     "Capacitor tolerance in percent.",
     "Допуск ко&нденсаторов",
     "%",
     0.0,
     analysis::kMaxTolerancePct,
     false,
     {},
     "0",
     [](Choices& c, const ParameterValue& v) { c.tolerance.capacitorPct = Number(v); }},
    {"match",
     ParameterKind::Choice,
     "PLAN",
     "Parts sorted to agree in each section: none, resistors, capacitors or both.",
     "План под&бора",
     "",
     0.0,
     0.0,
     false,
     kMatchingNames,
     "none",
     [](Choices& c, const ParameterValue& v) {
         c.tolerance.matching = static_cast<analysis::Matching>(std::get<ChoiceIndex>(v).index);
     },
     {},
     {},
     "value",
     kMatchingTitles},
    {"match-pct",
     ParameterKind::Number,
     "M",
     "Sorted parts lie within +-M percent of their common value.",
     "&Точность подбора ±",
     "%",
     0.0,
     analysis::kMaxMatchPct,
     false,
     {},
     "0.5",
     [](Choices& c, const ParameterValue& v) { c.tolerance.matchPct = Number(v); }},
    {"matched",
     ParameterKind::Flag,
     "",
     "The same as --match both --match-pct 0: a section's four resistors identical, and its "
     "four capacitors.",
     "",
     "",
     0.0,
     0.0,
     false,
     {},
     "",
     [](Choices& c, const ParameterValue&) {
         c.tolerance.matching = analysis::Matching::Both;
         c.tolerance.matchPct = 0.0;
     },
     {},
     "match match-pct"},
    {"distribution",
     ParameterKind::Choice,
     "DIST",
     "Deviations: uniform, or normal with sigma a third of the tolerance.",
     "Распреде&ление",
     "",
     0.0,
     0.0,
     false,
     kDistributionNames,
     "uniform",
     [](Choices& c, const ParameterValue& v) {
         c.tolerance.distribution = std::get<ChoiceIndex>(v).index == 0
                                        ? analysis::Distribution::Uniform
                                        : analysis::Distribution::Normal;
     },
     {},
     {},
     "value",
     kDistributionTitles},
    {"trials",
     ParameterKind::Count,
     "N",
     "Monte-Carlo trials.",
     "Ис&пытаний",
     "",
     analysis::kMinTrials,
     analysis::kMaxTrials,
     false,
     {},
     "10000",
     [](Choices& c, const ParameterValue& v) { c.tolerance.trials = Count(v); }},
    {"seed",
     ParameterKind::Seed,
     "N",
     "Random seed.",
     "",
     "",
     0.0,
     static_cast<double>(analysis::kMaxSeed),
     false,
     {},
     "1",
     [](Choices& c, const ParameterValue& v) { c.tolerance.seed = std::get<std::uint64_t>(v); }},
    {"mc-points",
     ParameterKind::Count,
     "K",
     "Frequencies of the tolerance study over the band.",
     "",
     "",
     analysis::kMinTolerancePoints,
     analysis::kMaxTolerancePoints,
     false,
     {},
     "65",
     [](Choices& c, const ParameterValue& v) { c.tolerance.points = Count(v); }},
    {"threads",
     ParameterKind::Count,
     "N",
     "Threads of the tolerance study.",
     "",
     "",
     analysis::kMinThreads,
     analysis::kMaxThreads,
     false,
     {},
     "all cores",
     [](Choices& c, const ParameterValue& v) { c.tolerance.threads = Count(v); }},
    {"target",
     ParameterKind::OptionalNumber,
     "DB",
     "Rejection target in dB: the yield and the fewest sections for it.",
     "&Цель",
     "дБ",
     0.0,
     analysis::kMaxTargetDb,
     true,
     {},
     "none",
     [](Choices& c, const ParameterValue& v) { c.targetDb = OptionalNumber(v); }},
    {"yield",
     ParameterKind::OptionalNumber,
     "Y",
     "Yield goal in percent: the fewest sections that reach the target in Y % of builds, and "
     "the matching plans side by side.",
     "&Выход",
     "%",
     analysis::kMinYieldPct,
     analysis::kMaxYieldPct,
     false,
     {},
     "none",
     [](Choices& c, const ParameterValue& v) { c.yieldPct = OptionalNumber(v); },
     "target"},
    {"points",
     ParameterKind::Count,
     "N",
     "Response points from low/2 to 2*high.",
     "",
     "",
     analysis::kMinResponsePoints,
     analysis::kMaxResponsePoints,
     false,
     {},
     "201",
     [](Choices& c, const ParameterValue& v) { c.responsePoints = Count(v); }},
}};

// A whole number by one rule for every count and the seed: blanks around it
// and a leading "+" allowed, digits only; nullopt for anything else.
// Values past the seed's limit saturate just above it, to be refused there.
std::optional<std::uint64_t> ReadWhole(std::string_view text)
{
    std::string_view digits = field_rules::Trimmed(text);
    if (!digits.empty() && digits.front() == '+')
        digits.remove_prefix(1);
    if (digits.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        if (value <= analysis::kMaxSeed)
            value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return std::min(value, analysis::kMaxSeed + 1);
}

bool InLimits(const Parameter& parameter, double value)
{
    const bool aboveLow = parameter.lowExcluded ? value > parameter.low : value >= parameter.low;
    return aboveLow && value <= parameter.high;
}

// A typed name against a choice's: exact, but a series' "E" may be typed in
// lower case ("e96").
bool SameName(std::string_view typed, std::string_view name)
{
    if (typed.size() != name.size() || typed.empty())
        return false;
    const bool seriesLetter = name.front() == 'E' && typed.front() == 'e';
    return (seriesLetter || typed.front() == name.front()) && typed.substr(1) == name.substr(1);
}

// A judgement of value, or of what was wrong with the text (a list's wrong
// value counted from 1 in item).
Judgement Judged(ParameterValue value, Problem problem, std::size_t item = 0)
{
    Judgement judgement;
    judgement.value = std::move(value);
    judgement.problem = problem;
    judgement.item = item;
    return judgement;
}

std::string NamesText(std::span<const std::string_view> names)
{
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            text += i + 1 == names.size() ? " or " : ", ";
        text += names[i];
    }
    return text;
}

// Each value between the commas by the calculator's rules and the limits; an
// empty list, or an empty value, is not a number.
Judgement JudgeList(const Parameter& parameter, std::string_view text)
{
    std::vector<double> values;
    std::size_t item = 1;
    for (;; ++item) {
        const std::size_t comma = text.find(',');
        const std::optional<double> value = field_rules::ReadDouble(text.substr(0, comma));
        if (!value)
            return Judged({}, Problem::NotANumber, item);
        if (!InLimits(parameter, *value))
            return Judged({}, Problem::OutOfRange, item);
        values.push_back(*value);
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    return Judged(std::move(values), Problem::None, 0);
}

Judgement JudgeStockFile(std::string_view path)
{
    // At most the longest stock file the reader takes.
    constexpr std::size_t kMostBytes =
        (analysis::kMaxStockParts + 2) * (analysis::kMaxStockLineLength + 2);
    const auto text = exports::ReadWholeFile(std::string(path), kMostBytes);
    if (const auto* failure = std::get_if<exports::ReadFailure>(&text)) {
        const bool notRegular = failure->problem == exports::ReadProblem::NotRegular ||
                                failure->problem == exports::ReadProblem::Folder;
        Judgement judged =
            Judged({}, notRegular ? Problem::NotRegularFile : Problem::Unreadable, 0);
        judged.readFailure = *failure;
        return judged;
    }
    auto read = analysis::ReadStock(std::get<std::string>(text));
    if (const auto* error = std::get_if<analysis::StockError>(&read)) {
        Judgement judged = Judged({}, Problem::Malformed);
        judged.stockError = *error;
        return judged;
    }
    return Judged(
        std::make_shared<const analysis::Stock>(std::get<analysis::Stock>(std::move(read))),
        Problem::None);
}

} // namespace

Judgement Judge(const Parameter& parameter, std::string_view text)
{
    switch (parameter.kind) {
    case ParameterKind::Flag:
        return Judged(true, Problem::None, 0);
    case ParameterKind::Choice: {
        for (std::size_t i = 0; i < parameter.choices.size(); ++i)
            if (SameName(text, parameter.choices[i]))
                return Judged(ChoiceIndex{i}, Problem::None);
        return Judged({}, Problem::UnknownName);
    }
    case ParameterKind::OptionalCount:
        if (field_rules::Trimmed(text).empty())
            return Judged(std::monostate{}, Problem::None);
        [[fallthrough]];
    case ParameterKind::Count:
    case ParameterKind::Seed: {
        const std::optional<std::uint64_t> value = ReadWhole(text);
        if (!value)
            return Judged({}, Problem::NotACount);
        if (!InLimits(parameter, static_cast<double>(*value)))
            return Judged({}, Problem::OutOfRange);
        return Judged(*value, Problem::None);
    }
    case ParameterKind::NumberList:
        return JudgeList(parameter, text);
    case ParameterKind::StockFile:
        return JudgeStockFile(text);
    case ParameterKind::OptionalNumber:
        if (field_rules::Trimmed(text).empty())
            return Judged(std::monostate{}, Problem::None);
        [[fallthrough]];
    case ParameterKind::Number:
        break;
    }
    const std::optional<double> value = field_rules::ReadDouble(text);
    if (!value)
        return Judged({}, Problem::NotANumber);
    if (!InLimits(parameter, *value))
        return Judged({}, Problem::OutOfRange);
    return Judged(*value, Problem::None);
}

std::span<const Parameter> SharedParameters()
{
    return kShared;
}

std::string LimitText(double value)
{
    std::array<char, 64> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                            std::chars_format::fixed);
    return error == std::errc() ? std::string(buffer.data(), end) : std::string();
}

std::string EnglishRefusal(const Parameter& parameter, Problem problem, std::size_t item)
{
    std::string text = "--";
    text += parameter.key;
    text += ": ";
    if (item > 0)
        text += std::string(parameter.itemName) + " " + std::to_string(item) + ": ";
    const bool whole = parameter.kind == ParameterKind::Count ||
                       parameter.kind == ParameterKind::OptionalCount ||
                       parameter.kind == ParameterKind::Seed;
    switch (problem) {
    case Problem::Unreadable:
        return text + "cannot read the file";
    case Problem::NotRegularFile:
        return text + "cannot read the file";
    case Problem::Malformed:
        return text + "malformed stock file";
    case Problem::UnknownName:
        return text + "expected " + NamesText(parameter.choices);
    case Problem::NotANumber:
        return text + std::string(field_rules::kNumberMessage);
    case Problem::NotACount:
    case Problem::OutOfRange:
        if (whole)
            return text + "Please enter an integer between " + LimitText(parameter.low) + " and " +
                   LimitText(parameter.high) + ".";
        if (parameter.lowExcluded)
            return text + "Please enter a number above " + LimitText(parameter.low) +
                   " and at most " + LimitText(parameter.high) + ".";
        return text + "Please enter a number from " + LimitText(parameter.low) + " to " +
               LimitText(parameter.high) + ".";
    case Problem::None:
        break;
    }
    return text;
}

std::string EnglishRefusal(const Parameter& parameter, const Judgement& judgement)
{
    if (judgement.problem == Problem::Malformed)
        return "--" + std::string(parameter.key) + ": " +
               analysis::EnglishStockError(judgement.stockError);
    if (judgement.problem == Problem::Unreadable || judgement.problem == Problem::NotRegularFile)
        return EnglishRefusal(parameter, judgement.problem, judgement.item) + ": " +
               exports::EnglishReadFailure(judgement.readFailure);
    return EnglishRefusal(parameter, judgement.problem, judgement.item);
}

bool Applies(const NetworkForm& form, const Parameter& parameter)
{
    for (const Parameter& own : form.OwnParameters())
        if (own.key == parameter.key)
            return true;
    for (const Parameter& shared : kShared)
        if (shared.key == parameter.key)
            return !form.Refuses(parameter.key).has_value();
    return false;
}

} // namespace forms
