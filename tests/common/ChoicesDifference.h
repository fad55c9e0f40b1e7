// SPDX-License-Identifier: GPL-3.0-or-later
// Two sets of analysis choices compared field by field, for the tests of
// what reads and writes them: the first field that differs, named, with both
// values (numbers at 17 digits), or "" when every field is the same.
#pragma once

#include "Choices.h"
#include "NumericCompare.h"

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace testing_support {

namespace choices_detail {

// The Text overloads put a field's value into words for the report. Seventeen significant digits
// keep different finite doubles apart, so a reported pair does not read the same. Declaration
// order matters: the optional and vector forms find standard types' overloads only if declared
// above them, or themselves.
inline std::string Text(double value)
{
    return Digits17(value);
}
inline std::string Text(const std::string& value)
{
    return value;
}
template <typename T> std::string Text(const T& value)
{
    std::ostringstream out;
    // A scoped enum has no stream output of its own, so enums are written as their number.
    if constexpr (std::is_enum_v<T>)
        out << static_cast<long long>(value);
    else
        out << value;
    return out.str();
}
template <typename T> std::string Text(const std::optional<T>& value)
{
    return value ? Text(*value) : std::string("none");
}
template <typename T> std::string Text(const std::vector<T>& values)
{
    std::string text = "[";
    for (const T& value : values) {
        // The opening bracket alone has size 1, so no comma precedes the first element: the
        // integers 3 and 4 give [3,4], an empty vector [].
        if (text.size() > 1)
            text += ',';
        text += Text(value);
    }
    return text + "]";
}

// Writes out the parts, so that two stocks held by different pointers compare equal when their
// ids, kinds and values match in the same order. A null pointer gives "none" and a stock without
// parts an empty string, so these two still differ.
inline std::string StockText(const std::shared_ptr<const analysis::Stock>& stock)
{
    if (!stock)
        return "none";
    std::string text;
    for (const analysis::StockPart& part : stock->parts)
        text += part.id + "/" + std::to_string(static_cast<int>(part.kind)) + "/" +
                Digits17(part.value) + ";";
    return text;
}

// Dispatches on the type held. The stock needs its own branch because streaming a shared_ptr would
// print its address, and the prefix keeps choice 2 apart from a plain number 2.
inline std::string ValueText(const forms::ParameterValue& value)
{
    return std::visit(
        [](const auto& held) -> std::string {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return "none";
            else if constexpr (std::is_same_v<T, forms::ChoiceIndex>)
                return "choice " + std::to_string(held.index);
            else if constexpr (std::is_same_v<T, std::shared_ptr<const analysis::Stock>>)
                return StockText(held);
            else
                return Text(held);
        },
        value);
}

} // namespace choices_detail

inline std::string ChoicesDifference(const forms::Choices& expected, const forms::Choices& actual)
{
    using choices_detail::Text;
    using choices_detail::ValueText;
    std::string difference;
    // Once the string is non-empty, later calls change nothing, so the order of the calls below
    // decides which field is named. Text runs only on a mismatch.
    const auto field = [&difference](const char* name, const auto& a, const auto& b) {
        if (difference.empty() && !(a == b))
            difference = std::string(name) + ": expected " + Text(a) + ", actual " + Text(b);
    };
    field("form", expected.form, actual.form);
    field("parts.resistors", expected.parts.resistors, actual.parts.resistors);
    field("parts.fit", expected.parts.fit, actual.parts.fit);
    field("parts.capacitors", expected.parts.capacitors, actual.parts.capacitors);
    field("parts.sectionCapacitorsFarad", expected.parts.sectionCapacitorsFarad,
          actual.parts.sectionCapacitorsFarad);
    // Passed as text, since == on the shared pointers would compare addresses instead of parts.
    field("stock", choices_detail::StockText(expected.stock),
          choices_detail::StockText(actual.stock));
    // The forms' own values: each key set on either side (a value not set
    // is its parameter's default, which is never kept).
    for (const forms::OwnValues* side : {&expected.own, &actual.own})
        for (const auto& [key, value] : side->Entries()) {
            // Walking both sides catches a key set on only one: a key only in actual is missed by
            // the first pass, and the second reports it against "default". A key on both sides is
            // compared twice with the same result.
            const auto a = expected.own.Entries().find(key);
            const auto b = actual.own.Entries().find(key);
            const std::string name = "own " + key;
            field(name.c_str(),
                  a == expected.own.Entries().end() ? std::string("default") : ValueText(a->second),
                  b == actual.own.Entries().end() ? std::string("default") : ValueText(b->second));
        }
    field("tolerance.resistorPct", expected.tolerance.resistorPct, actual.tolerance.resistorPct);
    field("tolerance.capacitorPct", expected.tolerance.capacitorPct, actual.tolerance.capacitorPct);
    field("tolerance.distribution", expected.tolerance.distribution, actual.tolerance.distribution);
    field("tolerance.matching", expected.tolerance.matching, actual.tolerance.matching);
    field("tolerance.matchPct", expected.tolerance.matchPct, actual.tolerance.matchPct);
    field("tolerance.trials", expected.tolerance.trials, actual.tolerance.trials);
    field("tolerance.seed", expected.tolerance.seed, actual.tolerance.seed);
    field("tolerance.points", expected.tolerance.points, actual.tolerance.points);
    field("tolerance.threads", expected.tolerance.threads, actual.tolerance.threads);
    field("tolerance.stopAtYield", expected.tolerance.stopAtYield, actual.tolerance.stopAtYield);
    field("targetDb", expected.targetDb, actual.targetDb);
    field("yieldPct", expected.yieldPct, actual.yieldPct);
    field("responsePoints", expected.responsePoints, actual.responsePoints);
    return difference;
}

} // namespace testing_support
