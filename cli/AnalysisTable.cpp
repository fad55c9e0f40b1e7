// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnalysisTable.h"

#include "ChoiceNames.h"
#include "DisplayNumbers.h"
#include "FileNumbers.h"
#include "FormParts.h"
#include "SectionCount.h"
#include "TextColumns.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace {

// Decimals of each kind of figure.
constexpr int kDbDecimals = 2;
constexpr int kHzDecimals = 1;
constexpr int kKiloOhmDecimals = 3;
constexpr int kErrorDecimals = 3;
constexpr int kYieldDecimals = 1;

constexpr display::Figure kMeasure = display::Figure::Measure;
constexpr display::Figure kBetter = display::Figure::MoreIsBetter;

class Texts
{
public:
    explicit Texts(const std::string& separator) : m_separator(separator) {}

    // A figure cut to decimals the way its kind is cut: a gain, a rejection
    // or a yield down, never better than computed.
    std::string Fixed(double value, int decimals, display::Figure figure) const
    {
        return display::CutText(value, decimals, figure, m_separator);
    }

    // A value as given: the shortest text, with the separator.
    std::string Given(double value) const { return forms::GivenText(value, m_separator); }

    // A part's value as itself: 6,8 for an E12 capacitor of 6.8 nF.
    std::string Part(double value) const { return display::PartText(value, m_separator); }

    const std::string& Separator() const { return m_separator; }

private:
    std::string m_separator;
};

std::string ResistorParts(const analysis::ChosenResistor& resistor)
{
    std::string text;
    for (std::size_t i = 0; i < resistor.partsOhm.size(); ++i) {
        if (i > 0)
            text += resistor.joined == analysis::Joined::Series ? " + " : " || ";
        text += exports::PartValueText(resistor.partsOhm[i], exports::PartKind::Resistor);
    }
    return text;
}

std::string CellText(const forms::Column& column, const forms::Cell& cell, const Texts& texts)
{
    const double number = cell.number.value_or(std::numeric_limits<double>::quiet_NaN());
    switch (column.quantity) {
    case forms::Quantity::Index:
        return cell.number ? std::to_string(static_cast<long long>(*cell.number))
                           : std::string(display::kNoFigure);
    case forms::Quantity::Label:
        return cell.text;
    case forms::Quantity::Frequency:
        return texts.Fixed(number, kHzDecimals, kMeasure);
    case forms::Quantity::Resistance:
        return texts.Fixed(number / 1000.0, kKiloOhmDecimals, kMeasure);
    case forms::Quantity::Resistor:
    case forms::Quantity::PartValues:
        return ResistorParts(cell.resistor);
    case forms::Quantity::Capacitor:
        return texts.Part(number);
    case forms::Quantity::ErrorPercent:
        return texts.Fixed(number, kErrorDecimals, kMeasure);
    case forms::Quantity::Coefficient:
        break;
    }
    return cell.number ? forms::GivenText(number, texts.Separator())
                       : std::string(display::kNoFigure);
}

std::string PartsTable(const forms::PartsTable& parts, const Texts& texts)
{
    std::vector<std::vector<std::string>> rows(1);
    std::vector<bool> leftAligned;
    for (const forms::Shown& shown : parts.table) {
        rows.front().emplace_back(shown.heading);
        const forms::Quantity quantity = parts.columns[shown.column].quantity;
        leftAligned.push_back(quantity == forms::Quantity::Label ||
                              quantity == forms::Quantity::Resistor);
    }
    for (const std::vector<forms::Cell>& row : parts.rows) {
        std::vector<std::string> cells;
        for (const forms::Shown& shown : parts.table)
            cells.push_back(CellText(parts.columns[shown.column], row[shown.column], texts));
        rows.push_back(std::move(cells));
    }
    return AlignedRows(rows, leftAligned);
}

// Where each stock part went: designator, stock id, measured value.
std::string PlacementTable(const forms::PlacementRows& placement, const Texts& texts)
{
    std::vector<std::vector<std::string>> rows = {{"Position", "Stock id", "Value"}};
    for (const forms::PlacedPart& part : placement.parts)
        rows.push_back(
            {part.designator, part.id, texts.Given(part.value) + (part.resistor ? " Ohm" : " nF")});
    return AlignedRows(rows, {true, true, false});
}

using Labelled = std::vector<std::pair<std::string, std::string>>;

// "independent parts", "matched parts" (identical in each section), or the
// kinds sorted and how closely: "capacitors sorted to +-0.5 %".
std::string MatchingText(const analysis::TolerancePlan& plan, const Texts& texts)
{
    if (plan.matching == analysis::Matching::None)
        return "independent parts";
    if (plan.Identical())
        return "matched parts";
    const std::string kinds = plan.matching == analysis::Matching::Both
                                  ? std::string("resistors and capacitors")
                                  : std::string(exports::MatchingName(plan.matching));
    return kinds + " sorted to +-" + texts.Given(plan.matchPct) + " %";
}

std::string Choices(const forms::FormStudy& study, const Texts& texts)
{
    std::vector<std::vector<std::string>> rows;
    for (auto& [label, text] : study.TableChoices(texts.Separator()))
        rows.push_back({label, text});
    return AlignedRows(rows, {true, true});
}

// The yield study's lines, after the fewest sections of the ideal design.
void YieldResults(const forms::YieldStudy& yield, const Texts& texts, Labelled& rows);

Labelled Results(const AnalysisRun& run, const Texts& texts)
{
    const forms::Figures& figures = run.study->Shown();
    Labelled rows = {
        {figures.builtLabel.empty() ? "Rejection of the parts (dB)" : figures.builtLabel,
         texts.Fixed(figures.built.db, kDbDecimals, kBetter) + " at " +
             texts.Fixed(figures.built.hz, kHzDecimals, kMeasure) + " Hz"}};
    rows.emplace_back(figures.gainLabel.empty()
                          ? "Gain of " + figures.gainOutput + " in the band (dB)"
                          : figures.gainLabel,
                      texts.Fixed(figures.gainMinDb, kDbDecimals, kBetter) + " to " +
                          texts.Fixed(figures.gainMaxDb, kDbDecimals, kBetter));
    if (std::isfinite(figures.noiseFigureMaxDb))
        rows.emplace_back("Worst noise figure in the band (dB)",
                          texts.Fixed(figures.noiseFigureMaxDb, kDbDecimals, kMeasure));
    if (const std::optional<forms::BestCapacitor>& best = run.bestCapacitor) {
        std::string text = texts.Given(best->capacitanceNf) + " nF (" +
                           std::string(analysis::SeriesName(best->series)) + "): gain " +
                           texts.Fixed(best->gainMinDb, kDbDecimals, kBetter) +
                           " dB lowest in the band";
        if (std::isfinite(best->noiseFigureMaxDb))
            text += ", noise figure " + texts.Fixed(best->noiseFigureMaxDb, kDbDecimals, kMeasure) +
                    " dB";
        rows.emplace_back("Best common capacitor",
                          text + " (-c " + forms::GivenText(best->capacitanceNf, ".") + ")");
    }
    const auto sectionList = [](const std::vector<int>& sections) {
        std::string text;
        for (const int section : sections)
            text += (text.empty() ? "" : ", ") + std::to_string(section);
        return text;
    };
    if (!figures.lowResistorSections.empty())
        rows.emplace_back("Resistors below 1 kOhm", "sections " +
                                                        sectionList(figures.lowResistorSections) +
                                                        " (they load the op-amps)");
    if (!figures.highResistorSections.empty())
        rows.emplace_back("Resistors above 1 MOhm", "sections " +
                                                        sectionList(figures.highResistorSections) +
                                                        " (noise and the op-amps' bias current)");
    const std::optional<double>& target = run.choices.targetDb;
    if (run.tolerance) {
        const analysis::TolerancePlan& plan = run.tolerance->plan;
        const analysis::ToleranceResult& result = run.tolerance->study.result;
        rows.emplace_back(
            "Tolerances",
            "R " + texts.Given(plan.resistorPct) + " %, C " + texts.Given(plan.capacitorPct) +
                " %, " + std::string(exports::DistributionName(plan.distribution)) + ", " +
                MatchingText(plan, texts) + ", " + std::to_string(plan.trials) + " trials, seed " +
                std::to_string(plan.seed) + ", " + std::to_string(plan.points) + " points");
        const std::optional<double>& estimate = run.tolerance->study.estimateDb;
        rows.emplace_back("Quick estimate (dB)", estimate
                                                     ? texts.Fixed(*estimate, kDbDecimals, kBetter)
                                                     : "none for sorted parts");
        if (result.trialsWithoutFigure > 0)
            rows.emplace_back("Monte Carlo (dB)",
                              "none: " + std::to_string(result.trialsWithoutFigure) + " of " +
                                  std::to_string(result.trialsDone) +
                                  " trials have a rejection that cannot be computed");
        else
            rows.emplace_back("Monte Carlo (dB)",
                              "mean " + texts.Fixed(result.mean, kDbDecimals, kBetter) + ", p50 " +
                                  texts.Fixed(result.p50, kDbDecimals, kBetter) + ", p10 " +
                                  texts.Fixed(result.p10, kDbDecimals, kBetter) + ", p1 " +
                                  texts.Fixed(result.p1, kDbDecimals, kBetter) + ", worst " +
                                  texts.Fixed(result.worst, kDbDecimals, kBetter));
        if (target && result.yield)
            rows.emplace_back("Yield at " + texts.Given(*target) + " dB",
                              texts.Fixed(*result.yield * 100.0, kYieldDecimals, kBetter) + " %");
    }
    if (target)
        rows.emplace_back("Fewest sections for " + texts.Given(*target) + " dB",
                          figures.minSections
                              ? std::to_string(*figures.minSections)
                              : "more than " + std::to_string(analysis::kMaxReportedSections));
    if (run.yield)
        YieldResults(*run.yield, texts, rows);
    for (auto& row : run.study->TableResults(texts.Separator()))
        rows.push_back(std::move(row));
    return rows;
}

std::string PercentText(double fraction, const Texts& texts)
{
    return texts.Fixed(fraction * 100.0, kYieldDecimals, kBetter) + " %";
}

// "4", or why no count reaches the goal.
std::string FewestText(const forms::PlanSearch& plan, const Texts& texts)
{
    if (plan.minSections)
        return std::to_string(*plan.minSections);
    if (plan.heldByStock)
        return "none the stock can fill";
    if (plan.rows.empty())
        return "more than " + std::to_string(forms::kMaxYieldSections);
    return "none: the tolerances hold the rejection (best " + std::to_string(plan.bestSections) +
           " sections, " + PercentText(plan.bestYield, texts) + ")";
}

std::string CountText(const std::optional<int>& count)
{
    return count ? std::to_string(*count) : "no count (identical parts)";
}

std::string BuyText(const forms::PartsToBuy& buy)
{
    std::string text;
    if (buy.resistorsPerSection) {
        const auto& counts = *buy.resistorsPerSection;
        const bool same =
            std::adjacent_find(counts.begin(), counts.end(), std::not_equal_to<>()) == counts.end();
        text += "resistors ";
        if (same && !counts.empty()) {
            text += CountText(counts.front()) + " a section";
        } else {
            for (std::size_t j = 0; j < counts.size(); ++j) {
                if (j > 0)
                    text += ' ';
                text += CountText(counts[j]);
            }
            text += " by section";
        }
    }
    if (buy.capacitors) {
        if (!text.empty())
            text += ", ";
        text += "capacitors " + CountText(*buy.capacitors) + " for the network";
        // Each value is sorted from parts of its own: more parts than one pool.
        if (buy.capacitorValues > 1)
            text += " (" + std::to_string(buy.capacitorValues) +
                    (buy.tapered ? " values: the tapered sections need different values, each"
                                 : " values, each") +
                    " sorted from parts of its own)";
    }
    return text.empty() ? std::string("nothing to sort") : text;
}

// "sort capacitors to +-0.5 %" or "no sorting".
std::string PlanText(analysis::Matching matching, double matchPct, const Texts& texts)
{
    if (matching == analysis::Matching::None)
        return "no sorting";
    const std::string kinds = matching == analysis::Matching::Both
                                  ? std::string("resistors and capacitors")
                                  : std::string(exports::MatchingName(matching));
    return "sort " + kinds + " to +-" + texts.Given(matchPct) + " %";
}

// "(sort capacitors to +-0.5 %, 5 sections)": what a count is for.
std::string BuyFor(const forms::PartsToBuy& buy, double matchPct, const Texts& texts)
{
    return "(" + PlanText(buy.matching, matchPct, texts) + ", " + std::to_string(buy.sections) +
           " sections)";
}

// Buying the limiting kind tighter instead of sorting: why that kind, then a
// line a grade with its yield, fewest sections, parts and options.
void TighterRows(const forms::YieldStudy& yield, const Texts& texts, Labelled& rows)
{
    const forms::TighterParts& tighter = *yield.tighter;
    const std::string kind =
        tighter.kind == forms::PartKind::Resistors ? "resistors" : "capacitors";
    const auto next = [&](std::string_view name, const std::optional<double>& nextYield) {
        return std::string(name) + " " +
               (nextYield ? PercentText(*nextYield, texts) : std::string("none tighter"));
    };
    rows.emplace_back(
        "Limiting kind",
        kind + " (at the next grade, " + std::to_string(yield.currentSections) +
            " sections, no sorting: " + next("resistors", tighter.resistorsNextYield) + ", " +
            next("capacitors", tighter.capacitorsNextYield) + ")");
    for (const forms::GradeSearch& grade : tighter.grades) {
        const forms::PlanSearch& search = grade.search;
        std::string text = (search.yieldAtCurrent ? PercentText(*search.yieldAtCurrent, texts)
                                                  : std::string("-")) +
                           " at " + std::to_string(yield.currentSections) + " sections, ";
        if (search.minSections)
            text += std::to_string(*search.minSections) + " for the goal, buy " +
                    CountText(grade.parts) + " " + kind + " (" +
                    forms::GradeOptions(tighter, grade, yield.currentSections) + ")";
        else
            text += "never reaches the goal";
        rows.emplace_back("  " + kind + " " + texts.Given(grade.tolerancePct) + " %, no sorting",
                          text);
    }
}

void YieldResults(const forms::YieldStudy& yield, const Texts& texts, Labelled& rows)
{
    const std::string goal = texts.Given(yield.goal * 100.0) + " %";
    rows.emplace_back("Yield goal", goal + " of builds at " + texts.Given(yield.targetDb) + " dB");
    if (yield.stockLimit)
        rows.emplace_back("Stock", "cannot fill " + std::to_string(yield.stockLimit->sections) +
                                       " sections (" + yield.stockLimit->shortfall.what() +
                                       "): such counts are skipped");
    if (const forms::PlanSearch* inUse = yield.InUse()) {
        for (const forms::YieldRow& row : inUse->rows)
            rows.emplace_back("  " + std::to_string(row.sections) + " sections",
                              "design " + texts.Fixed(row.designDb, kDbDecimals, kBetter) +
                                  ", built " + texts.Fixed(row.builtDb, kDbDecimals, kBetter) +
                                  ", p50 " + texts.Fixed(row.p50Db, kDbDecimals, kBetter) +
                                  ", p10 " + texts.Fixed(row.p10Db, kDbDecimals, kBetter) +
                                  " dB, yield " + PercentText(row.yield, texts));
        rows.emplace_back("Fewest sections at " + goal, FewestText(*inUse, texts));
    }
    std::string plans;
    for (const forms::PlanSearch& plan : yield.plans) {
        plans += plans.empty() ? "" : "; ";
        plans += std::string(exports::MatchingName(plan.matching)) + " " +
                 (plan.yieldAtCurrent ? PercentText(*plan.yieldAtCurrent, texts) : "-") + ", " +
                 (plan.minSections ? std::to_string(*plan.minSections) + " for the goal"
                                   : std::string("never"));
    }
    rows.emplace_back("Plans at " + std::to_string(yield.currentSections) + " sections", plans);
    if (yield.tighter)
        TighterRows(yield, texts, rows);
    if (!yield.recommended) {
        rows.emplace_back("Recommended", "no plan reaches the goal");
    } else {
        const forms::Recommendation& recommended = *yield.recommended;
        rows.emplace_back("Recommended", PlanText(recommended.matching, yield.matchPct, texts) +
                                             ", " + std::to_string(recommended.sections) +
                                             " sections");
        rows.emplace_back("Recommended options", forms::RecommendedOptions(yield));
    }
    if (yield.buy.matching != analysis::Matching::None)
        rows.emplace_back("Parts to buy " + BuyFor(yield.buy, yield.matchPct, texts),
                          BuyText(yield.buy));
    const forms::PlanSearch* recommended = yield.Recommended();
    if (recommended && recommended->buy &&
        (recommended->buy->matching != yield.buy.matching ||
         recommended->buy->sections != yield.buy.sections))
        rows.emplace_back("Parts to buy " + BuyFor(*recommended->buy, yield.matchPct, texts),
                          BuyText(*recommended->buy));
}

} // namespace

std::string FormatFormDesign(const AnalysisRun& run, const std::string& separator)
{
    std::vector<std::vector<std::string>> rows;
    for (auto& [label, text] : run.study->TableDesign(separator))
        rows.push_back({label, text});
    return rows.empty() ? std::string() : AlignedRows(rows, {true, true});
}

std::string FormatAnalysisTable(const AnalysisRun& run, const std::string& separator)
{
    const Texts texts(separator);
    std::vector<std::vector<std::string>> results;
    for (auto& [label, value] : Results(run, texts))
        results.push_back({label, value});
    std::string out = "\n";
    out += Choices(*run.study, texts);
    out += "\n";
    out += PartsTable(run.study->Parts(), texts);
    out += "\n";
    if (const forms::PlacementRows* placement = run.study->Placement()) {
        out += PlacementTable(*placement, texts);
        out += "\n";
        std::string left;
        for (const std::string& id : placement->leftOver)
            left += (left.empty() ? "" : ", ") + id;
        results.insert(results.begin() + 1,
                       {"Stock left over", left.empty() ? std::string("none") : left});
    }
    return out + AlignedRows(results, {true, true});
}
