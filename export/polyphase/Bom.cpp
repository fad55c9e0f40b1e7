// SPDX-License-Identifier: GPL-3.0-or-later
#include "PolyphaseExports.h"

#include "BomLines.h"
#include "Designators.h"
#include "FileNumbers.h"
#include "PartsToBuy.h"

#include <map>
#include <string>

namespace exports {
namespace {

// The parts to buy where the plan sorts: each section's resistors are sorted
// among parts of their own value, the capacitors of one value in one pool for
// every section that uses it.
void AddSortingPurchase(const analysis::Study& study, const analysis::TolerancePlan& plan,
                        BomLines& lines)
{
    if (plan.SortsResistors()) {
        const std::optional<int> perValue =
            analysis::PartsForSets(1, plan.resistorPct, plan.matchPct, plan.distribution);
        for (const analysis::FittedSection& section : study.fit.sections)
            for (const double ohm : section.resistor.partsOhm)
                lines.Buy(BomKind::Resistor, PartValueText(ohm, PartKind::Resistor), perValue);
    }
    if (plan.SortsCapacitors()) {
        std::map<std::string, int> sectionsPerValue;
        for (const analysis::FittedSection& section : study.fit.sections)
            ++sectionsPerValue[PartValueText(section.capacitorFarad, PartKind::Capacitor)];
        for (const auto& [text, sections] : sectionsPerValue)
            lines.Buy(BomKind::Capacitor, text,
                      analysis::PartsForSets(sections, plan.capacitorPct, plan.matchPct,
                                             plan.distribution));
    }
}

} // namespace

std::string BomCsv(const analysis::StudyRequest& request, const analysis::Study& study,
                   const std::optional<analysis::TolerancePlan>& tolerance)
{
    // Lines in the order of the sections and phases, values merged by the text
    // a buyer reads; with a stock, each placed part at its measured value, on
    // hand and not to buy.
    const BomPartColumns columns(request.parts, tolerance);
    BomLines lines;
    if (study.placement) {
        for (std::size_t j = 0; j < study.placement->built.sections.size(); ++j) {
            const analysis::BuiltSection& placed = study.placement->built.sections[j];
            const int section = static_cast<int>(j + 1);
            for (std::size_t k = 0; k < analysis::kPhases; ++k)
                lines.AddOnHand(BomKind::Resistor, placed.resistorOhm[k],
                                PartValueText(placed.resistorOhm[k], PartKind::Resistor),
                                ResistorDesignator(section, k, 0, 1));
            for (std::size_t k = 0; k < analysis::kPhases; ++k)
                lines.AddOnHand(BomKind::Capacitor, placed.capacitorFarad[k],
                                PartValueText(placed.capacitorFarad[k], PartKind::Capacitor),
                                CapacitorDesignator(section, k));
        }
        return lines.Csv();
    }
    for (const analysis::FittedSection& section : study.fit.sections) {
        const std::vector<double>& parts = section.resistor.partsOhm;
        for (std::size_t k = 0; k < analysis::kPhases; ++k)
            for (std::size_t i = 0; i < parts.size(); ++i)
                columns.AddResistor(lines, parts[i],
                                    ResistorDesignator(section.section, k, i, parts.size()));
        for (std::size_t k = 0; k < analysis::kPhases; ++k)
            columns.AddCapacitor(lines, section.capacitorFarad,
                                 CapacitorDesignator(section.section, k));
    }
    if (tolerance)
        AddSortingPurchase(study, *tolerance, lines);
    return lines.Csv();
}

} // namespace exports
