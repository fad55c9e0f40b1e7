// SPDX-License-Identifier: GPL-3.0-or-later
#include "RussianPlural.h"

namespace display {

std::string_view RussianForm(long long count, const RussianNoun& noun)
{
    const long long n = count < 0 ? -(count % 100) : count % 100;
    if (n >= 11 && n <= 14)
        return noun.many;
    switch (n % 10) {
    case 1:
        return noun.one;
    case 2:
    case 3:
    case 4:
        return noun.few;
    default:
        return noun.many;
    }
}

std::string RussianCount(long long count, const RussianNoun& noun)
{
    std::string text = std::to_string(count);
    text += ' ';
    text += RussianForm(count, noun);
    return text;
}

} // namespace display
