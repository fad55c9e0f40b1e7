// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlanTable.h"

#include "FormParts.h"
#include "ResultTexts.h"
#include "StockTexts.h"

#include <algorithm>

namespace analysis_window {
namespace {

constexpr int kYieldDecimals = 1;
constexpr std::string_view kNone = "—";
// A plan whose search has not reached it yet.
constexpr std::string_view kSearching = "считается…";

std::string PlanName(analysis::Matching matching)
{
    switch (matching) {
    case analysis::Matching::None:
        return "Без подбора";
    case analysis::Matching::Resistors:
        return "Резисторы";
    case analysis::Matching::Capacitors:
        return "Конденсаторы";
    case analysis::Matching::Both:
        break;
    }
    return "Резисторы и конденсаторы";
}

// The plan as a sentence names it: "подобрать конденсаторы".
std::string PlanNameInSentence(analysis::Matching matching)
{
    switch (matching) {
    case analysis::Matching::None:
        return "без подбора";
    case analysis::Matching::Resistors:
        return "резисторы";
    case analysis::Matching::Capacitors:
        return "конденсаторы";
    case analysis::Matching::Both:
        break;
    }
    return "резисторы и конденсаторы";
}

std::string Percent(double fraction, std::string_view separator)
{
    return FormatFixed(fraction * 100.0, kYieldDecimals, separator) + " %";
}

std::string Count(const std::optional<int>& count)
{
    return count ? std::to_string(*count) : std::string("не подобрать");
}

// "R: 7 на секцию; C: 31", for the kinds the counts' plan sorts.
std::string BuyText(const forms::PartsToBuy& buy)
{
    std::string text;
    if (buy.resistorsPerSection && !buy.resistorsPerSection->empty()) {
        const auto& counts = *buy.resistorsPerSection;
        text += "R: " + Count(*std::max_element(counts.begin(), counts.end())) + " на секцию";
    }
    if (buy.capacitors) {
        text += (text.empty() ? "" : "; ") + std::string("C: ") + Count(*buy.capacitors);
        // Each value is sorted from parts of its own: more parts than one pool.
        if (buy.capacitorValues > 1)
            text += " (номиналов " + std::to_string(buy.capacitorValues) +
                    (buy.tapered ? ": секциям с разными импедансами нужны разные конденсаторы)"
                                 : ", каждый подбирается из своих деталей)");
    }
    return text.empty() ? std::string(kNone) : text;
}

// The limiting kind bought to each tighter grade, without sorting: "Конденсаторы
// 2 %, без подбора", its yield, fewest sections and the parts of the kind.
void AddTighterRows(const forms::TighterParts& tighter, std::string_view separator,
                    TextTable& table)
{
    const bool resistors = tighter.kind == forms::PartKind::Resistors;
    for (const forms::GradeSearch& grade : tighter.grades) {
        const forms::PlanSearch& search = grade.search;
        std::string fewest(kNone);
        if (search.minSections)
            fewest = std::to_string(*search.minSections);
        else if (search.heldByTolerances && search.rows.size() >= 4)
            fewest = "нет (предел допусков)";
        table.rows.push_back(
            {std::string(resistors ? "Резисторы " : "Конденсаторы ") +
                 forms::GivenText(grade.tolerancePct, separator) + " %, без подбора",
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
    table.headers = {"План", "Выход при N = " + std::to_string(study.currentSections),
                     "Наименьшее N с допусками", "Купить при наименьшем N"};
    for (const forms::PlanSearch& plan : study.plans) {
        std::string fewest(kNone);
        if (plan.minSections)
            fewest = std::to_string(*plan.minSections);
        else if (plan.heldByStock)
            fewest = "нет (не хватает запаса)";
        else if (!plan.rows.empty() && plan.rows.size() >= 4)
            fewest = "нет (предел допусков)";
        else if (plan.rows.empty() && searching)
            fewest = kSearching;
        else if (plan.rows.empty() && !study.cancelled)
            fewest = "больше " + std::to_string(forms::kMaxYieldSections);
        table.rows.push_back(
            {PlanName(plan.matching),
             plan.yieldAtCurrent ? Percent(*plan.yieldAtCurrent, separator) : std::string(kNone),
             fewest, plan.buy ? BuyText(*plan.buy) : std::string(kNone)});
    }
    if (study.tighter)
        AddTighterRows(*study.tighter, separator, table);
    return table;
}

// Why counts of sections were skipped: the stock does not fill them.
std::string StockLimitText(const forms::YieldStudy& study, std::string_view separator)
{
    if (!study.stockLimit)
        return {};
    return " При N = " + std::to_string(study.stockLimit->sections) +
           " запас не заполняет цепь: такие числа секций пропущены. " +
           RussianShortfall(study.stockLimit->shortfall, separator);
}

std::string RecommendationText(const forms::YieldStudy& study, std::string_view separator)
{
    if (!study.recommended)
        return "Ни один план подбора не даёт цели с выходом " + Percent(study.goal, separator) +
               "." + StockLimitText(study, separator);
    const forms::Recommendation& r = *study.recommended;
    std::string text = "Рекомендация: ";
    if (r.matching == analysis::Matching::None)
        text += "без подбора";
    else
        text += "подобрать " + PlanNameInSentence(r.matching) + " (±" +
                forms::GivenText(study.matchPct, separator) + " %)";
    return text + ", секций: " + std::to_string(r.sections) + "." +
           StockLimitText(study, separator);
}

std::string RecommendedBuyText(const forms::YieldStudy& study)
{
    const forms::PlanSearch* plan = study.Recommended();
    if (!plan || !plan->buy)
        return {};
    return "Купить для " + std::to_string(plan->buy->sections) + " секций: " + BuyText(*plan->buy) +
           ".";
}

} // namespace analysis_window
