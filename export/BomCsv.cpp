// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exports.h"

#include "BomLines.h"
#include "ChoiceNames.h"
#include "Designators.h"
#include "NumberText.h"

namespace exports {
namespace {

// The op-amps are listed by function: any op-amp stable at unity gain does.
constexpr char kOpAmpValue[] = "op-amp";

// A tolerance as the BOM's column gives it: "1%", or empty when none is set.
std::string ToleranceText(const std::optional<analysis::TolerancePlan>& tolerance, PartKind kind)
{
    // No plan and a plan whose percentage for this kind is zero both give an empty cell, so the
    // column never reads "0%".
    if (!tolerance)
        return {};
    const double pct =
        kind == PartKind::Resistor ? tolerance->resistorPct : tolerance->capacitorPct;
    // The shortest form keeps the cell brief: 1.0 gives "1%" and 0.5 gives "0.5%".
    return pct > 0.0 ? ShortestNumber(pct) + "%" : std::string();
}

// The choices every part of a kind shares: series and tolerance.
struct PartColumns
{
    // Worked out once for the whole BOM, since lines merge only when their series and tolerance
    // texts are equal.
    std::string resistorSeries;
    std::string capacitorSeries;
    std::string resistorTolerance;
    std::string capacitorTolerance;

    PartColumns(const analysis::PartsRequest& parts,
                const std::optional<analysis::TolerancePlan>& tolerance)
        : resistorSeries(ResistorChoiceName(parts.resistors)),
          capacitorSeries(CapacitorChoiceName(parts.capacitors)),
          resistorTolerance(ToleranceText(tolerance, PartKind::Resistor)),
          capacitorTolerance(ToleranceText(tolerance, PartKind::Capacitor))
    {}

    void AddResistor(BomLines& lines, double ohm, std::string designator) const
    {
        // The resistance goes in twice: the number only orders the lines, while its text is shown
        // and decides which parts share a line.
        lines.Add(BomKind::Resistor, ohm, PartValueText(ohm, PartKind::Resistor), resistorSeries,
                  resistorTolerance, std::move(designator));
    }

    void AddCapacitor(BomLines& lines, double farad, std::string designator) const
    {
        lines.Add(BomKind::Capacitor, farad, PartValueText(farad, PartKind::Capacitor),
                  capacitorSeries, capacitorTolerance, std::move(designator));
    }
};

} // namespace

// Walks the fitted sections and gives BomLines one part per designator; the merging, counting and
// sorting happen there.
std::string BomCsv(const analysis::StudyRequest& request, const analysis::Study& study,
                   const std::optional<analysis::TolerancePlan>& tolerance)
{
    // Lines in the order of the sections and phases, values merged by the text
    // a buyer reads.
    const PartColumns columns(request.parts, tolerance);
    BomLines lines;
    for (const analysis::FittedSection& section : study.fit.sections) {
        const std::vector<double>& parts = section.resistor.partsOhm;
        // Phases run outside parts, so a two-part resistor lists R1_0a, R1_0b, R1_1a and so on.
        // The two parts land on different lines when their value texts differ.
        for (std::size_t k = 0; k < analysis::kPhases; ++k)
            for (std::size_t i = 0; i < parts.size(); ++i)
                columns.AddResistor(lines, parts[i],
                                    ResistorDesignator(section.section, k, i, parts.size()));
        // One capacitor value serves all phases of a section, so each section adds kPhases
        // designators to a single line.
        for (std::size_t k = 0; k < analysis::kPhases; ++k)
            columns.AddCapacitor(lines, section.capacitorFarad,
                                 CapacitorDesignator(section.section, k));
    }
    return lines.Csv();
}

// The all-pass pair has no phases: a section adds its pole resistor parts, two gain resistors, one
// capacitor and one op-amp.
std::string BomCsv(const analysis::AllpassStudyRequest& request,
                   const analysis::AllpassStudy& study,
                   const std::optional<analysis::TolerancePlan>& tolerance)
{
    // The Monte Carlo draws the gain resistors with the resistor tolerance.
    const PartColumns columns(request.parts, tolerance);
    // Formatted once, because every section uses the same gain resistance.
    const std::string gainText = PartValueText(request.gainOhm, PartKind::Resistor);
    BomLines lines;
    for (const analysis::AllpassFittedSection& section : study.fit.sections) {
        const std::vector<double>& parts = section.resistor.partsOhm;
        for (std::size_t i = 0; i < parts.size(); ++i)
            columns.AddResistor(lines, parts[i],
                                PoleResistorDesignator(section.section, i, parts.size()));
        // The given series keeps these apart from pole resistors of the same value. Three sections
        // make one line of six: RG1_1, RG1_2, RG2_1 and so on, if numbered from 1.
        for (const GainResistor which : {GainResistor::Input, GainResistor::Feedback})
            lines.Add(BomKind::Resistor, request.gainOhm, gainText, kGivenGainResistors,
                      columns.resistorTolerance, GainResistorDesignator(section.section, which));
        columns.AddCapacitor(lines, section.capacitorFarad,
                             PoleCapacitorDesignator(section.section));
        // Equal text and empty columns put all op-amps on one line. The sort value 0.0 has no
        // effect, as BomKind already places them last.
        lines.Add(BomKind::OpAmp, 0.0, kOpAmpValue, {}, {}, OpAmpDesignator(section.section));
    }
    return lines.Csv();
}

} // namespace exports
