// SPDX-License-Identifier: GPL-3.0-or-later
#include "AllpassExports.h"

#include "BomLines.h"
#include "ChoiceNames.h"
#include "Designators.h"
#include "FileNumbers.h"

namespace exports {
namespace {

// The op-amps are listed by function: any op-amp stable at unity gain does.
constexpr char kOpAmpValue[] = "op-amp";

} // namespace

// Gathers the parts of all sections in one BomLines and asks it for the text at the end. A section
// whose pole resistor has two parts makes six entries: those two, two gain resistors, the
// capacitor and the op-amp.
std::string BomCsv(const analysis::AllpassStudyRequest& request,
                   const analysis::AllpassStudy& study,
                   const std::optional<analysis::TolerancePlan>& tolerance)
{
    // The Monte Carlo draws the gain resistors with the resistor tolerance.
    const BomPartColumns columns(request.parts, tolerance);
    const std::string gainText = PartValueText(request.gainOhm, PartKind::Resistor);
    BomLines lines;
    for (const analysis::AllpassFittedSection& section : study.fit.sections) {
        const std::vector<double>& parts = section.resistor.partsOhm;
        // The part count goes along with the index because the name depends on both; SpiceNetlist
        // passes the same three values, so bill and netlist name a part alike.
        for (std::size_t i = 0; i < parts.size(); ++i)
            columns.AddResistor(lines, parts[i],
                                PoleResistorDesignator(section.section, i, parts.size()));
        for (const GainResistor which : {GainResistor::Input, GainResistor::Feedback})
            lines.Add(BomKind::Resistor, request.gainOhm, gainText, kGivenGainResistors,
                      columns.resistorTolerance, GainResistorDesignator(section.section, which));
        columns.AddCapacitor(lines, section.capacitorFarad,
                             PoleCapacitorDesignator(section.section));
        // An op-amp has no numeric value: 0.0 fills the place and the text tells what it is.
        lines.Add(BomKind::OpAmp, 0.0, kOpAmpValue, {}, {}, OpAmpDesignator(section.section));
    }
    return lines.Csv();
}

} // namespace exports
