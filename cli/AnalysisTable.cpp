// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnalysisTable.h"

#include "Catalogue.h"
#include "ChoiceNames.h"
#include "DisplayNumbers.h"
#include "FileNumbers.h"
#include "FormParts.h"
#include "RefusalWords.h"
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

using catalogue::Fill;
using catalogue::Tr;
using catalogue::TrC;

// Decimals of each kind of figure.
constexpr int kDbDecimals = 2;
constexpr int kHzDecimals = 1;
// Three decimals of a kilo-ohm, so the last digit stands for one ohm.
constexpr int kKiloOhmDecimals = 3;
constexpr int kErrorDecimals = 3;
constexpr int kYieldDecimals = 1;

constexpr display::Figure kMeasure = display::Figure::Measure;
// For figures where a larger value is better. The noise figure is passed as kMeasure instead: cut
// down, it would look better than computed.
constexpr display::Figure kBetter = display::Figure::MoreIsBetter;

// Carries the decimal separator through the functions below, so that the figures of one table are
// written alike. It keeps its own copy of the separator, which lets callers build it as a
// temporary.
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
    // Parts in series are joined by " + ", the others by " || ". A single part stands alone, and a
    // resistor without parts gives an empty text. The separator plays no role here, as
    // PartValueText is not given one.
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
    // A missing number travels on as NaN to the functions that cut and format. Index and the last
    // return test cell.number themselves and print kNoFigure instead; for Index that is essential,
    // since converting NaN to an integer is undefined.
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
        // The cell holds ohms and the table shows kilo-ohms: 4700 becomes 4.7 before it is cut.
        return texts.Fixed(number / 1000.0, kKiloOhmDecimals, kMeasure);
    // Both kinds are printed from cell.resistor, so cell.number plays no part in them.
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
    // Starts with one empty row that takes the headings. parts.table decides which columns are
    // shown and in what order, and shown.column indexes both parts.columns and the cells of a row,
    // so each row needs a cell for every column shown.
    std::vector<std::vector<std::string>> rows(1);
    std::vector<bool> leftAligned;
    for (const forms::Shown& shown : parts.table) {
        rows.front().emplace_back(Tr(shown.heading));
        const forms::Quantity quantity = parts.columns[shown.column].quantity;
        // One flag per shown column, pushed in the same pass as its heading so that the two stay
        // in step. Labels and lists of resistor parts read as text and are set to the left.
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
    // The first row holds the headings, so the table still has its heading line when no part was
    // placed.
    std::vector<std::vector<std::string>> rows = {
        {std::string(Tr("Position")), std::string(Tr("Stock id")), std::string(Tr("Value"))}};
    for (const forms::PlacedPart& part : placement.parts)
        rows.push_back(
            {part.designator, part.id,
             Fill(part.resistor ? Tr("%1 Ohm") : Tr("%1 nF"), {texts.Given(part.value)})});
    return AlignedRows(rows, {true, true, false});
}

using Labelled = std::vector<std::pair<std::string, std::string>>;

// "independent parts", "matched parts" (identical in each section), or the
// kinds sorted and how closely: "capacitors sorted to +-0.5 %".
std::string MatchingText(const analysis::TolerancePlan& plan, const Texts& texts)
{
    // When Identical() holds, the three sorted kinds share one wording and matchPct is left out,
    // since a percentage would say nothing about identical parts. None falls through to the last
    // return.
    switch (plan.matching) {
    case analysis::Matching::None:
        break;
    case analysis::Matching::Resistors:
        return plan.Identical()
                   ? std::string(Tr("matched parts"))
                   : Fill(Tr("resistors sorted to +-%1 %"), {texts.Given(plan.matchPct)});
    case analysis::Matching::Capacitors:
        return plan.Identical()
                   ? std::string(Tr("matched parts"))
                   : Fill(Tr("capacitors sorted to +-%1 %"), {texts.Given(plan.matchPct)});
    case analysis::Matching::Both:
        return plan.Identical() ? std::string(Tr("matched parts"))
                                : Fill(Tr("resistors and capacitors sorted to +-%1 %"),
                                       {texts.Given(plan.matchPct)});
    }
    return std::string(Tr("independent parts"));
}

// A matching plan's name in the tables' words: "none", "resistors".
std::string_view PlanName(analysis::Matching matching)
{
    // TrC looks a word up with its context, so "both" or "none" can be translated here to agree
    // with "matching plan" without affecting the same word elsewhere.
    switch (matching) {
    case analysis::Matching::None:
        break;
    case analysis::Matching::Resistors:
        return TrC("matching plan", "resistors");
    case analysis::Matching::Capacitors:
        return TrC("matching plan", "capacitors");
    case analysis::Matching::Both:
        return TrC("matching plan", "both");
    }
    return TrC("matching plan", "none");
}

std::string_view DistributionWords(analysis::Distribution distribution)
{
    // Any distribution other than Uniform is named normal, so a third kind would need a case of
    // its own here.
    return distribution == analysis::Distribution::Uniform ? TrC("distribution", "uniform")
                                                           : TrC("distribution", "normal");
}

std::string FigureText(const forms::LineFigure& figure, const Texts& texts)
{
    switch (figure.kind) {
    case forms::LineFigure::Kind::Given:
        return texts.Given(figure.number);
    case forms::LineFigure::Kind::Cut:
        // Every figure of kind Cut is cut as one where more is better. A figure where less is
        // better would look too good if it were passed this way.
        return texts.Fixed(figure.number, figure.decimals, kBetter);
    case forms::LineFigure::Kind::Count:
        // The count is held as a double, and the cast drops any fraction, so no decimals or
        // separator appear.
        return std::to_string(static_cast<long long>(figure.number));
    case forms::LineFigure::Kind::Name:
        break;
    }
    return figure.name;
}

// A line's pieces in the language chosen, one after another.
std::string LineText(const forms::StudyLine& line, const Texts& texts)
{
    std::string text;
    for (const forms::LinePiece& piece : line.pieces) {
        std::vector<std::string> figures;
        for (const forms::LineFigure& figure : piece.figures)
            figures.push_back(FigureText(figure, texts));
        // A piece without an id is made of figures alone, joined with nothing between them. It
        // must not reach Tr, because in a PO catalogue the empty id belongs to the header.
        if (piece.id.empty()) {
            for (const std::string& figure : figures)
                text += figure;
            continue;
        }
        // Stands in an empty text for each figure the piece does not have: with two figures, at(2)
        // to at(8) are empty. The nine places are all a piece can fill, and the views last as long
        // as figures, until the end of this pass.
        const auto at = [&figures](std::size_t i) -> std::string_view {
            return i < figures.size() ? std::string_view(figures[i]) : std::string_view();
        };
        text += Fill(Tr(piece.id), {at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7), at(8)});
    }
    return text;
}

std::vector<std::vector<std::string>> LineRows(const forms::StudyLines& lines, const Texts& texts)
{
    // Each row has exactly two cells, label and text. Results relies on that when it takes row[0]
    // and row[1].
    std::vector<std::vector<std::string>> rows;
    for (const forms::StudyLine& line : lines)
        rows.push_back({std::string(Tr(line.label)), LineText(line, texts)});
    return rows;
}

std::string Choices(const forms::FormStudy& study, const Texts& texts)
{
    return AlignedRows(LineRows(study.ChoiceLines(), texts), {true, true});
}

// "12.5 %": a share as a percentage, cut down.
std::string PercentText(double fraction, const Texts& texts)
{
    // The fraction is scaled first and then cut down: 0.9999 becomes 99.99 and prints as 99.9 %,
    // so a yield short of full is not shown as 100 %.
    return Fill(Tr("%1 %"), {texts.Fixed(fraction * 100.0, kYieldDecimals, kBetter)});
}

std::string MoreThan(int count)
{
    return Fill(Tr("more than %1"), {std::to_string(count)});
}

// The yield study's lines, after the fewest sections of the ideal design.
void YieldResults(const forms::YieldStudy& yield, const Texts& texts, Labelled& rows);

// The rows come out in reading order, and optional ones are left out when their figure is missing.
// The first row, the rejection of the parts, is always written, and FormatAnalysisTable counts on
// that when it inserts a row behind it.
Labelled Results(const AnalysisRun& run, const Texts& texts)
{
    const forms::Figures& figures = run.study->Shown();
    Labelled rows = {
        {figures.builtLabel.empty() ? std::string(Tr("Rejection of the parts (dB)"))
                                    : std::string(Tr(figures.builtLabel)),
         Fill(Tr("%1 at %2 Hz"), {texts.Fixed(figures.built.db, kDbDecimals, kBetter),
                                  texts.Fixed(figures.built.hz, kHzDecimals, kMeasure)})}};
    rows.emplace_back(figures.gainLabel.empty()
                          ? Fill(Tr("Gain of %1 in the band (dB)"), {figures.gainOutput})
                          : std::string(Tr(figures.gainLabel)),
                      Fill(Tr("%1 to %2"), {texts.Fixed(figures.gainMinDb, kDbDecimals, kBetter),
                                            texts.Fixed(figures.gainMaxDb, kDbDecimals, kBetter)}));
    // A noise figure that is infinite or NaN stands for none, so the row is dropped rather than
    // printed without meaning.
    if (std::isfinite(figures.noiseFigureMaxDb))
        rows.emplace_back(Tr("Worst noise figure in the band (dB)"),
                          texts.Fixed(figures.noiseFigureMaxDb, kDbDecimals, kMeasure));
    if (const std::optional<forms::BestCapacitor>& best = run.bestCapacitor) {
        std::string text =
            Fill(Tr("%1 nF (%2): gain %3 dB lowest in the band"),
                 {texts.Given(best->capacitanceNf), analysis::SeriesName(best->series),
                  texts.Fixed(best->gainMinDb, kDbDecimals, kBetter)});
        if (std::isfinite(best->noiseFigureMaxDb))
            text += Fill(Tr(", noise figure %1 dB"),
                         {texts.Fixed(best->noiseFigureMaxDb, kDbDecimals, kMeasure)});
        // The option in brackets keeps the '.' whatever the table's separator is, because it is
        // meant for the command line: with a comma, a row for 6,8 nF ends in "(-c 6.8)".
        rows.emplace_back(Tr("Best common capacitor"),
                          text + " (-c " + forms::GivenText(best->capacitanceNf, ".") + ")");
    }
    // Joins the section numbers as they are held, so {1, 3} gives "1, 3". An empty text marks the
    // first one, which gets no comma.
    const auto sectionList = [](const std::vector<int>& sections) {
        std::string text;
        for (const int section : sections)
            text += (text.empty() ? "" : ", ") + std::to_string(section);
        return text;
    };
    if (!figures.lowResistorSections.empty())
        rows.emplace_back(Tr("Resistors below 1 kOhm"),
                          Fill(Tr("sections %1 (they load the op-amps)"),
                               {sectionList(figures.lowResistorSections)}));
    if (!figures.highResistorSections.empty())
        rows.emplace_back(Tr("Resistors above 1 MOhm"),
                          Fill(Tr("sections %1 (noise and the op-amps' bias current)"),
                               {sectionList(figures.highResistorSections)}));
    const std::optional<double>& target = run.choices.targetDb;
    if (run.tolerance) {
        const analysis::TolerancePlan& plan = run.tolerance->plan;
        const analysis::ToleranceResult& result = run.tolerance->study.result;
        rows.emplace_back(Tr("Tolerances"),
                          Fill(Tr("R %1 %, C %2 %, %3, %4, %5 trials, seed %6, %7 points"),
                               {texts.Given(plan.resistorPct), texts.Given(plan.capacitorPct),
                                DistributionWords(plan.distribution), MatchingText(plan, texts),
                                std::to_string(plan.trials), std::to_string(plan.seed),
                                std::to_string(plan.points)}));
        const std::optional<double>& estimate = run.tolerance->study.estimateDb;
        rows.emplace_back(Tr("Quick estimate (dB)"),
                          estimate ? texts.Fixed(*estimate, kDbDecimals, kBetter)
                                   : std::string(Tr("none for sorted parts")));
        // A single trial without a figure is enough to withhold the mean and the percentiles,
        // since figures over the remaining trials would hide the failed ones. With 3 of 1000 the
        // row says so in place of the numbers.
        if (result.trialsWithoutFigure > 0)
            rows.emplace_back(
                Tr("Monte Carlo (dB)"),
                Fill(Tr("none: %1 of %2 trials have a rejection that cannot be computed"),
                     {std::to_string(result.trialsWithoutFigure),
                      std::to_string(result.trialsDone)}));
        else
            rows.emplace_back(Tr("Monte Carlo (dB)"),
                              Fill(Tr("mean %1, p50 %2, p10 %3, p1 %4, worst %5"),
                                   {texts.Fixed(result.mean, kDbDecimals, kBetter),
                                    texts.Fixed(result.p50, kDbDecimals, kBetter),
                                    texts.Fixed(result.p10, kDbDecimals, kBetter),
                                    texts.Fixed(result.p1, kDbDecimals, kBetter),
                                    texts.Fixed(result.worst, kDbDecimals, kBetter)}));
        // The result may lack a yield even with a target set, so both are tested before either is
        // read.
        if (target && result.yield)
            rows.emplace_back(Fill(Tr("Yield at %1 dB"), {texts.Given(*target)}),
                              PercentText(*result.yield, texts));
    }
    // This row needs a target but no tolerance study. Without a count the search limit is named
    // instead, as "more than" kMaxReportedSections.
    if (target)
        rows.emplace_back(Fill(Tr("Fewest sections for %1 dB"), {texts.Given(*target)}),
                          figures.minSections ? std::to_string(*figures.minSections)
                                              : MoreThan(analysis::kMaxReportedSections));
    if (run.yield)
        YieldResults(*run.yield, texts, rows);
    // The rows are a temporary that lives as long as the loop, so their strings can be moved out
    // instead of copied.
    for (std::vector<std::string>& row : LineRows(run.study->ResultLines(), texts))
        rows.emplace_back(std::move(row[0]), std::move(row[1]));
    return rows;
}

// "4", or why no count reaches the goal.
std::string FewestText(const forms::PlanSearch& plan, const Texts& texts)
{
    // The order of the tests decides the reason given. A count that was found wins, then a lack of
    // stock, then a search without rows. Only after these does the last text name the best count
    // and its yield.
    if (plan.minSections)
        return std::to_string(*plan.minSections);
    if (plan.heldByStock)
        return std::string(Tr("none the stock can fill"));
    if (plan.rows.empty())
        return MoreThan(forms::kMaxYieldSections);
    return Fill(Tr("none: the tolerances hold the rejection (best %1 sections, %2)"),
                {std::to_string(plan.bestSections), PercentText(plan.bestYield, texts)});
}

std::string CountText(const std::optional<int>& count)
{
    // A missing count is worded as identical parts, for which no number to sort from is given.
    return count ? std::to_string(*count) : std::string(Tr("no count (identical parts)"));
}

std::string BuyText(const forms::PartsToBuy& buy)
{
    std::string text;
    if (buy.resistorsPerSection) {
        const auto& counts = *buy.resistorsPerSection;
        // adjacent_find with not_equal_to looks for two neighbours that differ, and reaching the
        // end means all are equal. {40, 40} reads "resistors 40 a section", while {40, 60, 40}
        // reads "resistors 40 60 40 by section". An empty list counts as equal too, so it is
        // tested before front() is read.
        const bool same =
            std::adjacent_find(counts.begin(), counts.end(), std::not_equal_to<>()) == counts.end();
        if (same && !counts.empty()) {
            text += Fill(Tr("resistors %1 a section"), {CountText(counts.front())});
        } else {
            std::string list;
            for (std::size_t j = 0; j < counts.size(); ++j) {
                if (j > 0)
                    list += ' ';
                list += CountText(counts[j]);
            }
            text += Fill(Tr("resistors %1 by section"), {list});
        }
    }
    if (buy.capacitors) {
        // The comma is needed only when the resistors have already written something.
        if (!text.empty())
            text += ", ";
        text += Fill(Tr("capacitors %1 for the network"), {CountText(*buy.capacitors)});
        // Each value is sorted from parts of its own: more parts than one pool.
        if (buy.capacitorValues > 1)
            text += Fill(buy.tapered ? Tr(" (%1 values: the tapered sections need different "
                                          "values, each sorted from parts of its own)")
                                     : Tr(" (%1 values, each sorted from parts of its own)"),
                         {std::to_string(buy.capacitorValues)});
    }
    return text.empty() ? std::string(Tr("nothing to sort")) : text;
}

// "sort capacitors to +-0.5 %" or "no sorting".
std::string PlanText(analysis::Matching matching, double matchPct, const Texts& texts)
{
    // Words the plan as something to do, where MatchingText describes the parts of a study.
    // matchPct is used only by the three sorting plans and ignored for None.
    switch (matching) {
    case analysis::Matching::None:
        break;
    case analysis::Matching::Resistors:
        return Fill(Tr("sort resistors to +-%1 %"), {texts.Given(matchPct)});
    case analysis::Matching::Capacitors:
        return Fill(Tr("sort capacitors to +-%1 %"), {texts.Given(matchPct)});
    case analysis::Matching::Both:
        return Fill(Tr("sort resistors and capacitors to +-%1 %"), {texts.Given(matchPct)});
    }
    return std::string(Tr("no sorting"));
}

// "(sort capacitors to +-0.5 %, 5 sections)": what a count is for.
std::string BuyFor(const forms::PartsToBuy& buy, double matchPct, const Texts& texts)
{
    return Fill(Tr("(%1, %2 sections)"),
                {PlanText(buy.matching, matchPct, texts), std::to_string(buy.sections)});
}

// Buying the limiting kind tighter instead of sorting: why that kind, then a
// line a grade with its yield, fewest sections, parts and options.
void TighterRows(const forms::YieldStudy& yield, const Texts& texts, Labelled& rows)
{
    // Needs yield.tighter to be set; YieldResults tests it before the call.
    const forms::TighterParts& tighter = *yield.tighter;
    // Decides which whole sentence is used below. Each kind has a text of its own, so a
    // translation can inflect "resistors" and "capacitors" separately.
    const bool resistors = tighter.kind == forms::PartKind::Resistors;
    const std::string kind(resistors ? Tr("resistors") : Tr("capacitors"));
    // No yield at the next grade is worded as there being no tighter grade.
    const auto next = [&](const std::optional<double>& nextYield) {
        return nextYield ? PercentText(*nextYield, texts) : std::string(Tr("none tighter"));
    };
    rows.emplace_back(
        Tr("Limiting kind"),
        Fill(Tr("%1 (at the next grade, %2 sections, no sorting: resistors %3, capacitors %4)"),
             {kind, std::to_string(yield.currentSections), next(tighter.resistorsNextYield),
              next(tighter.capacitorsNextYield)}));
    for (const forms::GradeSearch& grade : tighter.grades) {
        const forms::PlanSearch& search = grade.search;
        // The text is built in two parts, for example "97.5 % at 6 sections, " followed by "5 for
        // the goal, buy 40 resistors (...)". A grade without a yield at the current count shows
        // "-".
        std::string text = Fill(
            Tr("%1 at %2 sections, "),
            {search.yieldAtCurrent ? PercentText(*search.yieldAtCurrent, texts) : std::string("-"),
             std::to_string(yield.currentSections)});
        // The parts and the options are given only for a grade that reaches the goal, because
        // without a count of sections there is nothing to buy for.
        if (search.minSections)
            text += Fill(resistors ? Tr("%1 for the goal, buy %2 resistors (%3)")
                                   : Tr("%1 for the goal, buy %2 capacitors (%3)"),
                         {std::to_string(*search.minSections), CountText(grade.parts),
                          forms::GradeOptions(tighter, grade, yield.currentSections)});
        else
            text += Tr("never reaches the goal");
        // The two blanks set the grade under the "Limiting kind" row. They stay outside the
        // translated text, so a translation cannot lose them.
        rows.emplace_back("  " + Fill(resistors ? Tr("resistors %1 %, no sorting")
                                                : Tr("capacitors %1 %, no sorting"),
                                      {texts.Given(grade.tolerancePct)}),
                          text);
    }
}

void YieldResults(const forms::YieldStudy& yield, const Texts& texts, Labelled& rows)
{
    // The goal is held as a fraction, so 0.9 reads "90 %". It is written as given, not through
    // PercentText, whose one decimal would turn a goal of 99.75 % into 99.7 %.
    const std::string goal = Fill(Tr("%1 %"), {texts.Given(yield.goal * 100.0)});
    rows.emplace_back(Tr("Yield goal"),
                      Fill(Tr("%1 of builds at %2 dB"), {goal, texts.Given(yield.targetDb)}));
    if (yield.stockLimit)
        rows.emplace_back(Tr("Stock"),
                          Fill(Tr("cannot fill %1 sections (%2): such counts are skipped"),
                               {std::to_string(yield.stockLimit->sections),
                                forms::ShortfallText(yield.stockLimit->shortfall)}));
    // Without a plan in use neither the row per count nor the "Fewest sections at" row is written.
    // The comparison of all plans below still is.
    if (const forms::PlanSearch* inUse = yield.InUse()) {
        // TrN receives the count itself because a language may have several plural forms, even
        // though both English texts here are the same.
        for (const forms::YieldRow& row : inUse->rows)
            rows.emplace_back(Fill(catalogue::TrN("  %1 sections", "  %1 sections",
                                                  static_cast<std::uint64_t>(row.sections)),
                                   {std::to_string(row.sections)}),
                              Fill(Tr("design %1, built %2, p50 %3, p10 %4 dB, yield %5"),
                                   {texts.Fixed(row.designDb, kDbDecimals, kBetter),
                                    texts.Fixed(row.builtDb, kDbDecimals, kBetter),
                                    texts.Fixed(row.p50Db, kDbDecimals, kBetter),
                                    texts.Fixed(row.p10Db, kDbDecimals, kBetter),
                                    PercentText(row.yield, texts)}));
        rows.emplace_back(Fill(Tr("Fewest sections at %1"), {goal}), FewestText(*inUse, texts));
    }
    std::string plans;
    for (const forms::PlanSearch& plan : yield.plans) {
        // The plans share one cell, separated by "; ", for example "none 62.1 %, 7 for the goal;
        // both -, never". The "-" stands for a plan without a yield at the current count.
        plans += plans.empty() ? "" : "; ";
        plans +=
            std::string(PlanName(plan.matching)) + " " +
            (plan.yieldAtCurrent ? PercentText(*plan.yieldAtCurrent, texts) : "-") + ", " +
            (plan.minSections ? Fill(Tr("%1 for the goal"), {std::to_string(*plan.minSections)})
                              : std::string(Tr("never")));
    }
    rows.emplace_back(Fill(Tr("Plans at %1 sections"), {std::to_string(yield.currentSections)}),
                      plans);
    if (yield.tighter)
        TighterRows(yield, texts, rows);
    // This optional holds the plan and count advised, while Recommended() further down gives the
    // search behind it. Only the advice is needed for these rows.
    if (!yield.recommended) {
        rows.emplace_back(Tr("Recommended"), Tr("no plan reaches the goal"));
    } else {
        const forms::Recommendation& recommended = *yield.recommended;
        rows.emplace_back(
            Tr("Recommended"),
            Fill(Tr("%1, %2 sections"), {PlanText(recommended.matching, yield.matchPct, texts),
                                         std::to_string(recommended.sections)}));
        rows.emplace_back(Tr("Recommended options"), forms::RecommendedOptions(yield));
    }
    // Without sorting there is no pool of parts to choose from, so no row is written.
    if (yield.buy.matching != analysis::Matching::None)
        rows.emplace_back(Fill(Tr("Parts to buy %1"), {BuyFor(yield.buy, yield.matchPct, texts)}),
                          BuyText(yield.buy));
    // The recommended plan gets a shopping row of its own only when it differs from yield.buy in
    // kind or in sections. If yield.buy is for capacitors at 6 sections and the advice is
    // capacitors at 4, both rows appear; with equal values the second would only repeat the first.
    const forms::PlanSearch* recommended = yield.Recommended();
    if (recommended && recommended->buy &&
        (recommended->buy->matching != yield.buy.matching ||
         recommended->buy->sections != yield.buy.sections))
        rows.emplace_back(
            Fill(Tr("Parts to buy %1"), {BuyFor(*recommended->buy, yield.matchPct, texts)}),
            BuyText(*recommended->buy));
}

} // namespace

std::string FormatFormDesign(const AnalysisRun& run, const std::string& separator)
{
    const std::vector<std::vector<std::string>> rows =
        LineRows(run.study->DesignLines(), Texts(separator));
    // A form without design lines gives an empty text, so AlignedRows is never called without rows
    // here.
    return rows.empty() ? std::string() : AlignedRows(rows, {true, true});
}

std::string FormatAnalysisTable(const AnalysisRun& run, const std::string& separator)
{
    const Texts texts(separator);
    std::vector<std::vector<std::string>> results;
    // The results are collected first but printed last, because the placement may still add a row
    // to them. Each pair becomes a row of two cells, the shape AlignedRows takes.
    for (auto& [label, value] : Results(run, texts))
        results.push_back({label, value});
    std::string out = "\n";
    out += Choices(*run.study, texts);
    out += "\n";
    out += PartsTable(run.study->Parts(), texts);
    out += "\n";
    // The pointer is null when no stock was placed, and then both the placement table and the row
    // of parts left over are omitted.
    if (const forms::PlacementRows* placement = run.study->Placement()) {
        out += PlacementTable(*placement, texts);
        out += "\n";
        std::string left;
        for (const std::string& id : placement->leftOver)
            left += (left.empty() ? "" : ", ") + id;
        // begin() + 1 puts the row right behind the rejection of the parts. The position exists
        // because Results writes that first row in every case. An empty list of leftovers reads
        // "none", so the row is never blank.
        results.insert(results.begin() + 1, {std::string(Tr("Stock left over")),
                                             left.empty() ? std::string(Tr("none")) : left});
    }
    return out + AlignedRows(results, {true, true});
}

std::vector<std::vector<std::string>> StudyLineRows(const forms::StudyLines& lines,
                                                    const std::string& separator)
{
    // Gives other callers the same translated labels and figures as the table, but as cells, so
    // that they can do the layout themselves.
    return LineRows(lines, Texts(separator));
}
