// SPDX-License-Identifier: GPL-3.0-or-later
#include "InputRules.h"

#include "Catalogue.h"
#include "Parameters.h"
#include "Registry.h"
#include "WindowsLanguage.h"

#include <string>
#include <variant>
#include <vector>

namespace analysis_window {

using catalogue::Fill;
using catalogue::Tr;

namespace {

// The parameter of the key, which the table of parameters always has.
const forms::Parameter& ParameterOf(std::string_view key)
{
    return *forms::FindParameter(key);
}

std::string RangeText(const forms::Parameter& p)
{
    const bool optional = p.kind == forms::ParameterKind::OptionalNumber;
    const std::string_view text =
        p.lowExcluded
            ? (optional ? Tr("Type a number above %1 and not above %2 or leave the field empty")
                        : Tr("Type a number above %1 and not above %2"))
            : (optional ? Tr("Type a number from %1 to %2 or leave the field empty")
                        : Tr("Type a number from %1 to %2"));
    return Fill(text, {forms::LimitText(p.low), forms::LimitText(p.high)});
}

} // namespace

std::string RussianRefusal(const forms::Parameter& p, forms::Problem problem)
{
    if (p.kind == forms::ParameterKind::Count || p.kind == forms::ParameterKind::Seed)
        return Fill(Tr("Type a whole number from %1 to %2."),
                    {forms::LimitText(p.low), forms::LimitText(p.high)});
    if (p.kind == forms::ParameterKind::OptionalCount)
        return Fill(Tr("Type a whole number from %1 to %2 or leave the field empty."),
                    {forms::LimitText(p.low), forms::LimitText(p.high)});
    if (problem == forms::Problem::NotANumber)
        return Fill(Tr("This is not a number. %1 (with a point before the fraction)."),
                    {RangeText(p)});
    return RangeText(p) + ".";
}

std::string LabelOf(std::string_view key)
{
    const forms::Parameter& p = ParameterOf(key);
    const catalogue::Catalogue& words = catalogue::Shipped(framework::WindowsLanguage());
    std::string label(words.Text({}, p.label));
    if (!p.unit.empty())
        label += ", " + std::string(words.Text({}, p.unit));
    return label;
}

Judged<forms::ParameterValue> JudgeField(const forms::Parameter& p, std::string_view text)
{
    const forms::Judgement judged = forms::Judge(p, text);
    if (judged.problem != forms::Problem::None)
        return {std::nullopt, RussianRefusal(p, judged.problem)};
    return {judged.value, {}};
}

Judged<double> JudgeSectionCapacitorNf(int section, std::string_view text)
{
    const forms::Parameter& p = ParameterOf("capacitors-nf");
    const forms::Judgement judged = forms::Judge(p, text);
    const auto* values = std::get_if<std::vector<double>>(&judged.value);
    // A comma would start a second value: in a cell it is a wrong decimal point.
    const forms::Problem problem = judged.problem == forms::Problem::None && values->size() != 1
                                       ? forms::Problem::NotANumber
                                       : judged.problem;
    if (problem != forms::Problem::None)
        return {std::nullopt, Fill(Tr("The capacitor of section %1 is not taken. %2"),
                                   {std::to_string(section), RussianRefusal(p, problem)})};
    return {values->front(), {}};
}

} // namespace analysis_window
