// SPDX-License-Identifier: GPL-3.0-or-later
// The preferred-number series of resistors and capacitors (IEC 60063) as data,
// the values of a series over a range, and a value's neighbours in a series.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace analysis {

enum class Series { E3, E6, E12, E24, E48, E96, E192 };

// Every series, coarsest first.
inline constexpr Series kAllSeries[] = {Series::E3,  Series::E6,  Series::E12, Series::E24,
                                        Series::E48, Series::E96, Series::E192};

// The range a builder can buy, in ohm and farad.
inline constexpr double kResistorMinOhm = 1.0;
inline constexpr double kResistorMaxOhm = 10e6;
inline constexpr double kCapacitorMinFarad = 1e-12;
inline constexpr double kCapacitorMaxFarad = 10e-6;

// "E24" for Series::E24, and back; the letter may be lower case. nullopt for
// any other text.
std::string_view SeriesName(Series series);
std::optional<Series> SeriesFromName(std::string_view name);

// The values of one decade as integers of SeriesDigits(series) significant
// figures, ascending: 10, 22, 47 for E3; 100, 105, ... 953 for E48.
std::span<const int> SeriesMantissas(Series series);
int SeriesDigits(Series series);

// Every value of the series within [minValue, maxValue], ascending. Each value
// is the double nearest to its decimal value (1.5e-9, not 15 * 1e-10), so
// bounds written as decimal literals include the decimal values they name.
// Values below kSeriesLowestValue or above kSeriesHighestValue are never
// listed; an empty or inverted range gives an empty list.
std::vector<double> SeriesValues(Series series, double minValue, double maxValue);
inline constexpr double kSeriesLowestValue = 1e-15;
inline constexpr double kSeriesHighestValue = 1e15;

// The largest listed value <= value and the smallest >= value (equal when value
// is listed). Outside the list both are its nearest end. sortedValues must be
// ascending and not empty.
struct Neighbours
{
    double below;
    double above;
};
Neighbours NeighboursOf(std::span<const double> sortedValues, double value);

// The listed value nearest to value on a logarithmic scale, i.e. with the
// smallest |ln(listed / value)|; a tie goes to the lower value.
double NearestOnLogScale(std::span<const double> sortedValues, double value);

} // namespace analysis
