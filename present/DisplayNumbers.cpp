// SPDX-License-Identifier: GPL-3.0-or-later
#include "DisplayNumbers.h"

#include "NumberText.h"
#include "ResultTexts.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace display {
namespace {

// A negative value cut down to decimals exactly: the steps of the fraction
// are the floor of the exact product, not of the product rounded to double,
// which may round up onto a step (a figure a hair below -0.7 would read
// -0,7, better than it is).
std::string CutDown(double value, int decimals, std::string_view separator)
{
    constexpr double kScale[] = {1.0, 10.0, 100.0, 1000.0};
    const double scale = kScale[decimals];
    double whole = 0.0;
    const double fraction = std::modf(value, &whole);
    const double product = fraction * scale;
    double steps = std::floor(product);
    // A product rounded onto a whole step lies below it when the rounding
    // error (exact through the fused multiply-add) is negative. Elsewhere no
    // step lies between the product and its rounding: steps are doubles.
    if (steps == product && std::fma(fraction, scale, -product) < 0.0)
        steps -= 1.0;
    if (steps <= -scale) {
        whole -= 1.0;
        steps += scale;
    }
    // Both parts are negative or zero: the text is their sizes after a minus.
    std::array<char, 400> buffer{};
    char* const first = buffer.data();
    char* const last = first + buffer.size();
    std::string text = "-";
    text.append(first,
                numbers::Write(first, last, std::fabs(whole), std::chars_format::fixed, 0).ptr);
    if (decimals == 0)
        return text;
    char* const end =
        numbers::Write(first, last, std::fabs(steps), std::chars_format::fixed, 0).ptr;
    text += separator;
    text.append(static_cast<std::size_t>(decimals - (end - first)), '0');
    text.append(first, end);
    return text;
}

} // namespace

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
    auto written = numbers::Write(first, last, value, std::chars_format::scientific, digits - 1);
    double rounded = value;
    numbers::Read(first, written.ptr, rounded);
    written = numbers::Write(first, last, rounded, std::chars_format::fixed);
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

std::string CutText(double value, int decimals, Figure figure, std::string_view separator)
{
    if (!std::isfinite(value))
        return std::string(kNoFigure);
    // The calculator's cut knows 0 to 3 decimals.
    decimals = std::clamp(decimals, 0, kMostCutDecimals);
    if (figure == Figure::MoreIsBetter && value < 0.0)
        return CutDown(value, decimals, separator);
    std::string text = FormatFixed(value, decimals, separator);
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
