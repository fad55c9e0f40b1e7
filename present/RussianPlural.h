// SPDX-License-Identifier: GPL-3.0-or-later
// A count with its noun in the Russian form the number asks for: "1
// испытание", "2 испытания", "5 испытаний", "11 испытаний", "21 испытание".
#pragma once

#include <string>
#include <string_view>

namespace display {

// The three forms of a noun after a number: after 1 (21, 101, ...), after 2
// to 4 (22, 103, ...), and after the rest (0, 5 to 20, 11 to 14 in any
// hundred, 25, ...).
struct RussianNoun
{
    std::string_view one;
    std::string_view few;
    std::string_view many;
};

// The form of noun that follows count.
std::string_view RussianForm(long long count, const RussianNoun& noun);

// "count noun", the noun in its form: "21 испытание".
std::string RussianCount(long long count, const RussianNoun& noun);

// The Monte-Carlo trials' noun in the nominative ("5 испытаний").
inline constexpr RussianNoun kTrialsNominative{"испытание", "испытания", "испытаний"};
// The same in the genitive, after "из" or "после" ("после 1 испытания",
// "после 5 испытаний").
inline constexpr RussianNoun kTrialsGenitive{"испытания", "испытаний", "испытаний"};
// The same in the prepositional, after "в" ("в 1 испытании", "в 5 испытаниях").
inline constexpr RussianNoun kTrialsPrepositional{"испытании", "испытаниях", "испытаниях"};

} // namespace display
