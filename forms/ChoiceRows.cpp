// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChoiceRows.h"

#include "Catalogue.h"
#include "DisplayNumbers.h"
#include "Parameters.h"

#include <algorithm>
#include <string>
#include <type_traits>
#include <variant>

namespace forms {
namespace {

using catalogue::Tr;

constexpr const char* kNone = catalogue::TrLater("none");

struct Texts
{
    std::string_view separator;
    std::string_view unit;

    // A typed value shown back as the window shows it (DisplayNumbers.h).
    std::string Number(double value) const
    {
        return WithUnit(display::SignificantText(value, display::kValueDigits, separator));
    }
    std::string WithUnit(std::string text) const
    {
        if (!unit.empty())
            text.append(" ").append(unit);
        return text;
    }
};

// What a blank value means, "none" unless the parameter says.
std::string NoneTitle(const Parameter& parameter)
{
    return std::string(
        Tr(parameter.noneTitle.empty() ? std::string_view(kNone) : parameter.noneTitle));
}

// The value as a person reads it: a number shown back as the window shows it
// (DisplayNumbers.h), a list of them with "; " between, a count as its
// digits, a stock as its number of parts.
std::string ValueText(const Parameter& parameter, const ParameterValue& value, const Texts& t)
{
    return std::visit(
        [&](const auto& held) -> std::string {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, double>) {
                return t.Number(held);
            } else if constexpr (std::is_same_v<T, std::uint64_t>) {
                return std::to_string(held);
            } else if constexpr (std::is_same_v<T, std::vector<double>>) {
                // Values typed in nanofarads, shown as typed: the conversion's
                // rounding hides below the significant figures.
                std::string text;
                for (const double number : held) {
                    text += text.empty() ? "" : "; ";
                    text += display::SignificantText(number, display::kValueDigits, t.separator);
                }
                return t.WithUnit(text);
            } else if constexpr (std::is_same_v<T, std::shared_ptr<const analysis::Stock>>) {
                return held ? catalogue::Fill(Tr("parts: %1"), {std::to_string(held->parts.size())})
                            : NoneTitle(parameter);
            } else {
                return NoneTitle(parameter);
            }
        },
        value);
}

// The window's label without its access key's "&", or the row's own label.
std::string Label(const Parameter& parameter)
{
    if (parameter.label.empty())
        return std::string(Tr(parameter.rowLabel));
    std::string label(Tr(parameter.label));
    label.erase(std::remove(label.begin(), label.end(), '&'), label.end());
    return label;
}

// A choice's name as the window's list titles it.
std::string Titled(const Parameter& parameter, std::string name)
{
    const auto found = std::find(parameter.choices.begin(), parameter.choices.end(), name);
    if (found == parameter.choices.end() ||
        static_cast<std::size_t>(found - parameter.choices.begin()) >=
            parameter.choiceTitles.size())
        return name;
    return std::string(
        Tr(parameter.choiceTitles[static_cast<std::size_t>(found - parameter.choices.begin())]));
}

bool IsPartsKey(std::string_view key)
{
    return key == "resistors" || key == "fit" || key == "capacitors";
}

} // namespace

std::vector<ChoiceRow> ChoiceRows(const NetworkForm& form, const Choices& choices,
                                  std::string_view separator)
{
    std::vector<const Parameter*> order;
    for (const Parameter& shared : SharedParameters())
        if (IsPartsKey(shared.key))
            order.push_back(&shared);
    for (const Parameter& own : form.OwnParameters())
        order.push_back(&own);
    for (const Parameter& shared : SharedParameters())
        if (!IsPartsKey(shared.key))
            order.push_back(&shared);

    std::vector<ChoiceRow> rows;
    for (const Parameter* parameter : order) {
        if (Label(*parameter).empty() || !Applies(form, *parameter))
            continue;
        const Reading reading = Read(*parameter, choices);
        rows.push_back(
            {parameter->key, Label(*parameter),
             parameter->kind == ParameterKind::Choice
                 ? Titled(*parameter, reading.text)
                 : ValueText(*parameter, reading.value, Texts{separator, Tr(parameter->unit)})});
    }
    return rows;
}

} // namespace forms
