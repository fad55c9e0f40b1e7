// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers as the exports write them: exact for programs, in the letter-for-
// point code for people who buy parts.
#pragma once

#include <string>

namespace exports {

// The shortest text that reads back to the same double; "inf", "-inf" and
// "nan" for values that are not finite.
std::string ShortestNumber(double value);

// value rounded to significantDigits (1 to 17) in the shortest of fixed and
// scientific notation, trailing zeros dropped: for comments people read.
std::string RoundedNumber(double value, int significantDigits);

// ShortestNumber, or "null" for a value that is not finite: a JSON number.
std::string JsonNumber(double value);

// The nanofarads a capacitance in farads stands for: the value with the
// shortest text among those that give farad either way the program converts,
// as the double nearest to the decimal value times 1e-9 (a series value) or as
// nanofarads times 1e-9 in double (the design's and the load's capacitors).
// So 22 nF reads 22 whichever way it was made, where 2.2e-8 * 1e9 in double
// is 22.000000000000004. Values that are not finite are returned as they are.
double FaradToNanofarad(double farad);

// The nearest double to value * 10^exponent for a value that is the nearest
// double to a decimal: the decimal point of value's shortest text moves, and
// the text is read back. Values that are not finite are returned as they are.
double ScaledByPowerOfTen(double value, int exponent);

enum class PartKind { Resistor, Capacitor };

// At most this many significant digits in a part value: finer than any part's
// tolerance, and every standard series value is written in full.
inline constexpr int kPartValueDigits = 6;

// A part value in the letter-for-point code of IEC 60062: the multiplier's
// letter stands where the decimal point would be, so nothing is lost when a
// point smudges on a drawing. Resistors in ohms with R, k, M, G, T
// ("4R7", "470R", "21k5", "1M"); capacitors in farads with p, n, u, m
// ("4p7", "22n", "2u2"). Below the smallest multiplier a leading 0 stands
// before the letter ("0R47"); above the largest the letter follows the whole
// number ("1500T"). Rounded to kPartValueDigits significant digits, trailing
// zeros dropped. Zero, negative and non-finite values are written with
// ShortestNumber.
std::string PartValueText(double value, PartKind kind);

} // namespace exports
