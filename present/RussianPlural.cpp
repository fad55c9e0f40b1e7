// SPDX-License-Identifier: GPL-3.0-or-later
#include "RussianPlural.h"

#include "Catalogue.h"

namespace display {

std::string_view RussianForm(long long count, const CountedNoun& noun)
{
    // The rule is stated for counts from 0 up: a count's magnitude decides.
    const unsigned long long magnitude = count < 0 ? 0ULL - static_cast<unsigned long long>(count)
                                                   : static_cast<unsigned long long>(count);
    return catalogue::Shipped(catalogue::Language::Russian)
        .Plural(noun.grammaticalCase, noun.one, noun.many, magnitude);
}

std::string RussianCount(long long count, const CountedNoun& noun)
{
    std::string text = std::to_string(count);
    text += ' ';
    text += RussianForm(count, noun);
    return text;
}

} // namespace display
