// SPDX-License-Identifier: GPL-3.0-or-later
// The preferred-number tables against the rule they follow (10^(i/n) rounded to
// two or three figures) and the exceptions IEC 60063 lists where they do not;
// the values over a range against their decimal text parsed by from_chars.
#include "StandardSeries.h"

#include "NumericCompare.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace {

using analysis::Series;
using testing_support::BitEqual;

struct SeriesRow
{
    Series series;
    std::size_t count; // values per decade: the n of En
    int digits;        // significant figures the standard gives
};

// IEC 60063: En has n values per decade, two figures up to E24, three from E48.
constexpr SeriesRow kSeriesRows[] = {
    {Series::E3, 3, 2},   {Series::E6, 6, 2},   {Series::E12, 12, 2},   {Series::E24, 24, 2},
    {Series::E48, 48, 3}, {Series::E96, 96, 3}, {Series::E192, 192, 3},
};

// The values IEC 60063 lists that are not 10^(i/n) rounded: E24's
// 2.7 3.0 3.3 3.6 3.9 4.3 4.7 8.2 (and so E3..E12's 3.3 4.7 2.7 3.9 8.2), and
// E192's 9.20.
struct Exception
{
    Series series;
    int mantissa;
};
constexpr Exception kListedExceptions[] = {
    {Series::E3, 47},  {Series::E6, 33},    {Series::E6, 47},  {Series::E12, 27}, {Series::E12, 33},
    {Series::E12, 39}, {Series::E12, 47},   {Series::E12, 82}, {Series::E24, 27}, {Series::E24, 30},
    {Series::E24, 33}, {Series::E24, 36},   {Series::E24, 39}, {Series::E24, 43}, {Series::E24, 47},
    {Series::E24, 82}, {Series::E192, 920},
};

bool IsListedException(Series series, int mantissa)
{
    return std::any_of(
        std::begin(kListedExceptions), std::end(kListedExceptions),
        [&](const Exception& e) { return e.series == series && e.mantissa == mantissa; });
}

// 10^(i/n) to `digits` significant figures, as an integer (10..99 or 100..999).
int RoundedPower(std::size_t i, std::size_t n, int digits)
{
    const long double scaled =
        std::pow(10.0L, static_cast<long double>(i) / static_cast<long double>(n) + digits - 1);
    return static_cast<int>(std::lround(scaled));
}

TEST(StandardSeries, TablesFollowTheRoundingRuleExceptWhereListed)
{
    for (const SeriesRow& row : kSeriesRows) {
        const auto mantissas = analysis::SeriesMantissas(row.series);
        SCOPED_TRACE(std::string(analysis::SeriesName(row.series)));
        ASSERT_EQ(row.count, mantissas.size());
        EXPECT_EQ(row.digits, analysis::SeriesDigits(row.series));
        for (std::size_t i = 0; i < mantissas.size(); ++i) {
            const int rule = RoundedPower(i, row.count, row.digits);
            if (IsListedException(row.series, mantissas[i]))
                EXPECT_NE(rule, mantissas[i]) << "listed exception follows the rule at i = " << i;
            else
                EXPECT_EQ(rule, mantissas[i]) << "i = " << i;
        }
    }
}

TEST(StandardSeries, EveryListedExceptionIsInItsTable)
{
    for (const Exception& e : kListedExceptions) {
        const auto table = analysis::SeriesMantissas(e.series);
        EXPECT_NE(std::find(table.begin(), table.end(), e.mantissa), table.end())
            << analysis::SeriesName(e.series) << " " << e.mantissa;
    }
}

// IEC 60063 builds each two-figure series from every second value of the next,
// and so the three-figure ones.
TEST(StandardSeries, CoarserSeriesAreEverySecondValueOfTheFiner)
{
    const std::pair<Series, Series> nested[] = {{Series::E3, Series::E6},
                                                {Series::E6, Series::E12},
                                                {Series::E12, Series::E24},
                                                {Series::E48, Series::E96},
                                                {Series::E96, Series::E192}};
    for (const auto& [coarse, fine] : nested) {
        const auto c = analysis::SeriesMantissas(coarse);
        const auto f = analysis::SeriesMantissas(fine);
        ASSERT_EQ(2 * c.size(), f.size());
        for (std::size_t i = 0; i < c.size(); ++i)
            EXPECT_EQ(c[i], f[2 * i]) << analysis::SeriesName(coarse) << " i = " << i;
    }
}

TEST(StandardSeries, NamesRoundTripAndRefuseOtherText)
{
    for (const SeriesRow& row : kSeriesRows) {
        const std::string_view name = analysis::SeriesName(row.series);
        EXPECT_EQ(name.substr(0, 1), "E");
        EXPECT_EQ(name.substr(1), std::to_string(row.count));
        EXPECT_EQ(analysis::SeriesFromName(name), row.series);
        std::string lower(name);
        lower[0] = 'e';
        EXPECT_EQ(analysis::SeriesFromName(lower), row.series);
    }
    for (const char* text : {"", "E", "E5", "E240", "24", "X24", "E24 ", " E24", "E024"})
        EXPECT_FALSE(analysis::SeriesFromName(text).has_value()) << '"' << text << '"';
}

// The decimal text "<mantissa>e<exponent>" parsed by from_chars is the double
// nearest to the decimal value, which every listed value must be.
double ParseDecimal(int mantissa, int exponent)
{
    const std::string text = std::to_string(mantissa) + "e" + std::to_string(exponent);
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Whether value is m * 10^e for a mantissa m of the series' table, bit for bit
// as from_chars reads "<m>e<e>"; e is tried around the estimate from log10.
bool IsDecimalSeriesValue(Series series, double value)
{
    const auto table = analysis::SeriesMantissas(series);
    const int estimate =
        static_cast<int>(std::floor(std::log10(value))) - analysis::SeriesDigits(series) + 1;
    for (int exponent = estimate - 1; exponent <= estimate + 1; ++exponent) {
        const long mantissa = std::lround(value / std::pow(10.0, exponent));
        if (std::find(table.begin(), table.end(), mantissa) != table.end() &&
            ParseDecimal(static_cast<int>(mantissa), exponent) == value)
            return true;
    }
    return false;
}

struct RangeRow
{
    Series series;
    double low;
    double high;
    std::size_t count;
    const char* note;
};

// Counts: n values in each of the 7 decades 1 .. 10^7 (or 1 pF .. 10 uF), plus
// the closing 10 of the upper end.
const RangeRow kRangeRows[] = {
    {Series::E24, analysis::kResistorMinOhm, analysis::kResistorMaxOhm, 7 * 24 + 1, "resistors"},
    {Series::E192, analysis::kResistorMinOhm, analysis::kResistorMaxOhm, 7 * 192 + 1, "resistors"},
    {Series::E12, analysis::kCapacitorMinFarad, analysis::kCapacitorMaxFarad, 7 * 12 + 1,
     "capacitors"},
    {Series::E96, analysis::kCapacitorMinFarad, analysis::kCapacitorMaxFarad, 7 * 96 + 1,
     "capacitors"},
    {Series::E6, 2.0, 2.0, 0, "a point between two values"},
    {Series::E6, 2.2, 2.2, 1, "a point on a value"},
    {Series::E6, 5.0, 3.0, 0, "an inverted range"},
};

TEST(StandardSeries, ValuesOverARangeAreTheDecimalValuesInIt)
{
    for (const RangeRow& row : kRangeRows) {
        SCOPED_TRACE(std::string(analysis::SeriesName(row.series)) + " " + row.note);
        const std::vector<double> values = analysis::SeriesValues(row.series, row.low, row.high);
        ASSERT_EQ(row.count, values.size());
        EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
        EXPECT_TRUE(std::adjacent_find(values.begin(), values.end()) == values.end());
        // Every value is a listed mantissa times a power of ten, and the very
        // double its decimal text parses to.
        for (double value : values)
            EXPECT_TRUE(IsDecimalSeriesValue(row.series, value)) << value;
    }
}

TEST(StandardSeries, RangeEndsAreBuyableValues)
{
    const auto resistors =
        analysis::SeriesValues(Series::E3, analysis::kResistorMinOhm, analysis::kResistorMaxOhm);
    EXPECT_TRUE(BitEqual(1.0, resistors.front()));
    EXPECT_TRUE(BitEqual(ParseDecimal(10, 6), resistors.back()));
    const auto capacitors = analysis::SeriesValues(Series::E3, analysis::kCapacitorMinFarad,
                                                   analysis::kCapacitorMaxFarad);
    EXPECT_TRUE(BitEqual(ParseDecimal(1, -12), capacitors.front()));
    EXPECT_TRUE(BitEqual(ParseDecimal(10, -6), capacitors.back()));
}

struct NeighbourRow
{
    double value;
    double below;
    double above;
    double nearest;
    const char* why;
};

// Over E12 values 1 .. 100: neighbours by inspection of the table; nearest by
// comparing value / below with above / value by hand.
const NeighbourRow kNeighbourRows[] = {
    {2.2, 2.2, 2.2, 2.2, "on a value: both neighbours are the value"},
    {2.3, 2.2, 2.7, 2.2, "2.3/2.2 = 1.045 < 2.7/2.3 = 1.174"},
    {2.6, 2.2, 2.7, 2.7, "2.6/2.2 = 1.18 > 2.7/2.6 = 1.04"},
    {0.5, 1.0, 1.0, 1.0, "below the list: its first value"},
    {500.0, 100.0, 100.0, 100.0, "above the list: its last value"},
    {9.0, 8.2, 10.0, 8.2, "9/8.2 = 1.0976 < 10/9 = 1.111"},
    {9.1, 8.2, 10.0, 10.0, "9.1/8.2 = 1.1098 > 10/9.1 = 1.0989"},
};

TEST(StandardSeries, NeighboursAndNearestOnALogScale)
{
    const auto values = analysis::SeriesValues(Series::E12, 1.0, 100.0);
    for (const NeighbourRow& row : kNeighbourRows) {
        SCOPED_TRACE(row.why);
        const analysis::Neighbours n = analysis::NeighboursOf(values, row.value);
        EXPECT_TRUE(BitEqual(row.below, n.below));
        EXPECT_TRUE(BitEqual(row.above, n.above));
        EXPECT_TRUE(BitEqual(row.nearest, analysis::NearestOnLogScale(values, row.value)));
    }
}

// 2 is the exact geometric middle of 1 and 4 (2 * 2 = 1 * 4): the lower wins.
TEST(StandardSeries, NearestTieGoesToTheLowerValue)
{
    const double values[] = {1.0, 4.0};
    EXPECT_TRUE(BitEqual(1.0, analysis::NearestOnLogScale(values, 2.0)));
}

} // namespace
