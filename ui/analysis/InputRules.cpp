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

} // namespace

std::string LabelOf(std::string_view key)
{
    const forms::Parameter& p = ParameterOf(key);
    const catalogue::Catalogue& words = catalogue::Shipped(framework::WindowsLanguage());
    std::string label(words.Text({}, p.label));
    // A parameter without a unit keeps its bare label, with no comma left hanging after it.
    if (!p.unit.empty())
        label += ", " + std::string(words.Text({}, p.unit));
    return label;
}

Judged<forms::ParameterValue> JudgeField(const forms::Parameter& p, std::string_view text)
{
    const forms::Judgement judged = forms::Judge(p, text);
    // A refusal leaves the outer optional empty. An accepted blank still returns an engaged
    // optional holding what Judge gave, so test for refusal on the optional itself, not on its
    // content.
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
    // Text "4.7" gives one value and passes; "4,7" gives two, 4 and 7, and is refused as
    // NotANumber. The count is looked at only when Judge found no problem, since values points to
    // a list only if the judged value holds one. An empty list is refused too, so front() below
    // has an element.
    if (problem != forms::Problem::None)
        return {std::nullopt, Fill(Tr("The capacitor of section %1 is not taken. %2"),
                                   {std::to_string(section), RussianRefusal(p, problem)})};
    return {values->front(), {}};
}

} // namespace analysis_window
