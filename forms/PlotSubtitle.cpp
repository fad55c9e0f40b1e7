// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlotSubtitle.h"

#include "Catalogue.h"
#include "ChoiceNames.h"
#include "FileNumbers.h"
#include "Parameters.h"

#include <algorithm>

namespace forms {

namespace {

using catalogue::Fill;
using catalogue::Tr;

constexpr std::string_view kSeparator = " · ";

// The first letter of a title made small where the title stands within the
// line ("Лучший для цепи" → "лучший для цепи"); a name of capitals ("E24")
// stays as it is. Latin and Cyrillic capitals, in UTF-8.
std::string WithinLine(std::string text)
{
    const auto byte = [&text](std::size_t i) {
        return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u;
    };
    if (byte(0) >= 'A' && byte(0) <= 'Z' && byte(1) >= 'a' && byte(1) <= 'z') {
        text[0] = static_cast<char>(byte(0) + ('a' - 'A'));
    } else if (byte(0) == 0xD0 && byte(1) >= 0x90 && byte(1) <= 0xAF && byte(2) == 0xD0 &&
               byte(3) >= 0xB0 && byte(3) <= 0xBF) {
        // А..П → а..п (D0 B0..D0 BF), Р..Я → р..я (D1 80..D1 8F); the
        // second letter small (а..п) tells a word from a capital's name.
        const unsigned int small = byte(1) + 0x20u;
        if (small <= 0xBF) {
            text[1] = static_cast<char>(small);
        } else {
            text[0] = static_cast<char>(0xD1);
            text[1] = static_cast<char>(small - 0x40u);
        }
    }
    return text;
}

// The title of the choice the shared parameter of this key has, as the
// window's list and the report's choices show it, within the line; the
// choice's own name where its list has no titles.
std::string ChoiceTitle(std::string_view key, const Choices& choices)
{
    const std::span<const Parameter> shared = SharedParameters();
    const auto parameter = std::find_if(shared.begin(), shared.end(),
                                        [key](const Parameter& p) { return p.key == key; });
    const std::string name = Read(*parameter, choices).text;
    // Each section's capacitor given by the builder, as the window's list
    // says it.
    if (name == exports::kChosenCapacitors)
        return WithinLine(std::string(Tr("Values of your own")));
    const auto found = std::find(parameter->choices.begin(), parameter->choices.end(), name);
    const auto index = static_cast<std::size_t>(found - parameter->choices.begin());
    if (found == parameter->choices.end() || index >= parameter->choiceTitles.size())
        return name;
    return WithinLine(std::string(Tr(parameter->choiceTitles[index])));
}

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

std::string PartsText(const Choices& choices)
{
    const std::string resistors = ChoiceTitle("resistors", choices);
    return Fill(Tr("resistors %1, capacitors %2"),
                {choices.parts.resistors
                     ? Fill(Tr("%1 (%2)"), {resistors, ChoiceTitle("fit", choices)})
                     : resistors,
                 ChoiceTitle("capacitors", choices)});
}

std::string ToleranceText(const Choices& choices)
{
    const analysis::TolerancePlan& plan = choices.tolerance;
    std::string text = Fill(Tr("tolerances R %1 %, C %2 %, %3"),
                            {Number(plan.resistorPct), Number(plan.capacitorPct),
                             ChoiceTitle("distribution", choices)});
    if (plan.matching != analysis::Matching::None)
        text +=
            Fill(Tr(", sorting: %1 ±%2 %"), {ChoiceTitle("match", choices), Number(plan.matchPct)});
    text += Fill(Tr(", trials: %1"), {std::to_string(plan.trials)});
    return text;
}

} // namespace

std::string PlotSubtitle(const NetworkForm& form, const DesignInput& design, const Choices& choices)
{
    std::string text(TitleOf(form));
    text += kSeparator;
    text += Fill(Tr("band %1–%2 Hz"), {Number(design.lowHz), Number(design.highHz)});
    text += kSeparator;
    text += Fill(Tr("sections: %1"), {std::to_string(design.sections)});
    const bool parts = Uses(form, "resistors") || Uses(form, "capacitors");
    if (Uses(form, "capacitors")) {
        text += kSeparator;
        text += Fill(Tr("C = %1 nF"), {Number(design.capacitanceNf)});
    }
    if (parts) {
        text += kSeparator;
        text += PartsText(choices);
    }
    if (form.HasTolerances() && Uses(form, "tolerance-r")) {
        text += kSeparator;
        text += choices.RunsToleranceStudy() ? ToleranceText(choices)
                                             : std::string(Tr("no tolerances"));
    }
    if (choices.targetDb) {
        text += kSeparator;
        text += Fill(Tr("target %1 dB"), {Number(*choices.targetDb)});
    }
    return text;
}

} // namespace forms
