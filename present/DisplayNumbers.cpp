// SPDX-License-Identifier: GPL-3.0-or-later
#include "DisplayNumbers.h"

#include "ResultTexts.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace display {

std::string SignificantText(double value, int digits, std::string_view separator)
{
    if (!std::isfinite(value))
        return FormatFixed(value, 1, separator);
    if (value == 0.0)
        value = 0.0; // -0 is written as 0: its sign says nothing to a reader
    // Rounding to the figures goes through the scientific text, which rounds
    // correctly; the value read back is then written in its shortest fixed form.
    std::array<char, 400> buffer{};
    char* const first = buffer.data();
    char* const last = first + buffer.size();
    auto written = std::to_chars(first, last, value, std::chars_format::scientific, digits - 1);
    double rounded = value;
    std::from_chars(first, written.ptr, rounded);
    written = std::to_chars(first, last, rounded, std::chars_format::fixed);
    std::string text(first, written.ptr);
    if (const auto point = text.find('.'); point != std::string::npos)
        text.replace(point, 1, separator);
    return text;
}

std::string PartText(double value, std::string_view separator)
{
    if (!std::isfinite(value))
        return std::string(kNoFigure);
    return SignificantText(value, kValueDigits, separator);
}

std::string CutText(double value, int decimals, std::string_view separator)
{
    if (!std::isfinite(value))
        return std::string(kNoFigure);
    // The calculator's cut knows 0 to 3 decimals.
    std::string text = FormatFixed(value, std::clamp(decimals, 0, kMostCutDecimals), separator);
    if (text.empty() || text.front() != '-')
        return text;
    std::string digits = text.substr(1);
    if (const auto point = digits.find(separator); point != std::string::npos)
        digits.erase(point, separator.size());
    if (!digits.empty() && digits.find_first_not_of('0') == std::string::npos)
        text.erase(0, 1);
    return text;
}

} // namespace display
