// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChoiceRows.h"

#include "ChoiceNames.h"
#include "DisplayNumbers.h"
#include "FileNumbers.h"
#include "Parameters.h"

#include <algorithm>
#include <array>

namespace forms {
namespace {

constexpr std::string_view kNone = "нет";

struct Texts
{
    std::string_view separator;
    std::string_view unit;

    // A typed value shown back as the window shows it (DisplayNumbers.h).
    std::string Number(double value) const
    {
        return WithUnit(display::SignificantText(value, display::kValueDigits, separator));
    }
    std::string Number(const std::optional<double>& value) const
    {
        return value ? Number(*value) : std::string(kNone);
    }
    std::string WithUnit(std::string text) const
    {
        if (!unit.empty())
            text.append(" ").append(unit);
        return text;
    }
};

std::string CapacitorList(const Choices& c, const Texts& t)
{
    if (c.parts.sectionCapacitorsFarad.empty())
        return std::string(kNone);
    std::string text;
    for (const double farad : c.parts.sectionCapacitorsFarad) {
        // A value typed in nanofarads, shown as typed: the conversion's
        // rounding hides below the significant figures.
        text += text.empty() ? "" : "; ";
        text += display::SignificantText(exports::FaradToNanofarad(farad), display::kValueDigits,
                                         t.separator);
    }
    return t.WithUnit(text);
}

std::string StockText(const Choices& c)
{
    if (!c.stock)
        return std::string(kNone);
    return "деталей: " + std::to_string(c.stock->parts.size());
}

// A parameter's value, read back from the choices.
struct Reader
{
    std::string_view key;
    std::string_view label; // for a parameter without a window label
    std::string (*text)(const Choices&, const Texts&);
};

const std::array<Reader, 26> kReaders = {{
    {"resistors", "",
     [](const Choices& c, const Texts&) {
         return std::string(exports::ResistorChoiceName(c.parts.resistors));
     }},
    {"fit", "",
     [](const Choices& c, const Texts&) { return std::string(analysis::FitName(c.parts.fit)); }},
    {"capacitors", "",
     [](const Choices& c, const Texts&) {
         return std::string(exports::CapacitorChoiceName(c.parts));
     }},
    {"capacitors-nf", "Конденсаторы секций", CapacitorList},
    {"stock", "Детали из запаса", [](const Choices& c, const Texts&) { return StockText(c); }},
    {"drive", "",
     [](const Choices& c, const Texts&) { return std::string(exports::DriveName(c.drive)); }},
    {"source-ohm", "", [](const Choices& c, const Texts& t) { return t.Number(c.sourceOhm); }},
    {"load-ohm", "", [](const Choices& c, const Texts& t) { return t.Number(c.loadOhm); }},
    {"load-nf", "", [](const Choices& c, const Texts& t) { return t.Number(c.loadNf); }},
    {"order", "",
     [](const Choices& c, const Texts&) {
         return c.bestOrder ? std::string("best") : std::string(exports::OrderName(c.order));
     }},
    {"taper", "",
     [](const Choices& c, const Texts&) { return std::string(exports::TaperName(c.taper)); }},
    {"gain-ohm", "", [](const Choices& c, const Texts& t) { return t.Number(c.gainOhm); }},
    {"opamp-gbw", "",
     [](const Choices& c, const Texts& t) {
         return c.opAmpGbwHz ? t.Number(*c.opAmpGbwHz) : std::string("идеальные");
     }},
    {"sample-rate", "", [](const Choices& c, const Texts& t) { return t.Number(c.sampleRateHz); }},
    {"coefficient-bits", "",
     [](const Choices& c, const Texts&) {
         return c.coefficientBits ? std::to_string(*c.coefficientBits)
                                  : std::string("двойная точность");
     }},
    {"tolerance-r", "",
     [](const Choices& c, const Texts& t) { return t.Number(c.tolerance.resistorPct); }},
    {"tolerance-c", "",
     [](const Choices& c, const Texts& t) { return t.Number(c.tolerance.capacitorPct); }},
    {"match", "",
     [](const Choices& c, const Texts&) {
         return std::string(exports::MatchingName(c.tolerance.matching));
     }},
    {"match-pct", "",
     [](const Choices& c, const Texts& t) { return t.Number(c.tolerance.matchPct); }},
    {"distribution", "",
     [](const Choices& c, const Texts&) {
         return std::string(exports::DistributionName(c.tolerance.distribution));
     }},
    {"trials", "",
     [](const Choices& c, const Texts&) { return std::to_string(c.tolerance.trials); }},
    {"seed", "Начальное число генератора",
     [](const Choices& c, const Texts&) { return std::to_string(c.tolerance.seed); }},
    {"mc-points", "Частот Монте-Карло",
     [](const Choices& c, const Texts&) { return std::to_string(c.tolerance.points); }},
    {"target", "", [](const Choices& c, const Texts& t) { return t.Number(c.targetDb); }},
    {"yield", "", [](const Choices& c, const Texts& t) { return t.Number(c.yieldPct); }},
    {"points", "Точек отклика",
     [](const Choices& c, const Texts&) { return std::to_string(c.responsePoints); }},
}};

const Reader* FindReader(std::string_view key)
{
    const auto found = std::find_if(kReaders.begin(), kReaders.end(),
                                    [key](const Reader& reader) { return reader.key == key; });
    return found != kReaders.end() ? &*found : nullptr;
}

// The window's label without its access key's "&".
std::string Label(const Parameter& parameter, const Reader& reader)
{
    if (parameter.label.empty())
        return std::string(reader.label);
    std::string label(parameter.label);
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
        parameter.choiceTitles[static_cast<std::size_t>(found - parameter.choices.begin())]);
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
        const Reader* reader = FindReader(parameter->key);
        if (reader == nullptr || !Applies(form, *parameter))
            continue;
        rows.push_back(
            {parameter->key, Label(*parameter, *reader),
             Titled(*parameter, reader->text(choices, Texts{separator, parameter->unit}))});
    }
    return rows;
}

} // namespace forms
