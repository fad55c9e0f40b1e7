// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultTexts.h"

#include "NumberText.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <string>

namespace {

// Writes numbers cut to fixed decimals and lays them out as columns of text. FormatResults calls
// FormatFixed for each figure; that splits the value into whole part and fraction and has
// AppendUnsigned write each without a sign. TextLines takes such a column apart again. The scale
// is indexed by the count of decimals.
constexpr double kDecimalScale[] = {1.0, 10.0, 100.0, 1000.0};

// The padding goes in front, which keeps a fraction's digits in their places: 0.05 to three
// decimals arrives as 50 and is written "050".
void AppendUnsigned(std::string& text, double wholeNumber, int minDigits)
{
    // Up to 309 digits for the largest double, plus room for padding.
    char buffer[400];
    const auto result =
        numbers::Write(buffer, buffer + sizeof buffer, wholeNumber, std::chars_format::fixed, 0);
    const auto nDigits = static_cast<int>(result.ptr - buffer);
    if (nDigits < minDigits)
        text.append(static_cast<std::size_t>(minDigits - nDigits), '0');
    text.append(buffer, result.ptr);
}

} // namespace

std::string FormatFixed(double x, int nDecimals, std::string_view separator)
{
    assert(nDecimals >= 1 && nDecimals <= 3);
    if (std::isnan(x))
        return "NaN";
    if (std::isinf(x))
        return x > 0 ? "∞" : "-∞";

    double whole = 0.0;
    const double fraction = std::modf(x, &whole);
    // The product is rounded to double before the cut: 0.7 * 10 is exactly 7.
    const double digits = std::trunc(fraction * kDecimalScale[nDecimals]);

    std::string text;
    // The sign comes from x, because the whole part of -0.5 is zero and would lose it. A negative
    // value cut to zero keeps its minus: -0.04 with one decimal gives "-0" and "0" around the
    // separator.
    if (x < 0.0)
        text += '-';
    AppendUnsigned(text, std::fabs(whole), 1);
    text += separator;
    AppendUnsigned(text, std::fabs(digits), nDecimals);
    return text;
}

ResultTexts FormatResults(int nSections, const double* pFreqs, const double* pResistances,
                          double suppression, std::string_view separator)
{
    ResultTexts texts;
    texts.suppression = FormatFixed(suppression, 1, separator);
    for (int j = 1; j <= nSections; ++j) {
        const auto i = static_cast<std::size_t>(j - 1);
        texts.labels.append("F").append(std::to_string(j)).append(" =\n");
        texts.freqs.append(FormatFixed(pFreqs[i], 1, separator)).append("\n");
        texts.resistances.append(FormatFixed(pResistances[i], 3, separator)).append("\n");
    }
    return texts;
}

std::vector<std::string> TextLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Only text closed by a "\n" becomes a line; anything after the last one is left out, and an
    // empty text gives no lines.
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}
