// SPDX-License-Identifier: GPL-3.0-or-later
#include "StandardSeries.h"

#include "Maths.h"

#include <algorithm>
#include <cmath>

namespace analysis {

namespace {

// IEC 60063. E3 to E24 keep two significant figures; E24 departs from the
// rounded powers 10^(i/24) at 2.7, 3.0, 3.3, 3.6, 3.9, 4.3, 4.7 and 8.2, and
// the coarser series are every second, fourth and eighth E24 value.
constexpr int kE3[] = {10, 22, 47};
constexpr int kE6[] = {10, 15, 22, 33, 47, 68};
constexpr int kE12[] = {10, 12, 15, 18, 22, 27, 33, 39, 47, 56, 68, 82};
constexpr int kE24[] = {10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30,
                        33, 36, 39, 43, 47, 51, 56, 62, 68, 75, 82, 91};

// E48 to E192 keep three significant figures, 10^(i/n) rounded, except 9.20 of
// E192 (the rounded power would be 9.19).
constexpr int kE48[] = {100, 105, 110, 115, 121, 127, 133, 140, 147, 154, 162, 169,
                        178, 187, 196, 205, 215, 226, 237, 249, 261, 274, 287, 301,
                        316, 332, 348, 365, 383, 402, 422, 442, 464, 487, 511, 536,
                        562, 590, 619, 649, 681, 715, 750, 787, 825, 866, 909, 953};
constexpr int kE96[] = {100, 102, 105, 107, 110, 113, 115, 118, 121, 124, 127, 130, 133, 137,
                        140, 143, 147, 150, 154, 158, 162, 165, 169, 174, 178, 182, 187, 191,
                        196, 200, 205, 210, 215, 221, 226, 232, 237, 243, 249, 255, 261, 267,
                        274, 280, 287, 294, 301, 309, 316, 324, 332, 340, 348, 357, 365, 374,
                        383, 392, 402, 412, 422, 432, 442, 453, 464, 475, 487, 499, 511, 523,
                        536, 549, 562, 576, 590, 604, 619, 634, 649, 665, 681, 698, 715, 732,
                        750, 768, 787, 806, 825, 845, 866, 887, 909, 931, 953, 976};
// Like the other tables, this must stay in ascending order, because SeriesValues emits values in
// table order without sorting.
constexpr int kE192[] = {
    100, 101, 102, 104, 105, 106, 107, 109, 110, 111, 113, 114, 115, 117, 118, 120, 121, 123,
    124, 126, 127, 129, 130, 132, 133, 135, 137, 138, 140, 142, 143, 145, 147, 149, 150, 152,
    154, 156, 158, 160, 162, 164, 165, 167, 169, 172, 174, 176, 178, 180, 182, 184, 187, 189,
    191, 193, 196, 198, 200, 203, 205, 208, 210, 213, 215, 218, 221, 223, 226, 229, 232, 234,
    237, 240, 243, 246, 249, 252, 255, 258, 261, 264, 267, 271, 274, 277, 280, 284, 287, 291,
    294, 298, 301, 305, 309, 312, 316, 320, 324, 328, 332, 336, 340, 344, 348, 352, 357, 361,
    365, 370, 374, 379, 383, 388, 392, 397, 402, 407, 412, 417, 422, 427, 432, 437, 442, 448,
    453, 459, 464, 470, 475, 481, 487, 493, 499, 505, 511, 517, 523, 530, 536, 542, 549, 556,
    562, 569, 576, 583, 590, 597, 604, 612, 619, 626, 634, 642, 649, 657, 665, 673, 681, 690,
    698, 706, 715, 723, 732, 741, 750, 759, 768, 777, 787, 796, 806, 816, 825, 835, 845, 856,
    866, 876, 887, 898, 909, 920, 931, 942, 953, 965, 976, 988};

// 10^n is an exact double up to n = 22, so a value m * 10^p (or m / 10^-p) is
// one correctly rounded operation on exact operands.
constexpr int kMaxExactPowerOfTen = 22;

// Multiplies up from 1, each partial product being exact. Callers must keep n within the cap,
// since a larger n still returns 10^22; zero or a negative n returns 1.
double PowerOfTen(int n)
{
    double power = 1.0;
    for (int i = 0; i < n && i < kMaxExactPowerOfTen; ++i)
        power *= 10.0;
    return power;
}

// Divides for negative exponents because 0.1 and its powers are not exact doubles. Scaled(47, -1)
// is 47 / 10, which rounds once and so equals the literal 4.7.
double Scaled(int mantissa, int exponent)
{
    const double m = static_cast<double>(mantissa);
    return exponent >= 0 ? m * PowerOfTen(exponent) : m / PowerOfTen(-exponent);
}

} // namespace

std::string_view SeriesName(Series series)
{
    switch (series) {
    case Series::E3:
        return "E3";
    case Series::E6:
        return "E6";
    case Series::E12:
        return "E12";
    case Series::E24:
        return "E24";
    case Series::E48:
        return "E48";
    case Series::E96:
        return "E96";
    case Series::E192:
        return "E192";
    }
    return "";
}

// Accepts either case of the leading letter and compares the rest exactly, so "e96" is found while
// "E096" and a lone "E" are not. The empty check has to come first, as front() needs a character.
std::optional<Series> SeriesFromName(std::string_view name)
{
    if (name.empty() || (name.front() != 'e' && name.front() != 'E'))
        return std::nullopt;
    for (Series series : kAllSeries) {
        if (SeriesName(series).substr(1) == name.substr(1))
            return series;
    }
    return std::nullopt;
}

// The spans view constant arrays with static lifetime, so callers may keep them. A value outside
// the enumeration gives an empty span.
std::span<const int> SeriesMantissas(Series series)
{
    switch (series) {
    case Series::E3:
        return kE3;
    case Series::E6:
        return kE6;
    case Series::E12:
        return kE12;
    case Series::E24:
        return kE24;
    case Series::E48:
        return kE48;
    case Series::E96:
        return kE96;
    case Series::E192:
        return kE192;
    }
    return {};
}

// Must match the width of the mantissas in the tables, since SeriesValues uses it to turn a decade
// into an exponent.
int SeriesDigits(Series series)
{
    switch (series) {
    case Series::E3:
    case Series::E6:
    case Series::E12:
    case Series::E24:
        return 2;
    case Series::E48:
    case Series::E96:
    case Series::E192:
        return 3;
    }
    return 0;
}

std::vector<double> SeriesValues(Series series, double minValue, double maxValue)
{
    const double low = std::max(minValue, kSeriesLowestValue);
    const double high = std::min(maxValue, kSeriesHighestValue);
    std::vector<double> values;
    // Written as a negation so that a NaN limit, like a reversed range, yields an empty list.
    if (!(low <= high))
        return values;
    // A mantissa of d figures times 10^p lies in [10^(p+d-1), 10^(p+d)): one
    // decade more on either side of the estimate absorbs log10's rounding.
    const int digits = SeriesDigits(series);
    // With both limits at 47 and two figures, the exponents run from -1 to 1: exponent 0 supplies
    // 47, while the decades 1.0 to 9.1 and 100 to 910 are the spare ones that the range check
    // below discards.
    const int firstExponent = static_cast<int>(std::floor(maths::Log10(low))) - digits;
    const int lastExponent = static_cast<int>(std::floor(maths::Log10(high))) - digits + 2;
    // Going through exponents outside and mantissas inside keeps the result ascending, because a
    // decade's largest value, such as 91, lies below the next decade's first, 100. NeighboursOf
    // depends on that order.
    for (int exponent = firstExponent; exponent <= lastExponent; ++exponent) {
        for (int mantissa : SeriesMantissas(series)) {
            const double value = Scaled(mantissa, exponent);
            if (value >= low && value <= high)
                values.push_back(value);
        }
    }
    return values;
}

// Finds the two entries around value by binary search. The list must be ascending and must not be
// empty, as back() is used without a check. An exact match, or a value beyond either end, returns
// one entry in both fields, so callers need no special case.
Neighbours NeighboursOf(std::span<const double> sortedValues, double value)
{
    const auto above = std::lower_bound(sortedValues.begin(), sortedValues.end(), value);
    if (above == sortedValues.end())
        return {sortedValues.back(), sortedValues.back()};
    // The end test above must come first, since this line reads *above; the begin test here in
    // turn protects the step back to above - 1.
    if (*above == value || above == sortedValues.begin())
        return {*above, *above};
    return {*(above - 1), *above};
}

double NearestOnLogScale(std::span<const double> sortedValues, double value)
{
    const Neighbours n = NeighboursOf(sortedValues, value);
    // value / below <= above / value, with both sides multiplied out.
    return value * value <= n.below * n.above ? n.below : n.above;
}

} // namespace analysis
