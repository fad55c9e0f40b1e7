// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlanTable.h"

#include "Catalogue.h"
#include "FormParts.h"
#include "ResultTexts.h"
#include "StockTexts.h"

#include <algorithm>

namespace analysis_window {
namespace {

using catalogue::Fill;
using catalogue::Tr;
using catalogue::TrC;

// Puts the outcome of a yield study into words: a table with a row per sorting plan, followed by
// rows for tighter purchase grades if the study has them, and sentences for the recommendation and
// for what to buy. The helpers above PlanTableOf turn single values into text, with a dash or a
// phrase where a value is absent. The public functions only read the study and share no state, so
// they can be called in any order. The table may be asked for while the search still runs.
constexpr int kYieldDecimals = 1;
constexpr std::string_view kNone = "—";
// A plan whose search has not reached it yet.
constexpr const char* kSearching = catalogue::TrLater("being searched…");

// Both leaves the switch and is answered by the last return, so the function has a result on every
// path.
std::string PlanName(analysis::Matching matching)
{
    switch (matching) {
    case analysis::Matching::None:
        return std::string(Tr("No sorting"));
    case analysis::Matching::Resistors:
        return std::string(Tr("Resistors"));
    case analysis::Matching::Capacitors:
        return std::string(Tr("Capacitors"));
    case analysis::Matching::Both:
        break;
    }
    return std::string(Tr("Resistors and capacitors"));
}

// The plan as a sentence names it: "sort the capacitors".
std::string PlanNameInSentence(analysis::Matching matching)
{
    switch (matching) {
    case analysis::Matching::None:
        return std::string(Tr("no sorting"));
    case analysis::Matching::Resistors:
        return std::string(TrC("in a sentence", "resistors"));
    case analysis::Matching::Capacitors:
        return std::string(TrC("in a sentence", "capacitors"));
    case analysis::Matching::Both:
        break;
    }
    return std::string(TrC("in a sentence", "resistors and capacitors"));
}

// fraction is a share of one, and the percentage is cut, not rounded: 0.9999 becomes 99.99 and
// reads as 99.9.
std::string Percent(double fraction, std::string_view separator)
{
    return Fill(Tr("%1 %"), {FormatFixed(fraction * 100.0, kYieldDecimals, separator)});
}

// An absent count is a result here, told in words; the dash is kept for figures that are not there
// at all.
std::string Count(const std::optional<int>& count)
{
    return count ? std::to_string(*count) : std::string(Tr("cannot be sorted"));
}

// "R: 7 a section; C: 31", for the kinds the counts' plan sorts.
std::string BuyText(const forms::PartsToBuy& buy)
{
    std::string text;
    if (buy.resistorsPerSection && !buy.resistorsPerSection->empty()) {
        const auto& counts = *buy.resistorsPerSection;
        // One number stands for all sections, the largest: counts of 5, 7 and 6 read as 7 a
        // section.
        text +=
            Fill(Tr("R: %1 a section"), {Count(*std::max_element(counts.begin(), counts.end()))});
    }
    if (buy.capacitors) {
        // The "; " appears only after a resistor part. Wrapping "C: " in std::string makes this a
        // string concatenation, since two literals cannot be added.
        text += (text.empty() ? "" : "; ") + std::string("C: ") + Count(*buy.capacitors);
        // Each value is sorted from parts of its own: more parts than one pool.
        if (buy.capacitorValues > 1)
            text += Fill(buy.tapered ? Tr(" (%1 values: sections of different impedances need "
                                          "different capacitors)")
                                     : Tr(" (%1 values, each sorted from parts of its own)"),
                         {std::to_string(buy.capacitorValues)});
    }
    // The text stays empty when neither kind has counts, and the dash then fills the cell.
    return text.empty() ? std::string(kNone) : text;
}

// The limiting kind bought to each tighter grade, without sorting:
// "Capacitors 2 %, no sorting", its yield, fewest sections and the parts of
// the kind.
void AddTighterRows(const forms::TighterParts& tighter, std::string_view separator,
                    TextTable& table)
{
    const bool resistors = tighter.kind == forms::PartKind::Resistors;
    for (const forms::GradeSearch& grade : tighter.grades) {
        const forms::PlanSearch& search = grade.search;
        // The dash stays unless the search found a count or was held by the tolerances. That limit
        // is named only once the search has at least four rows; with fewer the cell makes no
        // claim.
        std::string fewest(kNone);
        if (search.minSections)
            fewest = std::to_string(*search.minSections);
        else if (search.heldByTolerances && search.rows.size() >= 4)
            fewest = Tr("none (the tolerances' limit)");
        // The four cells follow the order of the headers set in PlanTableOf; a change to the
        // columns there has to be made here too.
        table.rows.push_back(
            {Fill(resistors ? Tr("Resistors %1 %, no sorting") : Tr("Capacitors %1 %, no sorting"),
                  {forms::GivenText(grade.tolerancePct, separator)}),
             search.yieldAtCurrent ? Percent(*search.yieldAtCurrent, separator)
                                   : std::string(kNone),
             fewest,
             grade.parts ? std::string(resistors ? "R: " : "C: ") + std::to_string(*grade.parts)
                         : std::string(kNone)});
    }
}

} // namespace

TextTable PlanTableOf(const forms::YieldStudy& study, std::string_view separator, bool searching)
{
    TextTable table;
    table.headers = {std::string(Tr("Plan")),
                     Fill(Tr("Yield at N = %1"), {std::to_string(study.currentSections)}),
                     std::string(Tr("Fewest N with tolerances")),
                     std::string(Tr("Buy at the fewest N"))};
    for (const forms::PlanSearch& plan : study.plans) {
        // The first condition that holds decides, so their order matters: a found count wins, and
        // a stock shortage is named before the tolerances' limit. A plan without rows reads as
        // being searched while the search runs, and as more than kMaxYieldSections once it has
        // ended. After a cancelled search it keeps the dash, because nothing was established. One
        // to three rows without a count or a shortage also keep the dash.
        std::string fewest(kNone);
        if (plan.minSections)
            fewest = std::to_string(*plan.minSections);
        else if (plan.heldByStock)
            fewest = Tr("none (the stock runs short)");
        else if (!plan.rows.empty() && plan.rows.size() >= 4)
            fewest = Tr("none (the tolerances' limit)");
        else if (plan.rows.empty() && searching)
            fewest = Tr(kSearching);
        else if (plan.rows.empty() && !study.cancelled)
            fewest = Fill(Tr("more than %1"), {std::to_string(forms::kMaxYieldSections)});
        table.rows.push_back(
            {PlanName(plan.matching),
             plan.yieldAtCurrent ? Percent(*plan.yieldAtCurrent, separator) : std::string(kNone),
             fewest, plan.buy ? BuyText(*plan.buy) : std::string(kNone)});
    }
    // The tighter grades come after the plans, in the same table and under the same headers.
    if (study.tighter)
        AddTighterRows(*study.tighter, separator, table);
    return table;
}

// Why counts of sections were skipped: the stock does not fill them.
std::string StockLimitText(const forms::YieldStudy& study, std::string_view separator)
{
    // An empty text lets RecommendationText append the result without a check. When there is a
    // limit, the template opens with a space, as it follows a finished sentence directly.
    if (!study.stockLimit)
        return {};
    return Fill(Tr(" At N = %1 the stock does not fill the network: such counts of sections "
                   "are skipped. "),
                {std::to_string(study.stockLimit->sections)}) +
           RussianShortfall(study.stockLimit->shortfall, separator);
}

std::string RecommendationText(const forms::YieldStudy& study, std::string_view separator)
{
    // The percentage named here is the goal that was asked for, not a yield that was reached. The
    // stock's limit is added with or without a recommendation.
    if (!study.recommended)
        return Fill(Tr("No sorting plan reaches the target with a yield of %1."),
                    {Percent(study.goal, separator)}) +
               StockLimitText(study, separator);
    const forms::Recommendation& r = *study.recommended;
    // Without sorting there is no matching tolerance to name, so matchPct appears only for plans
    // that sort.
    const std::string plan =
        r.matching == analysis::Matching::None
            ? std::string(Tr("no sorting"))
            : Fill(Tr("sort the %1 (±%2 %)"),
                   {PlanNameInSentence(r.matching), forms::GivenText(study.matchPct, separator)});
    return Fill(Tr("Recommendation: %1, sections: %2."), {plan, std::to_string(r.sections)}) +
           StockLimitText(study, separator);
}

std::string RecommendedBuyText(const forms::YieldStudy& study)
{
    const forms::PlanSearch* plan = study.Recommended();
    // Both the recommended plan and its purchase counts may be absent. The pointer has to be
    // tested first, as buy is read through it.
    if (!plan || !plan->buy)
        return {};
    // The number of sections is the one stored with the purchase counts, which can differ from
    // study.currentSections.
    return Fill(Tr("Buy for %1 sections: %2."),
                {std::to_string(plan->buy->sections), BuyText(*plan->buy)});
}

} // namespace analysis_window
