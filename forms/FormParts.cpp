// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormParts.h"

#include "Catalogue.h"
#include "ChoiceNames.h"
#include "CsvText.h"
#include "FileNumbers.h"

namespace forms {
namespace {

using catalogue::TrLater;

// Turns fitted parts and the choices behind them into what is shown or written: a table of
// sections, a CSV of placed parts, JSON keys, a line of text and a number with its separator.
// FittedPartsTable fills one row of cells for each section, then picks by these indices the
// columns of its json, table and window lists. The indices must keep the order of table.columns,
// because cells and picks are both addressed by them.
enum FittedColumn : std::size_t {
    kSection,
    kExactHz,
    kExactOhm,
    kResistor,
    kPartValues,
    kJoined,
    kCapacitor,
    kBuiltHz,
    kErrorPct,
    kChain,
};

std::string_view JoinedName(analysis::Joined joined)
{
    // Single leaves by break and shares the last return with any value not listed. Without a
    // default label, a compiler can warn when an enumerator is added and not handled.
    switch (joined) {
    case analysis::Joined::Series:
        return "series";
    case analysis::Joined::Parallel:
        return "parallel";
    case analysis::Joined::Single:
        break;
    }
    return "single";
}

} // namespace

PartsTable FittedPartsTable(const std::vector<analysis::FittedSection>& sections,
                            const std::vector<char>& chains)
{
    // An empty chains leaves the chain out of all three lists. Otherwise it needs an entry for
    // each section, in the same order, as it is read by the section's index.
    const bool withChains = !chains.empty();
    PartsTable table;
    table.columns = {
        {"section", Quantity::Index},
        {"exact_hz", Quantity::Frequency},
        {"exact_ohm", Quantity::Resistance},
        {"r_ohm", Quantity::Resistor},
        {"resistors_ohm", Quantity::PartValues},
        {"joined", Quantity::Label},
        {"c_nf", Quantity::Capacitor},
        {"f_hz", Quantity::Frequency},
        {"f_error_pct", Quantity::ErrorPercent},
        {"chain", Quantity::Label},
    };
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const analysis::FittedSection& s = sections[i];
        // A row is as wide as the columns even without chains; its chain cell then stays empty and
        // no list picks it.
        std::vector<Cell> row(table.columns.size());
        row[kSection].number = s.section;
        row[kExactHz].number = s.exactHz;
        row[kExactOhm].number = s.exactOhm;
        row[kResistor].resistor = s.resistor;
        // The same resistor fills two cells; the columns' quantities, Resistor and PartValues,
        // tell them apart.
        row[kPartValues].resistor = s.resistor;
        row[kJoined].text = JoinedName(s.resistor.joined);
        row[kCapacitor].number = exports::FaradToNanofarad(s.capacitorFarad);
        row[kBuiltHz].number = s.builtHz;
        row[kErrorPct].number = s.errorPct;
        if (withChains)
            row[kChain].text = std::string(1, chains[i]);
        table.rows.push_back(std::move(row));
    }
    // The exact frequency and resistance stay in the rows but are not picked for the JSON.
    table.json = {kSection, kResistor, kPartValues, kJoined, kCapacitor, kBuiltHz, kErrorPct};
    if (withChains) {
        table.json.push_back(kChain);
        table.table = {{kSection, catalogue::TrLater("Section")},
                       {kChain, catalogue::TrLater("Chain")},
                       {kExactHz, catalogue::TrLater("Pole (Hz)")},
                       {kExactOhm, catalogue::TrLater("R exact (kOhm)")},
                       {kResistor, catalogue::TrLater("Resistor")},
                       {kCapacitor, catalogue::TrLater("C (nF)")},
                       {kBuiltHz, catalogue::TrLater("Pole built (Hz)")},
                       {kErrorPct, catalogue::TrLater("Error (%)")}};
        table.window = {
            {kSection, TrLater("Section")},           {kChain, TrLater("Chain")},
            {kExactHz, TrLater("Pole designed, Hz")}, {kExactOhm, TrLater("R designed, Ω")},
            {kResistor, TrLater("Resistor, Ω")},      {kCapacitor, TrLater("Capacitor, nF")},
            {kBuiltHz, TrLater("Pole of parts, Hz")}, {kErrorPct, TrLater("Pole error, %")}};
    } else {
        // Without chains this list drops the exact frequency, which the window's list still has.
        table.table = {{kSection, catalogue::TrLater("Section")},
                       {kExactOhm, catalogue::TrLater("R exact (kOhm)")},
                       {kResistor, catalogue::TrLater("Resistor")},
                       {kCapacitor, catalogue::TrLater("C (nF)")},
                       {kBuiltHz, catalogue::TrLater("F built (Hz)")},
                       {kErrorPct, catalogue::TrLater("Error (%)")}};
        table.window = {
            {kSection, TrLater("Section")},         {kExactHz, TrLater("F designed, Hz")},
            {kExactOhm, TrLater("R designed, Ω")},  {kResistor, TrLater("Resistor, Ω")},
            {kCapacitor, TrLater("Capacitor, nF")}, {kBuiltHz, TrLater("F of parts, Hz")},
            {kErrorPct, TrLater("F error, %")}};
    }
    return table;
}

std::string PlacementCsv(const PlacementRows& placement)
{
    // The heading is written even when nothing is placed, and the last row ends with a newline
    // too.
    std::string text = "designator,id,value\n";
    for (const PlacedPart& part : placement.parts)
        text += exports::CsvText(part.designator) + "," + exports::CsvText(part.id) + "," +
                exports::ShortestNumber(part.value) + "\n";
    return text;
}

void WritePartsChoiceKeys(exports::JsonObject& object, const analysis::PartsRequest& parts)
{
    // The fit is written even when no resistor series is chosen, unlike in PartsChoicePiece.
    object.Text("resistors", exports::ResistorChoiceName(parts.resistors))
        .Text("fit", analysis::FitName(parts.fit))
        .Text("capacitors", exports::CapacitorChoiceName(parts));
    // The key appears only when sections have capacitors of their own. The request holds farads,
    // so 1e-8 is written as 10.
    if (!parts.sectionCapacitorsFarad.empty())
        object.Raw("capacitors_nf",
                   exports::JsonArray(parts.sectionCapacitorsFarad, [](double farad) {
                       return exports::JsonNumber(exports::FaradToNanofarad(farad));
                   }));
}

LinePiece PartsChoicePiece(const analysis::PartsRequest& parts)
{
    const LineFigure resistors = NameFigure(exports::ResistorChoiceName(parts.resistors));
    const LineFigure capacitors = NameFigure(exports::CapacitorChoiceName(parts));
    // The fit is named only beside a chosen resistor series. The figures must stand in the order
    // of %1, %2 and %3 in the text.
    if (parts.resistors)
        return {catalogue::TrLater("resistors %1 (%2 fit), capacitors %3"),
                {resistors, NameFigure(analysis::FitName(parts.fit)), capacitors}};
    return {catalogue::TrLater("resistors %1, capacitors %2"), {resistors, capacitors}};
}

std::string GivenText(double value, std::string_view separator)
{
    std::string text = exports::ShortestNumber(value);
    // A whole number has no point and stays as it is; with "," as the separator 4.7 becomes "4,7".
    const std::size_t point = text.find('.');
    if (point != std::string::npos)
        text.replace(point, 1, separator);
    return text;
}

} // namespace forms
