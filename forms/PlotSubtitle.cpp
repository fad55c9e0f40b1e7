// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlotSubtitle.h"

#include "ChoiceNames.h"
#include "FileNumbers.h"
#include "Parameters.h"

#include <algorithm>

namespace forms {

namespace {

constexpr std::string_view kSeparator = " · ";

// Whether the form takes the shared parameter of this key.
bool Uses(const NetworkForm& form, std::string_view key)
{
    const std::span<const Parameter> shared = SharedParameters();
    const auto found = std::find_if(shared.begin(), shared.end(),
                                    [key](const Parameter& p) { return p.key == key; });
    return found != shared.end() && !form.Refuses(key).has_value();
}

std::string Number(double value)
{
    return exports::ShortestNumber(value);
}

std::string PartsText(const analysis::PartsRequest& parts)
{
    std::string text = "резисторы ";
    text += exports::ResistorChoiceName(parts.resistors);
    if (parts.resistors) {
        text += " (";
        text += analysis::FitName(parts.fit);
        text += ")";
    }
    text += ", конденсаторы ";
    text += exports::CapacitorChoiceName(parts);
    return text;
}

std::string ToleranceText(const analysis::TolerancePlan& plan)
{
    std::string text =
        "допуски R " + Number(plan.resistorPct) + " %, C " + Number(plan.capacitorPct) + " %, ";
    text += exports::DistributionName(plan.distribution);
    if (plan.matching != analysis::Matching::None)
        text += ", подбор " + std::string(exports::MatchingName(plan.matching)) + " ±" +
                Number(plan.matchPct) + " %";
    text += ", испытаний: " + std::to_string(plan.trials);
    return text;
}

} // namespace

std::string PlotSubtitle(const NetworkForm& form, const DesignInput& design, const Choices& choices)
{
    std::string text(TitleOf(form, Language::Russian));
    text += kSeparator;
    text += "полоса " + Number(design.lowHz) + "–" + Number(design.highHz) + " Гц";
    text += kSeparator;
    text += "секций: " + std::to_string(design.sections);
    const bool parts = Uses(form, "resistors") || Uses(form, "capacitors");
    if (Uses(form, "capacitors")) {
        text += kSeparator;
        text += "C = " + Number(design.capacitanceNf) + " нФ";
    }
    if (parts) {
        text += kSeparator;
        text += PartsText(choices.parts);
    }
    if (form.HasTolerances() && Uses(form, "tolerance-r")) {
        text += kSeparator;
        text += choices.RunsToleranceStudy() ? ToleranceText(choices.tolerance) : "без допусков";
    }
    if (choices.targetDb) {
        text += kSeparator;
        text += "цель " + Number(*choices.targetDb) + " дБ";
    }
    return text;
}

} // namespace forms
