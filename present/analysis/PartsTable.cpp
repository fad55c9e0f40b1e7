// SPDX-License-Identifier: GPL-3.0-or-later
#include "PartsTable.h"

#include "Catalogue.h"
#include "DisplayNumbers.h"

#include <limits>

namespace analysis_window {

namespace {

// Turns the rows of a built network into a table of texts, and that table into tab-separated text.
// PartsTableOf walks the window's list of columns once for the headings and again for each row, so
// headers and cells share one order. CellText chooses the form of a cell by its column's quantity:
// measured figures are cut to the decimals set here, part values are shown as themselves.
// TabSeparated works on the finished texts alone.
constexpr int kHzDecimals = 2;
constexpr int kOhmDecimals = 1;
constexpr int kErrorDecimals = 3;

// Parts keep their stored order, and a single part has no joint: 4700 and 100 in parallel read
// "4700 ∥ 100". A resistor without parts gives an empty text, not kNoFigure.
std::string ResistorText(const analysis::ChosenResistor& resistor, std::string_view separator)
{
    std::string text;
    const char* const joint = resistor.joined == analysis::Joined::Parallel ? " ∥ " : " + ";
    for (std::size_t i = 0; i < resistor.partsOhm.size(); ++i) {
        if (i > 0)
            text += joint;
        text += display::PartText(resistor.partsOhm[i], separator);
    }
    return text;
}

std::string CellText(const forms::Column& column, const forms::Cell& cell,
                     std::string_view separator)
{
    // A missing number becomes NaN, which CutText and PartText both show as kNoFigure. Index is
    // converted to an integer, which NaN cannot be, so that case checks the cell itself.
    const double number = cell.number.value_or(std::numeric_limits<double>::quiet_NaN());
    switch (column.quantity) {
    case forms::Quantity::Index:
        return cell.number ? std::to_string(static_cast<long long>(*cell.number))
                           : std::string(display::kNoFigure);
    case forms::Quantity::Label:
        return cell.text;
    case forms::Quantity::Frequency:
        return display::CutText(number, kHzDecimals, display::Figure::Measure, separator);
    case forms::Quantity::Resistance:
        return display::CutText(number, kOhmDecimals, display::Figure::Measure, separator);
    case forms::Quantity::Resistor:
    case forms::Quantity::PartValues:
        return ResistorText(cell.resistor, separator);
    case forms::Quantity::Capacitor:
        return display::PartText(number, separator);
    case forms::Quantity::ErrorPercent:
        return display::CutText(number, kErrorDecimals, display::Figure::Measure, separator);
    // A coefficient has no fixed count of decimals: it leaves the switch and is written to
    // significant figures, like a part value.
    case forms::Quantity::Coefficient:
        break;
    }
    return display::PartText(number, separator);
}

} // namespace

TextTable PartsTableOf(const forms::PartsTable& parts, std::string_view separator)
{
    TextTable table;
    for (const forms::Shown& shown : parts.window)
        table.headers.emplace_back(catalogue::Tr(shown.heading));
    for (const std::vector<forms::Cell>& row : parts.rows) {
        std::vector<std::string> cells;
        // shown.column indexes both the column list and the row, so a row must hold its cells in
        // the order of parts.columns, including those the window does not show.
        for (const forms::Shown& shown : parts.window)
            cells.push_back(CellText(parts.columns[shown.column], row[shown.column], separator));
        table.rows.push_back(std::move(cells));
    }
    return table;
}

std::string TabSeparated(const TextTable& table)
{
    std::string text;
    const auto appendLine = [&text](const std::vector<std::string>& cells) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (i > 0)
                text += '\t';
            text += cells[i];
        }
        text += '\n';
    };
    appendLine(table.headers);
    for (const auto& row : table.rows)
        appendLine(row);
    return text;
}

} // namespace analysis_window
