// SPDX-License-Identifier: GPL-3.0-or-later
#include "StockTexts.h"

#include "Catalogue.h"
#include "DisplayNumbers.h"
#include "FileNumbers.h"
#include "RefusalWords.h"

#include <cmath>

namespace analysis_window {

namespace {

using catalogue::Fill;
using catalogue::Tr;

// The figures of a value range in a refusal, as quadrature-calc gives them.
constexpr int kRangeDigits = 4;
// The same number of decimals as kDecimals in Summary.cpp, so decibels read with equal precision
// in both sets of rows.
constexpr int kDbDecimals = 1;
// The left-over ids the summary names; more are counted.
constexpr std::size_t kListedLeftOver = 20;

// "3: r7, c12, c13": how many parts of the stock were left and their ids, the
// first kListedLeftOver of them and how many more.
std::string LeftOverText(const std::vector<std::string>& ids)
{
    // The leading number counts all the ids, not just those listed. With 23 left over the text is
    // "23: ", twenty ids and " and 3 more"; with none it is a bare "0", since the colon comes only
    // with the first id.
    std::string text = std::to_string(ids.size());
    for (std::size_t i = 0; i < ids.size() && i < kListedLeftOver; ++i)
        text += (i == 0 ? ": " : ", ") + ids[i];
    // Strictly greater, so exactly 20 ids end without " and 0 more".
    if (ids.size() > kListedLeftOver)
        text += Fill(Tr(" and %1 more"), {std::to_string(ids.size() - kListedLeftOver)});
    return text;
}

} // namespace

std::string RussianStockProblem(analysis::StockProblem problem)
{
    return forms::StockProblemText(problem);
}

// Two problems have texts of their own and everything else is worded from readFailure. Call it
// only with a judgement that refused the file, or that last sentence has no failure to describe.
std::string RussianStockRefusal(const forms::Judgement& judgement)
{
    if (judgement.problem == forms::Problem::Malformed)
        return Fill(Tr("The stock file is refused. Line %1: %2."),
                    {std::to_string(judgement.stockError.line),
                     RussianStockProblem(judgement.stockError.problem)});
    if (judgement.problem == forms::Problem::NotRegularFile)
        return std::string(Tr("The stock file is not read: it is not a regular file (a pipe, a "
                              "device or a folder is not read)."));
    return Fill(Tr("The stock file is not read: %1."), {RussianReadFailure(judgement.readFailure)});
}

// The one place where read failures get their words for this window: the project file's refusals
// use it as well, so both kinds of file are described alike.
std::string RussianReadFailure(const exports::ReadFailure& failure)
{
    return forms::ReadFailureText(failure);
}

std::string RussianShortfall(const analysis::StockShortfall& shortfall, std::string_view separator)
{
    const bool resistor = shortfall.kind == analysis::StockKind::Resistor;
    // Resistances stay in ohms; capacitances come in farads and are turned into nanofarads here,
    // before the range is worked out, to match the unit in the sentence.
    const double wanted = resistor ? shortfall.wanted : exports::FaradToNanofarad(shortfall.wanted);
    const auto value = [&](double v) {
        return display::SignificantText(v, kRangeDigits, separator);
    };
    // The range runs from the wanted value divided by the placement factor to the value multiplied
    // by it: with a factor of 2, a wanted 10 nF gives 5 to 20 nF. Each kind has a whole sentence,
    // not a noun put in, so a translation can inflect it freely.
    return Fill(resistor ? Tr("The stock does not fill section %1: it needs %2 resistors from "
                              "%3 to %4 Ω, and %5 that fit are left in the stock.")
                         : Tr("The stock does not fill section %1: it needs %2 capacitors from "
                              "%3 to %4 nF, and %5 that fit are left in the stock."),
                {std::to_string(shortfall.section), std::to_string(analysis::kPhases),
                 value(wanted / analysis::kPlacementValueFactor),
                 value(wanted * analysis::kPlacementValueFactor), std::to_string(shortfall.found)});
}

TextTable PlacementTableOf(const forms::PlacementRows& placement, std::string_view separator)
{
    TextTable table;
    table.headers = {std::string(Tr("Resistor")),        std::string(Tr("Id in the stock")),
                     std::string(Tr("Resistance, Ω")),   std::string(Tr("Capacitor")),
                     std::string(Tr("Id in the stock")), std::string(Tr("Capacitance, nF"))};
    // The parts come in one mixed list. Splitting keeps their relative order, and a row then pairs
    // the resistor and the capacitor at the same index, so the order of placement.parts decides
    // which parts stand side by side. The pointers refer into that list and are used only during
    // this call.
    std::vector<const forms::PlacedPart*> resistors;
    std::vector<const forms::PlacedPart*> capacitors;
    for (const forms::PlacedPart& part : placement.parts)
        (part.resistor ? resistors : capacitors).push_back(&part);
    // Stops at the shorter list, so neither index can run past its end: 8 resistors with 7
    // capacitors give 7 rows.
    for (std::size_t i = 0; i < resistors.size() && i < capacitors.size(); ++i) {
        const forms::PlacedPart& r = *resistors[i];
        const forms::PlacedPart& c = *capacitors[i];
        table.rows.push_back({r.designator, r.id, display::PartText(r.value, separator),
                              c.designator, c.id, display::PartText(c.value, separator)});
    }
    return table;
}

std::vector<SummaryRow> PlacementSummaryRows(const forms::PlacementRows& placement,
                                             double minimumDb, std::string_view separator)
{
    // A rejection that is infinite or not a number is shown as kNoFigure without a unit. A finite
    // one counts as a figure of which more is better, so it is not rounded up.
    const std::string db =
        std::isfinite(minimumDb)
            ? Fill(Tr("%1 dB"), {display::CutText(minimumDb, kDbDecimals,
                                                  display::Figure::MoreIsBetter, separator)})
            : std::string(display::kNoFigure);
    return {{std::string(Tr("Rejection with the stock's parts")), db},
            {std::string(Tr("Parts of the stock left")), LeftOverText(placement.leftOver)}};
}

} // namespace analysis_window
