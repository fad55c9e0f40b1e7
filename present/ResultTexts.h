// SPDX-License-Identifier: GPL-3.0-or-later
// The texts one calculation shows: the suppression field and the three
// columns (labels, frequencies, resistances). Numbers are cut, never rounded,
// to a fixed count of decimals and written with the user's decimal separator.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// x with nDecimals (1 to 3) decimals cut toward zero: the fraction is multiplied
// by 10^nDecimals in double and then truncated, so 3.05 with three decimals is
// "3,049". The integer part is printed whole, a negative value carries one
// leading "-", and values that are not finite show as "∞", "-∞" and "NaN".
std::string FormatFixed(double x, int nDecimals, std::string_view separator);

struct ResultTexts
{
    std::string suppression; // one decimal, no line end
    std::string labels;      // "F1 =\nF2 =\n..."
    std::string freqs;       // one decimal per line
    std::string resistances; // three decimals per line
};

// Every column line, the last included, ends with a bare "\n". With
// nSections < 1 the three columns are empty and the arrays are not read.
ResultTexts FormatResults(int nSections, const double* pFreqs, const double* pResistances,
                          double suppression, std::string_view separator);

// The lines of a text whose every line ends with "\n" (a column above, a
// CSV file), each without it.
std::vector<std::string> TextLines(const std::string& text);
