// SPDX-License-Identifier: GPL-3.0-or-later
// A count with its noun in the Russian form the number asks for: "1
// испытание", "2 испытания", "5 испытаний", "11 испытаний", "21 испытание".
// The forms and the rule that picks one come from the Russian catalogue.
#pragma once

#include <string>
#include <string_view>

namespace display {

// A noun after a count as the catalogue holds it: its case (the entry's
// context) and its English singular and plural (the entry's ids).
struct CountedNoun
{
    std::string_view grammaticalCase;
    std::string_view one;
    std::string_view many;
};

// Marks a noun for the catalogue's template (xgettext's keyword
// "Noun:1c,2,3").
constexpr CountedNoun Noun(std::string_view grammaticalCase, std::string_view one,
                           std::string_view many)
{
    return {grammaticalCase, one, many};
}

// The Russian form of noun that follows count.
std::string_view RussianForm(long long count, const CountedNoun& noun);

// "count noun", the noun in its form: "21 испытание".
std::string RussianCount(long long count, const CountedNoun& noun);

// The Monte-Carlo trials' noun in the nominative ("5 испытаний").
inline constexpr CountedNoun kTrialsNominative = Noun("nominative", "trial", "trials");
// The same in the genitive, after "из" or "после" ("после 1 испытания",
// "после 5 испытаний").
inline constexpr CountedNoun kTrialsGenitive = Noun("genitive", "trial", "trials");
// The same in the prepositional, after "в" ("в 1 испытании", "в 5 испытаниях").
inline constexpr CountedNoun kTrialsPrepositional = Noun("prepositional", "trial", "trials");

} // namespace display
