// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of one calculation: cut decimals, separators, signs, values that
// are not finite, and the whole window text for the default design.
#include "ResultTexts.h"
#include "QuadratureNetwork.h"

#include <boost/math/special_functions/ellint_1.hpp>
#include <boost/math/special_functions/jacobi_elliptic.hpp>
#include <boost/multiprecision/cpp_bin_float.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// Checks the texts made from computed values: FormatFixed row by row from a table, and
// FormatResults for whole columns. The last test runs CQuadratureNetwork::Calculate for the
// default design, formats its output and compares it with a reference computed here at 50 digits.
// The reference goes through its own CutText, so neither the arithmetic nor the cutting is shared
// with the code under test.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct FormatCase
{
    double x;
    int nDecimals;
    const char* separator;
    const char* expected;
    const char* why;
};

const FormatCase kFormatCases[] = {
    {299.99, 1, ",", "299,9", "cut, not rounded"},
    {0.0999, 3, ",", "0,099", "cut, not rounded"},
    {3.5, 3, ",", "3,500", "trailing zeros kept"},
    {22.0, 1, ",", "22,0", "a whole number keeps its decimal"},
    {2.0625, 3, ",", "2,062", "zero-padded and cut"},
    {0.0625, 3, ",", "0,062", "zero-padded to three places"},
    {3.05, 3, ",", "3,049", "0.05 is below its decimal in binary, times 1000 in double"},
    {0.7, 1, ",", "0,7", "0.7 * 10 rounds to exactly 7 before the cut"},
    {299.99, 1, ".", "299.9", "the separator is used unchanged"},
    {1.5, 1, "\u066B", "1\u066B5", "a separator of more than one byte"},
    {0.0, 1, ",", "0,0", "zero"},
    {-0.0, 1, ",", "0,0", "negative zero is not below zero"},
    {-0.25, 1, ",", "-0,2", "one minus sign in front of unsigned digits"},
    {-0.04, 1, ",", "-0,0", "a value below zero keeps its sign when its digits are zero"},
    {-3.5, 3, ",", "-3,500", "negative with three decimals"},
    {3000000000.25, 1, ",", "3000000000,2", "integer part above 2^31 printed whole"},
    {1e20, 1, ",", "100000000000000000000,0", "integer part above 2^64 printed whole"},
    {kInf, 1, ",", "∞", "positive infinity"},
    {-kInf, 3, ",", "-∞", "negative infinity"},
    {kNaN, 1, ",", "NaN", "not a number"},
};

TEST(FormatFixed, Table)
{
    for (const FormatCase& row : kFormatCases)
        EXPECT_EQ(row.expected, FormatFixed(row.x, row.nDecimals, row.separator))
            << "x = " << row.x << " (" << row.why << ")";
}

TEST(FormatResults, ColumnsHaveOneLinePerSectionEachEndingInLineFeed)
{
    // These values are exact in binary, so the missing digits come from the cut alone: 3.75 shows
    // as 3,7 and 2.0625 as 2,062.
    const double freqs[] = {1.25, 2.5, 3.75, 5.0, 6.25};
    const double resistances[] = {5.5, 4.25, 3.125, 2.0625, 1.0};
    const ResultTexts texts = FormatResults(5, freqs, resistances, 22.0, ",");
    EXPECT_EQ("22,0", texts.suppression);
    EXPECT_EQ("F1 =\nF2 =\nF3 =\nF4 =\nF5 =\n", texts.labels);
    EXPECT_EQ("1,2\n2,5\n3,7\n5,0\n6,2\n", texts.freqs);
    EXPECT_EQ("5,500\n4,250\n3,125\n2,062\n1,000\n", texts.resistances);
}

TEST(FormatResults, NoSectionsGiveEmptyColumns)
{
    // With a count of 0 the null arrays must not be read.
    const ResultTexts texts = FormatResults(0, nullptr, nullptr, 0.0, ",");
    EXPECT_EQ("0,0", texts.suppression);
    EXPECT_EQ("", texts.labels);
    EXPECT_EQ("", texts.freqs);
    EXPECT_EQ("", texts.resistances);
}

TEST(FormatResults, ValuesOutsideTheDoubleRangeShowAsSymbols)
{
    const double freqs[] = {kNaN};
    const double resistances[] = {kNaN};
    // An infinite suppression and NaN entries must not disturb the layout: column lines still end
    // in a line feed and the single figure does not.
    const ResultTexts texts = FormatResults(1, freqs, resistances, kInf, ",");
    EXPECT_EQ("∞", texts.suppression);
    EXPECT_EQ("NaN\n", texts.freqs);
    EXPECT_EQ("NaN\n", texts.resistances);
}

// The default design (300 Hz to 3000 Hz, 4 sections, 22 nF) worked out with
// Boost.Math at 50 digits and cut to the shown decimals.
using Big = boost::multiprecision::cpp_bin_float_50;

// Cuts by flooring, so x must not be negative, its whole part must fit in a long long, and
// nDecimals must be at least 1. For 2.0625 and 3 decimals: whole is 2, digits is floor(62.5) = 62,
// padded to 062, giving "2,062".
std::string CutText(const Big& x, int nDecimals)
{
    const Big whole = floor(x);
    const Big digits = floor((x - whole) * pow(Big(10), nDecimals));
    std::string fraction = std::to_string(digits.convert_to<long long>());
    // The fraction is below 1, so digits has at most nDecimals places and this unsigned
    // subtraction does not wrap.
    fraction.insert(0, static_cast<std::size_t>(nDecimals) - fraction.size(), '0');
    return std::to_string(whole.convert_to<long long>()) + "," + fraction;
}

TEST(FormatResults, DefaultDesignTextsMatchIndependentReference)
{
    const int n = 4;
    // 1e-9 is read from text to get it at 50 digits; a double literal would bring in its binary
    // error.
    const Big low = 300, high = 3000, capacitance = Big(22) * Big("1e-9");
    // The ratio is formed in double and then widened, so the reference starts from the double
    // nearest to 0.1.
    const Big k = Big(1.0 / (3000.0 / 300.0));
    const Big kPrime = sqrt(1 - k * k);
    const Big quarterPeriod = boost::math::ellint_1(kPrime);
    const Big pi = boost::math::constants::pi<Big>();
    Big sumProduct = 1, differenceProduct = 1;
    std::string expectedFreqs, expectedResistances;
    for (int j = 1; j <= n; ++j) {
        // Odd multiples of an eighth of the quarter period for n = 4: 1/8, 3/8, 5/8 and 7/8,
        // evenly spread and clear of both ends.
        const Big u = (2 * j - 1) * quarterPeriod / (2 * n);
        // dn falls from 1 at u = 0 to k at the quarter period, so f climbs from 300 towards 300 /
        // 0.1 = 3000. It stays inside the band, which keeps high - f positive for the logarithm
        // below.
        const Big f = low / boost::math::jacobi_dn(kPrime, u);
        sumProduct *= f + high;
        differenceProduct *= high - f;
        expectedFreqs += CutText(f, 1) + "\n";
        // The resistance is 1 / (2 pi f C) in ohms, divided by 1000 for kilohms: 1000 Hz with 22
        // nF would give 7,234.
        expectedResistances += CutText(1 / (2 * pi * f * capacitance) / 1000, 3) + "\n";
    }
    const Big suppression = 20 * log10(sumProduct / differenceProduct);

    CQuadratureNetwork network;
    double freqs[n];
    double resistances[n];
    const double dSuppression = network.Calculate(n, 300.0, 3000.0, 22.0, freqs, resistances);
    const ResultTexts texts = FormatResults(n, freqs, resistances, dSuppression, ",");

    // The reference is itself held to a literal, so an error common to both sides would still
    // show.
    EXPECT_EQ("40,4", CutText(suppression, 1));
    EXPECT_EQ("40,4", texts.suppression);
    EXPECT_EQ("F1 =\nF2 =\nF3 =\nF4 =\n", texts.labels);
    EXPECT_EQ(expectedFreqs, texts.freqs);
    EXPECT_EQ(expectedResistances, texts.resistances);
}

} // namespace
