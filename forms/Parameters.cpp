// SPDX-License-Identifier: GPL-3.0-or-later
#include "Parameters.h"

#include "Catalogue.h"
#include "ChoiceNames.h"
#include "FieldRules.h"
#include "InputLimits.h"
#include "NetworkForm.h"
#include "NumberText.h"
#include "RefusalWords.h"
#include "StandardSeries.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <iterator>
#include <limits>
#include <type_traits>

namespace forms {
namespace {

// Turns typed text into judged parameter values and back, and holds the table of parameters that
// the forms share. Judge parses a text by the parameter's kind and gives either a value or a
// Problem, which EnglishRefusal puts into words. A good value goes through Store into the choices,
// by the parameter's own apply function or else into choices.own, and Read takes the same two ways
// back. A choice travels as its position in these name arrays, so their order is part of the
// stored meaning.
constexpr std::array<std::string_view, 8> kResistorNames = {"exact", "E3",  "E6",  "E12",
                                                            "E24",   "E48", "E96", "E192"};
// Capacitors come in the coarser series only.
constexpr std::array<std::string_view, 5> kCapacitorNames = {"given", "E3", "E6", "E12", "E24"};
// The position of a name is cast straight to analysis::ResistorFit and back, so a change of order
// here or in that enumeration changes what a typed name selects.
constexpr std::array<std::string_view, 3> kFitNames = {"nearest", "best", "pairs"};
constexpr std::array<std::string_view, 2> kDistributionNames = {"uniform", "normal"};
// Titles run parallel to kResistorNames: entry i is the title of name i, so a series added to one
// array needs its entry at the same place in the other.
constexpr std::array<std::string_view, 8> kResistorTitles = {
    catalogue::TrLater("Exact values"), "E3", "E6", "E12", "E24", "E48", "E96", "E192"};
constexpr std::array<std::string_view, 5> kCapacitorTitles = {
    catalogue::TrLater("Design capacitance"), "E3", "E6", "E12", "E24"};
constexpr std::array<std::string_view, 3> kFitTitles = {catalogue::TrLater("Nearest value"),
                                                        catalogue::TrLater("Best for the network"),
                                                        catalogue::TrLater("One or two resistors")};
constexpr std::array<std::string_view, 2> kDistributionTitles = {
    catalogue::TrLater("Uniform"), catalogue::TrLater("Normal (σ = tolerance / 3)")};
constexpr std::array<std::string_view, 4> kMatchingTitles = {
    catalogue::TrLater("None (every part independent)"),
    catalogue::TrLater("A section's resistors"), catalogue::TrLater("A section's capacitors"),
    catalogue::TrLater("Resistors and capacitors")};
// The order must follow analysis::Matching, because the "match" entry casts the index to it
// without a lookup. kMatchingTitles has to keep the same order too.
constexpr std::array<std::string_view, 4> kMatchingNames = {"none", "resistors", "capacitors",
                                                            "both"};

// Position 0 is the name that stands for no series ("exact" or "given"), so the series are shifted
// by one: index 1, "E3", takes kAllSeries[0]. This serves both resistors and capacitors because
// their name arrays list the series in the same order from index 1; the capacitors' array merely
// ends sooner.
std::optional<analysis::Series> SeriesAt(std::size_t index)
{
    if (index == 0)
        return std::nullopt;
    return analysis::kAllSeries[index - 1];
}

// Throws std::bad_variant_access for any other alternative. A refused judgement holds
// std::monostate, so an apply function that uses this may be called only with a value whose
// problem is None.
double Number(const ParameterValue& value)
{
    return std::get<double>(value);
}

// A blank optional value arrives as std::monostate and becomes nullopt, which clears the setting
// instead of making it zero.
std::optional<double> OptionalNumber(const ParameterValue& value)
{
    return std::holds_alternative<double>(value) ? std::optional(std::get<double>(value))
                                                 : std::nullopt;
}

// The narrowing to int is not checked here. It relies on the value having passed the parameter's
// high limit in Judge.
int Count(const ParameterValue& value)
{
    return static_cast<int>(std::get<std::uint64_t>(value));
}

// The inverse of SeriesAt: no series gives 0 and the first of kAllSeries gives 1. A series that is
// not in kAllSeries would give one more than its length, which is past the end of the names.
std::size_t SeriesIndex(std::optional<analysis::Series> series)
{
    if (!series)
        return 0;
    const auto* found =
        std::find(std::begin(analysis::kAllSeries), std::end(analysis::kAllSeries), *series);
    return static_cast<std::size_t>(found - std::begin(analysis::kAllSeries)) + 1;
}

// Both branches are wrapped because the two sides of the conditional need one type. The empty
// value is written by TypedText as an empty text, which Judge reads back as blank for the optional
// kinds.
ParameterValue Optional(const std::optional<double>& value)
{
    return value ? ParameterValue(*value) : ParameterValue(std::monostate{});
}

// The cast selects the std::uint64_t alternative, the one that Count reads and TypedText prints. A
// negative number would wrap to a huge one, so the stored setting must not be negative.
ParameterValue Whole(int value)
{
    return static_cast<std::uint64_t>(value);
}

// Each entry joins the text side of a parameter (key, names, limits, default) to the field of
// Choices it sets. The apply functions take the variant alternative that Judge gives for the
// entry's kind, so a changed kind needs changed apply and read functions as well. Keys must stay
// unique, since lookups such as the one in Applies stop at the first match.
const std::array<Parameter, 16> kShared = {
    {{.key = "resistors",
      .kind = ParameterKind::Choice,
      .valueName = catalogue::TrLater("SERIES"),
      .help = catalogue::TrLater("Resistors: exact, or the series E3 to E192."),
      .label = catalogue::TrLater("&Resistor series"),
      .choices = kResistorNames,
      .defaultText = "exact",
      .apply =
          [](Choices& c, const ParameterValue& v) {
              c.parts.resistors = SeriesAt(std::get<ChoiceIndex>(v).index);
          },
      .read = [](const Choices& c) -> ParameterValue {
          return ChoiceIndex{SeriesIndex(c.parts.resistors)};
      },
      .choiceTitles = kResistorTitles,
      .group = catalogue::TrLater("Parts"),
      .objectName = "resistorSeries",
      .place = 10},
     {.key = "fit",
      .kind = ParameterKind::Choice,
      .valueName = "FIT",
      .help = catalogue::TrLater("Resistors from a series: nearest, best or pairs."),
      .label = catalogue::TrLater("Resistor &fit"),
      .choices = kFitNames,
      .defaultText = "best",
      .apply =
          [](Choices& c, const ParameterValue& v) {
              // A plain cast with no range check: the index comes from a match in kFitNames, so it
              // stays within that array's three entries.
              c.parts.fit = static_cast<analysis::ResistorFit>(std::get<ChoiceIndex>(v).index);
          },
      .read = [](const Choices& c) -> ParameterValue {
          return ChoiceIndex{static_cast<std::size_t>(c.parts.fit)};
      },
      .choiceTitles = kFitTitles,
      .group = catalogue::TrLater("Parts"),
      .objectName = "fit",
      .place = 11,
      .idleAtFirstOf = "resistors"},
     {.key = "capacitors",
      .kind = ParameterKind::Choice,
      .valueName = catalogue::TrLater("SERIES"),
      .help = catalogue::TrLater("Capacitors: given (the design's), or the series E3 to E24."),
      .label = catalogue::TrLater("&Capacitor series"),
      .choices = kCapacitorNames,
      .defaultText = "given",
      .apply =
          [](Choices& c, const ParameterValue& v) {
              c.parts.capacitors = SeriesAt(std::get<ChoiceIndex>(v).index);
          },
      .read = [](const Choices& c) -> ParameterValue {
          return ChoiceIndex{SeriesIndex(c.parts.capacitors)};
      },
      .choiceTitles = kCapacitorTitles,
      .readName = [](const Choices& c) { return exports::CapacitorChoiceName(c.parts); },
      .group = catalogue::TrLater("Parts"),
      .objectName = "capacitorSeries",
      .place = 12},
     {.key = "tolerance-r",
      .kind = ParameterKind::Number,
      .valueName = "PCT",
      .help = catalogue::TrLater("Resistor tolerance in percent."),
      .label = catalogue::TrLater("R&esistor tolerance"),
      .unit = "%",
      .high = analysis::kMaxTolerancePct,
      .defaultText = "0",
      .apply = [](Choices& c, const ParameterValue& v) { c.tolerance.resistorPct = Number(v); },
      .read = [](const Choices& c) -> ParameterValue { return c.tolerance.resistorPct; },
      .group = catalogue::TrLater("Tolerances"),
      .objectName = "resistorPct",
      .place = 40},
     {.key = "tolerance-c",
      .kind = ParameterKind::Number,
      .valueName = "PCT",
      .help = catalogue::TrLater("Capacitor tolerance in percent."),
      .label = catalogue::TrLater("Capacitor tolera&nce"),
      .unit = "%",
      .high = analysis::kMaxTolerancePct,
      .defaultText = "0",
      .apply = [](Choices& c, const ParameterValue& v) { c.tolerance.capacitorPct = Number(v); },
      .read = [](const Choices& c) -> ParameterValue { return c.tolerance.capacitorPct; },
      .group = catalogue::TrLater("Tolerances"),
      .objectName = "capacitorPct",
      .place = 41},
     {.key = "match",
      .kind = ParameterKind::Choice,
      .valueName = catalogue::TrLater("PLAN"),
      .help = catalogue::TrLater(
          "Parts sorted to agree in each section: none, resistors, capacitors or both."),
      .label = catalogue::TrLater("&Matching plan"),
      .choices = kMatchingNames,
      .defaultText = "none",
      .apply =
          [](Choices& c, const ParameterValue& v) {
              // The index is the enumerator's value, so "both", at index 3, must be the value of
              // Matching::Both for this entry to agree with the "matched" flag below.
              c.tolerance.matching =
                  static_cast<analysis::Matching>(std::get<ChoiceIndex>(v).index);
          },
      .read = [](const Choices& c) -> ParameterValue {
          return ChoiceIndex{static_cast<std::size_t>(c.tolerance.matching)};
      },
      .choiceTitles = kMatchingTitles,
      .group = catalogue::TrLater("Tolerances"),
      .objectName = "matching",
      .place = 42},
     {.key = "match-pct",
      .kind = ParameterKind::Number,
      .valueName = "M",
      .help = catalogue::TrLater("Sorted parts lie within +-M percent of their common value."),
      .label = catalogue::TrLater("Matc&hing within ±"),
      .unit = "%",
      .high = analysis::kMaxMatchPct,
      .defaultText = "0.5",
      .apply = [](Choices& c, const ParameterValue& v) { c.tolerance.matchPct = Number(v); },
      .read = [](const Choices& c) -> ParameterValue { return c.tolerance.matchPct; },
      .group = catalogue::TrLater("Tolerances"),
      .objectName = "matchPct",
      .place = 43,
      .idleAtFirstOf = "match"},
     {.key = "matched",
      .kind = ParameterKind::Flag,
      .help = catalogue::TrLater(
          "The same as --match both --match-pct 0: a section's four resistors identical, and its "
          "four capacitors."),
      .defaultText = "",
      .apply =
          [](Choices& c, const ParameterValue&) {
              // Writes the two fields that "match" and "match-pct" also write, so the result would
              // depend on the order of storing if they were combined; excludes names both keys.
              // The flag has no read function and nothing is stored under its own key, so Read
              // gives false for it even after it was applied, and the effect shows in the other
              // two parameters.
              c.tolerance.matching = analysis::Matching::Both;
              c.tolerance.matchPct = 0.0;
          },
      .excludes = "match match-pct"},
     {.key = "distribution",
      .kind = ParameterKind::Choice,
      .valueName = catalogue::TrLater("DIST"),
      .help =
          catalogue::TrLater("Deviations: uniform, or normal with sigma a third of the tolerance."),
      .label = catalogue::TrLater("&Distribution"),
      .choices = kDistributionNames,
      .defaultText = "uniform",
      .apply =
          [](Choices& c, const ParameterValue& v) {
              // Compares the index instead of casting it, so the numbering of
              // analysis::Distribution does not matter here. It is the order of kDistributionNames
              // that must keep "uniform" first.
              c.tolerance.distribution = std::get<ChoiceIndex>(v).index == 0
                                             ? analysis::Distribution::Uniform
                                             : analysis::Distribution::Normal;
          },
      .read = [](const Choices& c) -> ParameterValue {
          return ChoiceIndex{c.tolerance.distribution == analysis::Distribution::Uniform ? 0U : 1U};
      },
      .choiceTitles = kDistributionTitles,
      .group = catalogue::TrLater("Tolerances"),
      .objectName = "distribution",
      .place = 44},
     {.key = "trials",
      .kind = ParameterKind::Count,
      .valueName = "N",
      .help = catalogue::TrLater("Monte-Carlo trials."),
      .label = catalogue::TrLater("&Trials"),
      .low = analysis::kMinTrials,
      .high = analysis::kMaxTrials,
      .defaultText = "10000",
      .apply = [](Choices& c, const ParameterValue& v) { c.tolerance.trials = Count(v); },
      .read = [](const Choices& c) -> ParameterValue { return Whole(c.tolerance.trials); },
      .group = catalogue::TrLater("Tolerances"),
      .objectName = "trials",
      .place = 45},
     {.key = "seed",
      .kind = ParameterKind::Seed,
      .valueName = "N",
      .help = catalogue::TrLater("Random seed."),
      .high = static_cast<double>(analysis::kMaxSeed),
      .defaultText = "1",
      .apply = [](Choices& c,
                  const ParameterValue& v) { c.tolerance.seed = std::get<std::uint64_t>(v); },
      .read = [](const Choices& c) -> ParameterValue { return c.tolerance.seed; },
      .rowLabel = catalogue::TrLater("Random seed")},
     {.key = "mc-points",
      .kind = ParameterKind::Count,
      .valueName = "K",
      .help = catalogue::TrLater("Frequencies of the tolerance study over the band."),
      .low = analysis::kMinTolerancePoints,
      .high = analysis::kMaxTolerancePoints,
      .defaultText = "65",
      .apply = [](Choices& c, const ParameterValue& v) { c.tolerance.points = Count(v); },
      .read = [](const Choices& c) -> ParameterValue { return Whole(c.tolerance.points); },
      .rowLabel = catalogue::TrLater("Monte Carlo frequencies")},
     {.key = "threads",
      .kind = ParameterKind::Count,
      .valueName = "N",
      .help = catalogue::TrLater("Threads of the tolerance study."),
      .low = analysis::kMinThreads,
      .high = analysis::kMaxThreads,
      .defaultText = catalogue::TrLater("all cores"),
      .apply = [](Choices& c, const ParameterValue& v) { c.tolerance.threads = Count(v); },
      .read = [](const Choices& c) -> ParameterValue { return Whole(c.tolerance.threads); }},
     {.key = "target",
      .kind = ParameterKind::OptionalNumber,
      .valueName = "DB",
      .help =
          catalogue::TrLater("Rejection target in dB: the yield and the fewest sections for it."),
      .label = catalogue::TrLater("T&arget"),
      .unit = catalogue::TrLater("dB"),
      .high = analysis::kMaxTargetDb,
      .lowExcluded = true,
      .defaultText = catalogue::TrLater("none"),
      .apply = [](Choices& c, const ParameterValue& v) { c.targetDb = OptionalNumber(v); },
      .read = [](const Choices& c) -> ParameterValue { return Optional(c.targetDb); },
      .group = catalogue::TrLater("Tolerances"),
      .objectName = "targetDb",
      .place = 46},
     {.key = "yield",
      .kind = ParameterKind::OptionalNumber,
      .valueName = "Y",
      .help = catalogue::TrLater(
          // xgettext:no-c-format
          "Yield goal in percent: the fewest sections that reach the target in Y % of builds, and "
          "the matching plans side by side."),
      .label = catalogue::TrLater("&Yield"),
      .unit = "%",
      .low = analysis::kMinYieldPct,
      .high = analysis::kMaxYieldPct,
      .defaultText = catalogue::TrLater("none"),
      .apply = [](Choices& c, const ParameterValue& v) { c.yieldPct = OptionalNumber(v); },
      .read = [](const Choices& c) -> ParameterValue { return Optional(c.yieldPct); },
      .needs = "target",
      .group = catalogue::TrLater("Tolerances"),
      .objectName = "yieldPct",
      .place = 47,
      .needsTitle = catalogue::TrLater("The yield is counted for a target: enter the target.")},
     {.key = "points",
      .kind = ParameterKind::Count,
      .valueName = "N",
      .help = catalogue::TrLater("Response points from low/2 to 2*high."),
      .low = analysis::kMinResponsePoints,
      .high = analysis::kMaxResponsePoints,
      .defaultText = "201",
      .apply = [](Choices& c, const ParameterValue& v) { c.responsePoints = Count(v); },
      .read = [](const Choices& c) -> ParameterValue { return Whole(c.responsePoints); },
      .rowLabel = catalogue::TrLater("Response points")}}};

// A whole number by one rule for every count and the seed: blanks around it
// and a leading "+" allowed, digits only; nullopt for anything else.
// Values past the seed's limit saturate just above it, to be refused there.
std::optional<std::uint64_t> ReadWhole(std::string_view text)
{
    std::string_view digits = field_rules::Trimmed(text);
    // Trimming happens once, before the sign is removed: " +5 " gives 5, but "+ 5" leaves a blank
    // in front of the digit and is refused in the loop.
    if (!digits.empty() && digits.front() == '+')
        digits.remove_prefix(1);
    // Catches a lone "+" as well as a blank text, either of which would otherwise skip the loop
    // and read as 0.
    if (digits.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        // Once the value is past kMaxSeed it stops growing, so a text of any length cannot
        // overflow, provided that ten times kMaxSeed plus 9 fits in 64 bits. The loop still runs
        // on, so that a letter after many digits makes the text no number at all instead of one
        // out of range.
        if (value <= analysis::kMaxSeed)
            value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return std::min(value, analysis::kMaxSeed + 1);
}

// The upper limit is included in either case; lowExcluded turns away the lower limit itself. A NaN
// fails the comparisons and so counts as outside.
bool InLimits(const Parameter& parameter, double value)
{
    const bool aboveLow = parameter.lowExcluded ? value > parameter.low : value >= parameter.low;
    return aboveLow && value <= parameter.high;
}

// A typed name against a choice's: exact, but a series' "E" may be typed in
// lower case ("e96").
bool SameName(std::string_view typed, std::string_view name)
{
    // Equal lengths and a text that is not empty mean that both names have a first character,
    // which front() and substr(1) below need.
    if (typed.size() != name.size() || typed.empty())
        return false;
    // The capital belongs to the name and the small letter to the text, so "e96" finds "E96" while
    // "Exact" does not find "exact".
    const bool seriesLetter = name.front() == 'E' && typed.front() == 'e';
    return (seriesLetter || typed.front() == name.front()) && typed.substr(1) == name.substr(1);
}

// A judgement of value, or of what was wrong with the text (a list's wrong
// value counted from 1 in item).
Judgement Judged(ParameterValue value, Problem problem, std::size_t item = 0)
{
    // The readFailure and stockError members keep their initial state here; JudgeStockFile fills
    // in the one that fits after this returns.
    Judgement judgement;
    judgement.value = std::move(value);
    judgement.problem = problem;
    judgement.item = item;
    return judgement;
}

// Joins the names for a refusal, with the word before the last one: the three fit names give
// "nearest, best or pairs" in English. A single name stands alone, and no names give an empty
// text.
std::string NamesText(std::span<const std::string_view> names)
{
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            text += i + 1 == names.size() ? catalogue::Tr(" or ") : ", ";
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
        // For the last value there is no comma and npos makes substr take the rest of the text. A
        // trailing comma leaves one more, empty value: "1," is refused at item 2.
        const std::size_t comma = text.find(',');
        const std::optional<double> value = field_rules::ReadDouble(text.substr(0, comma));
        // The first wrong value ends the judging, and the values already read are dropped, so a
        // list is taken whole or not at all.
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
    // The size bound is handed to the reader so that a wrongly chosen huge file need not be taken
    // into memory before it is parsed.
    const auto text = exports::ReadWholeFile(std::string(path), kMostBytes);
    if (const auto* failure = std::get_if<exports::ReadFailure>(&text)) {
        // A folder and other paths that are not regular files share one problem. The exact failure
        // is kept beside it, because EnglishRefusal adds its text to the message.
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
    // The parsed stock is moved into shared, constant storage, so copies of the value point to one
    // stock. Equality of such values compares the pointers: the same file judged twice gives two
    // values that are not equal.
    return Judged(
        std::make_shared<const analysis::Stock>(std::get<analysis::Stock>(std::move(read))),
        Problem::None);
}

} // namespace

// Gives a value only when the problem is None; a refusal holds std::monostate. That is also the
// good value of a blank optional parameter, so callers must look at the problem and not at the
// value to tell the two apart.
Judgement Judge(const Parameter& parameter, std::string_view text)
{
    switch (parameter.kind) {
    case ParameterKind::Flag:
        // A flag takes no text: being named is what makes it true, so whatever stands in text is
        // ignored.
        return Judged(true, Problem::None, 0);
    case ParameterKind::Choice: {
        // The text is not trimmed for a choice, so a name with a blank beside it has another
        // length and is unknown. The position found becomes the value.
        for (std::size_t i = 0; i < parameter.choices.size(); ++i)
            if (SameName(text, parameter.choices[i]))
                return Judged(ChoiceIndex{i}, Problem::None);
        return Judged({}, Problem::UnknownName);
    }
    case ParameterKind::OptionalCount:
        // Blank means no value for the optional kinds and has to be settled before the
        // fall-through, since ReadWhole refuses an empty text.
        if (field_rules::Trimmed(text).empty())
            return Judged(std::monostate{}, Problem::None);
        [[fallthrough]];
    case ParameterKind::Count:
    case ParameterKind::Seed: {
        const std::optional<std::uint64_t> value = ReadWhole(text);
        if (!value)
            return Judged({}, Problem::NotACount);
        // The limits are doubles, so the whole number is compared as one. The seed's saturated
        // value, kMaxSeed + 1, is refused here as long as kMaxSeed is below 2^53, where
        // neighbouring whole numbers are still distinct as doubles.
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
    // Reached by Number, and by OptionalNumber when its text is not blank; the other kinds have
    // returned inside the switch.
    const std::optional<double> value = field_rules::ReadDouble(text);
    if (!value)
        return Judged({}, Problem::NotANumber);
    if (!InLimits(parameter, *value))
        return Judged({}, Problem::OutOfRange);
    return Judged(*value, Problem::None);
}

// The default text goes through the same judging as typed text, so a default outside its own
// limits, or one in words such as "all cores" for the threads, gives std::monostate and not a
// number.
ParameterValue DefaultValue(const Parameter& parameter)
{
    switch (parameter.kind) {
    case ParameterKind::Number:
    case ParameterKind::Count:
    case ParameterKind::Seed:
    case ParameterKind::Choice:
        return Judge(parameter, parameter.defaultText).value;
    // Needs its own case, because Judge answers true for a flag whatever the text is.
    case ParameterKind::Flag:
        return false;
    // These kinds start out empty and their default text is not parsed; the "none" of the target,
    // for example, is there to be shown.
    case ParameterKind::OptionalNumber:
    case ParameterKind::OptionalCount:
    case ParameterKind::NumberList:
    case ParameterKind::StockFile:
        break;
    }
    return std::monostate{};
}

// Does not look at limits or kinds, so the value must come from a judgement without a problem.
// With an apply function the value goes to a field of Choices and leaves no entry in choices.own.
void Store(const Parameter& parameter, Choices& choices, const ParameterValue& value)
{
    if (parameter.apply != nullptr)
        parameter.apply(choices, value);
    else
        choices.own.Set(parameter, value);
}

Reading Read(const Parameter& parameter, const Choices& choices)
{
    Reading reading;
    // Must mirror Store: a parameter with an apply function but no read function is looked up in
    // choices.own, where Store never put it, and so reads as its default.
    reading.value =
        parameter.read != nullptr ? parameter.read(choices) : choices.own.Value(parameter);
    // A readName function takes precedence over the name at the value's index. The capacitors use
    // it, so their text can differ from what TypedText would give for the same value.
    reading.text = parameter.readName != nullptr ? std::string(parameter.readName(choices))
                                                 : TypedText(parameter, reading.value);
    return reading;
}

// Writes a value as a text that could be typed for it. A choice's index is used without a bounds
// check, so the value must belong to this very parameter.
std::string TypedText(const Parameter& parameter, const ParameterValue& value)
{
    return std::visit(
        [&parameter](const auto& held) -> std::string {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, double>) {
                return field_rules::WriteDouble(held);
            } else if constexpr (std::is_same_v<T, std::uint64_t>) {
                return std::to_string(held);
            } else if constexpr (std::is_same_v<T, ChoiceIndex>) {
                return std::string(parameter.choices[held.index]);
            } else if constexpr (std::is_same_v<T, std::vector<double>>) {
                std::string text;
                // The comma goes in front of each number but the first, so the text has no
                // trailing comma, which JudgeList would refuse as an empty value.
                for (const double number : held)
                    text += (text.empty() ? "" : ",") + field_rules::WriteDouble(number);
                return text;
            } else {
                // Flags, blank values and stocks have no text. A stock value does not hold the
                // path it was read from, so the path cannot be given back here.
                return std::string();
            }
        },
        value);
}

// The span refers to the static table, so it stays valid after the call and nothing has to be
// copied or freed.
std::span<const Parameter> SharedParameters()
{
    return kShared;
}

// Fixed notation keeps exponents out of the messages. The characters are not null-terminated,
// hence the string made from two pointers, and a value that does not fit the buffer gives an empty
// text.
std::string LimitText(double value)
{
    std::array<char, 64> buffer{};
    const auto [end, error] = numbers::Write(buffer.data(), buffer.data() + buffer.size(), value,
                                             std::chars_format::fixed);
    return error == std::errc() ? std::string(buffer.data(), end) : std::string();
}

std::string EnglishRefusal(const Parameter& parameter, Problem problem, std::size_t item)
{
    std::string text = "--";
    text += parameter.key;
    text += ": ";
    // Only JudgeList counts items, from 1, so for the other kinds item is 0 and the message
    // follows the key directly, as in "--fit: expected nearest, best or pairs".
    if (item > 0)
        text += std::string(catalogue::Tr(parameter.itemName)) + " " + std::to_string(item) + ": ";
    const bool whole = parameter.kind == ParameterKind::Count ||
                       parameter.kind == ParameterKind::OptionalCount ||
                       parameter.kind == ParameterKind::Seed;
    // The words in the language of the catalogue (English unless chosen).
    using catalogue::Fill;
    using catalogue::Tr;
    const std::string low = LimitText(parameter.low);
    const std::string high = LimitText(parameter.high);
    switch (problem) {
    case Problem::Unreadable:
    case Problem::NotRegularFile:
        return text + std::string(Tr("cannot read the file"));
    case Problem::Malformed:
        return text + std::string(Tr("malformed stock file"));
    case Problem::UnknownName:
        return text + Fill(Tr("expected %1"), {NamesText(parameter.choices)});
    case Problem::NotANumber:
        return text + std::string(Tr(field_rules::kNumberMessage));
    case Problem::NotACount:
    case Problem::OutOfRange:
        // For whole numbers a text that is no count and a count out of range get the same message,
        // since naming the range answers both. NotACount arises for these kinds alone, so what
        // follows deals with numbers out of range.
        if (whole)
            return text + Fill(Tr(field_rules::kRangeMessageTemplate), {low, high});
        if (parameter.lowExcluded)
            return text + Fill(Tr("Please enter a number above %1 and at most %2."), {low, high});
        return text + Fill(Tr("Please enter a number from %1 to %2."), {low, high});
    case Problem::None:
        break;
    }
    return text;
}

std::string EnglishRefusal(const Parameter& parameter, const Judgement& judgement)
{
    // The stock error's own text replaces the general "malformed stock file", whereas a file that
    // could not be read keeps the general words and has the reason added after them.
    if (judgement.problem == Problem::Malformed)
        return "--" + std::string(parameter.key) + ": " + StockErrorText(judgement.stockError);
    if (judgement.problem == Problem::Unreadable || judgement.problem == Problem::NotRegularFile)
        return EnglishRefusal(parameter, judgement.problem, judgement.item) + ": " +
               ReadFailureText(judgement.readFailure);
    return EnglishRefusal(parameter, judgement.problem, judgement.item);
}

bool Applies(const NetworkForm& form, const Parameter& parameter)
{
    // The form's own parameters come first, so Refuses is not asked about a key the form itself
    // lists.
    for (const Parameter& own : form.OwnParameters())
        if (own.key == parameter.key)
            return true;
    // A shared parameter applies unless the form refuses its key. A key in neither list falls
    // through to false.
    for (const Parameter& shared : kShared)
        if (shared.key == parameter.key)
            return !form.Refuses(parameter.key).has_value();
    return false;
}

} // namespace forms
