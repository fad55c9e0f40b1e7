// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exports.h"

#include "ChoiceNames.h"
#include "Designators.h"
#include "NumberText.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace exports {
namespace {

struct BomLine
{
    PartKind kind;
    double value; // of the first part given this line, for the order
    std::string valueText;
    std::vector<std::string> designators;
};

// A tolerance as the BOM's column gives it: "1%", or empty when none is set.
std::string ToleranceText(const std::optional<analysis::ToleranceSpec>& tolerance, PartKind kind)
{
    if (!tolerance)
        return {};
    const double pct =
        kind == PartKind::Resistor ? tolerance->resistorPct : tolerance->capacitorPct;
    return pct > 0.0 ? ShortestNumber(pct) + "%" : std::string();
}

void Add(std::vector<BomLine>& lines, PartKind kind, double value, std::string designator)
{
    const std::string text = PartValueText(value, kind);
    const auto same = std::find_if(lines.begin(), lines.end(), [&](const BomLine& line) {
        return line.kind == kind && line.valueText == text;
    });
    if (same != lines.end())
        same->designators.push_back(std::move(designator));
    else
        lines.push_back({kind, value, text, {std::move(designator)}});
}

std::string Joined(const std::vector<std::string>& designators)
{
    std::string text;
    for (const std::string& designator : designators)
        text += (text.empty() ? "" : ",") + designator;
    return text;
}

} // namespace

std::string BomCsv(const analysis::StudyRequest& request, const analysis::Study& study,
                   const std::optional<analysis::ToleranceSpec>& tolerance)
{
    // Lines in the order of the sections and phases, values merged by the text
    // a buyer reads; then resistors before capacitors, each by value.
    std::vector<BomLine> lines;
    for (const analysis::FittedSection& section : study.fit.sections) {
        const std::vector<double>& parts = section.resistor.partsOhm;
        for (std::size_t k = 0; k < analysis::kPhases; ++k)
            for (std::size_t i = 0; i < parts.size(); ++i)
                Add(lines, PartKind::Resistor, parts[i],
                    ResistorDesignator(section.section, k, i, parts.size()));
        for (std::size_t k = 0; k < analysis::kPhases; ++k)
            Add(lines, PartKind::Capacitor, section.capacitorFarad,
                CapacitorDesignator(section.section, k));
    }
    std::stable_sort(lines.begin(), lines.end(), [](const BomLine& a, const BomLine& b) {
        return std::tie(a.kind, a.value) < std::tie(b.kind, b.value);
    });

    const std::string resistorSeries(ResistorChoiceName(request.parts.resistors));
    const std::string capacitorSeries(CapacitorChoiceName(request.parts.capacitors));
    std::string out = "designators,value,quantity,series,tolerance\n";
    for (const BomLine& line : lines) {
        const bool resistor = line.kind == PartKind::Resistor;
        out += '"';
        out += Joined(line.designators);
        out += "\",";
        out += line.valueText;
        out += ',';
        out += std::to_string(line.designators.size());
        out += ',';
        out += resistor ? resistorSeries : capacitorSeries;
        out += ',';
        out += ToleranceText(tolerance, line.kind);
        out += '\n';
    }
    return out;
}

} // namespace exports
