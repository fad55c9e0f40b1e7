// SPDX-License-Identifier: GPL-3.0-or-later
// "План подбора": the matching plans side by side as the window shows them,
// one row a plan: its yield at the chosen count of sections, the fewest
// sections at the goal, and the parts to buy for its sorting at that count;
// below them the limiting kind bought to tighter grades instead (TighterParts);
// and the line
// that recommends the least sorting that reaches the goal. Plain text, so
// that it is tested without widgets.
#pragma once

#include "PartsTable.h"
#include "YieldStudy.h"

#include <string>
#include <string_view>

namespace analysis_window {

// searching: the study is still under way, so a plan without rows is one not
// searched yet ("считается…"), not one beyond the largest count.
TextTable PlanTableOf(const forms::YieldStudy& study, std::string_view separator, bool searching);

// "Подобрать конденсаторы (±0,5 %), 5 секций", or why none is recommended.
std::string RecommendationText(const forms::YieldStudy& study, std::string_view separator);

// The parts to buy for the recommended plan at its count of sections: "Купить
// для 5 секций: C: 31."; "" when it sorts nothing.
std::string RecommendedBuyText(const forms::YieldStudy& study);

} // namespace analysis_window
