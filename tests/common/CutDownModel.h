// SPDX-License-Identifier: GPL-3.0-or-later
// An exact model of a figure cut down to its decimals, for a figure that is
// never to read better than computed: the double's full decimal expansion
// (every double has a finite one) cut as text, one step added to the size of
// a negative value that has any digit beyond the cut.
#pragma once

#include <array>
#include <charconv>
#include <string>
#include <string_view>

namespace testing_support {

inline std::string CutDownModel(double value, int decimals, std::string_view separator)
{
    // 1100 decimals hold the expansion of any double, the smallest subnormal too.
    std::array<char, 1500> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                       std::chars_format::fixed, 1100);
    std::string exact(buffer.data(), written.ptr);
    const bool negative = exact.front() == '-';
    if (negative)
        exact.erase(0, 1);
    const std::size_t point = exact.find('.');
    std::string whole = exact.substr(0, point);
    std::string kept = exact.substr(point + 1, static_cast<std::size_t>(decimals));
    const bool beyond =
        exact.find_first_not_of('0', point + 1 + static_cast<std::size_t>(decimals)) !=
        std::string::npos;
    std::string digits = whole + kept;
    if (negative && beyond) {
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        if (i == 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[i - 1];
    }
    const std::size_t wholeDigits = digits.size() - static_cast<std::size_t>(decimals);
    std::string text = digits.substr(0, wholeDigits);
    if (decimals > 0)
        text += std::string(separator) + digits.substr(wholeDigits);
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    return negative && !zero ? "-" + text : text;
}

} // namespace testing_support
