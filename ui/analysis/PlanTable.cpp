// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlanTable.h"

#include "FormParts.h"
#include "ResultTexts.h"

#include <algorithm>

namespace analysis_window {
namespace {

// Turns a yield study into Russian texts: PlanTableOf makes one row per sorting plan, in the
// study's order, and RecommendationText one sentence on the plan to choose. Neither keeps state,
// and the decimal separator comes from the caller. A figure the study lacks becomes a dash or
// words, so a row has a cell under each of the four headers.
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
        // Both leaves the switch for the last return, which also gives a text to a value without a
        // case.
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

// fraction is a share of one: 0.955 with "." gives "95.5 %".
std::string Percent(double fraction, std::string_view separator)
{
    return FormatFixed(fraction * 100.0, kYieldDecimals, separator) + " %";
}

// An empty count means that no number of parts will do, and is worded so; it is not a zero.
std::string Count(const std::optional<int>& count)
{
    return count ? std::to_string(*count) : std::string("не подобрать");
}

std::string BuyText(const forms::YieldStudy& study, analysis::Matching matching)
{
    std::string text;
    const bool resistors =
        matching == analysis::Matching::Resistors || matching == analysis::Matching::Both;
    const bool capacitors =
        matching == analysis::Matching::Capacitors || matching == analysis::Matching::Both;
    if (resistors && study.buy.resistorsPerSection && !study.buy.resistorsPerSection->empty()) {
        // The largest count covers the section that needs the most: 12, 30 and 18 give "R: 30 на
        // секцию".
        const auto& counts = *study.buy.resistorsPerSection;
        text += "R: " + Count(*std::max_element(counts.begin(), counts.end())) + " на секцию";
    }
    if (capacitors && study.buy.capacitors)
        text += (text.empty() ? "" : "; ") + std::string("C: ") + Count(*study.buy.capacitors);
    return text.empty() ? std::string(kNone) : text;
}

} // namespace

TextTable PlanTableOf(const forms::YieldStudy& study, std::string_view separator, bool searching)
{
    TextTable table;
    table.headers = {"План", "Выход при N = " + std::to_string(study.currentSections),
                     "Наименьшее N с допусками", "Купить"};
    for (const forms::PlanSearch& plan : study.plans) {
        // Without a smallest count, the plan's rows choose the words: four or more read as the
        // tolerances' limit, while one to three leave the dash. With no rows the plan is still
        // being searched, or its count lies above kMaxYieldSections; a cancelled search proves
        // neither and keeps the dash.
        std::string fewest(kNone);
        if (plan.minSections)
            fewest = std::to_string(*plan.minSections);
        else if (!plan.rows.empty() && plan.rows.size() >= 4)
            fewest = "нет (предел допусков)";
        else if (plan.rows.empty() && searching)
            fewest = kSearching;
        else if (plan.rows.empty() && !study.cancelled)
            fewest = "больше " + std::to_string(forms::kMaxYieldSections);
        table.rows.push_back(
            {PlanName(plan.matching),
             plan.yieldAtCurrent ? Percent(*plan.yieldAtCurrent, separator) : std::string(kNone),
             fewest, BuyText(study, plan.matching)});
    }
    return table;
}

std::string RecommendationText(const forms::YieldStudy& study, std::string_view separator)
{
    if (!study.recommended)
        return "Ни один план подбора не даёт цели с выходом " + Percent(study.goal, separator) +
               ".";
    const forms::Recommendation& r = *study.recommended;
    std::string text = "Рекомендация: ";
    // The matching tolerance is named only for a plan that sorts parts; without sorting it has no
    // meaning.
    if (r.matching == analysis::Matching::None)
        text += "без подбора";
    else
        text += "подобрать " + PlanNameInSentence(r.matching) + " (±" +
                forms::GivenText(study.matchPct, separator) + " %)";
    return text + ", секций: " + std::to_string(r.sections) + ".";
}

} // namespace analysis_window
