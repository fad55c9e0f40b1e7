// SPDX-License-Identifier: GPL-3.0-or-later
#include "BomLines.h"

#include "ChoiceNames.h"
#include "FileNumbers.h"

#include <algorithm>
#include <tuple>

namespace exports {
namespace {

// Gathers parts into BOM lines and writes them as CSV. Add puts each designator on the line with
// the same kind, value text, series and tolerance, or starts a new one, and a line's quantity is
// simply its number of designators. AddOnHand and Buy then replace the default purchase count, so
// Buy has to come after the parts it refers to. Csv sorts a copy, and BomPartColumns supplies the
// texts that parts of a kind share.
std::string Joined(const std::vector<std::string>& designators)
{
    std::string text;
    for (const std::string& designator : designators)
        text += (text.empty() ? "" : ",") + designator;
    return text;
}

} // namespace

void BomLines::Add(BomKind kind, double sortValue, std::string valueText, std::string_view series,
                   std::string_view tolerance, std::string designator)
{
    // sortValue is not compared: two resistances that round to the same text share a line, which
    // keeps the first one's value for sorting.
    const auto same = std::find_if(m_lines.begin(), m_lines.end(), [&](const Line& line) {
        return line.kind == kind && line.valueText == valueText && line.series == series &&
               line.tolerance == tolerance;
    });
    if (same != m_lines.end())
        same->designators.push_back(std::move(designator));
    else
        m_lines.push_back({kind,
                           sortValue,
                           std::move(valueText),
                           std::string(series),
                           std::string(tolerance),
                           {std::move(designator)},
                           false,
                           std::nullopt});
}

void BomLines::AddOnHand(BomKind kind, double value, std::string valueText, std::string designator)
{
    // Copied first, because valueText is moved into Add and is still needed to find the line
    // afterwards.
    const std::string text = valueText;
    Add(kind, value, std::move(valueText), kOnHandSeries, {}, std::move(designator));
    for (Line& line : m_lines)
        if (line.kind == kind && line.valueText == text && line.series == kOnHandSeries) {
            // Marking the line as sorted makes Csv print the 0; otherwise it would print the
            // quantity.
            line.sorted = true;
            line.buy = 0;
        }
}

void BomLines::Buy(BomKind kind, std::string_view valueText, std::optional<int> count)
{
    // Only the first line of that kind and text takes the count; when none matches, nothing
    // changes.
    for (Line& line : m_lines) {
        if (line.kind != kind || line.valueText != valueText)
            continue;
        // A line not yet sorted starts from 0, so counts of 12 and then 8 give 20. One unknown
        // count makes the total unknown, and it stays so whatever is added later.
        line.buy = (line.sorted ? line.buy : std::optional(0)) && count
                       ? std::optional(line.buy.value_or(0) + *count)
                       : std::nullopt;
        line.sorted = true;
        return;
    }
}

std::string BomLines::Csv() const
{
    // Sorting a copy leaves m_lines in the order the lines were started, so more parts can be
    // added after a call.
    std::vector<Line> lines = m_lines;
    // The stable sort keeps lines of equal kind and value in starting order, so the same input
    // gives the same file.
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
        return std::tie(a.kind, a.value) < std::tie(b.kind, b.value);
    });
    std::string out = "designators,value,quantity,series,tolerance,buy\n";
    for (const Line& line : lines) {
        // The designators are joined by commas, so the quotes keep them in one cell.
        out += '"';
        out += Joined(line.designators);
        out += "\",";
        out += line.valueText;
        out += ',';
        out += std::to_string(line.designators.size());
        out += ',';
        out += line.series;
        out += ',';
        out += line.tolerance;
        out += ',';
        // Three cases: an unsorted line buys its quantity, a sorted one its known count, and a
        // sorted one without a count leaves the cell empty.
        if (!line.sorted)
            out += std::to_string(line.designators.size());
        else if (line.buy)
            out += std::to_string(*line.buy);
        out += '\n';
    }
    return out;
}

namespace {

std::string ToleranceText(const std::optional<analysis::TolerancePlan>& tolerance, PartKind kind)
{
    if (!tolerance)
        return {};
    const double pct =
        kind == PartKind::Resistor ? tolerance->resistorPct : tolerance->capacitorPct;
    return pct > 0.0 ? ShortestNumber(pct) + "%" : std::string();
}

} // namespace

// Takes the capacitor name from the whole request, not just its series, so that capacitors given
// per section read "chosen".
BomPartColumns::BomPartColumns(const analysis::PartsRequest& parts,
                               const std::optional<analysis::TolerancePlan>& tolerance)
    : resistorSeries(ResistorChoiceName(parts.resistors)),
      capacitorSeries(CapacitorChoiceName(parts)),
      resistorTolerance(ToleranceText(tolerance, PartKind::Resistor)),
      capacitorTolerance(ToleranceText(tolerance, PartKind::Capacitor))
{}

void BomPartColumns::AddResistor(BomLines& lines, double ohm, std::string designator) const
{
    lines.Add(BomKind::Resistor, ohm, PartValueText(ohm, PartKind::Resistor), resistorSeries,
              resistorTolerance, std::move(designator));
}

void BomPartColumns::AddCapacitor(BomLines& lines, double farad, std::string designator) const
{
    lines.Add(BomKind::Capacitor, farad, PartValueText(farad, PartKind::Capacitor), capacitorSeries,
              capacitorTolerance, std::move(designator));
}

} // namespace exports
