// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers as people read them, in the window and in quadrature-calc's table,
// with the user's decimal separator: a part's value (a standard value, or one
// typed) as exactly that value, to a few significant figures; a computed
// figure cut (not rounded) to a fixed count of decimals as the calculator
// window cuts it (FormatFixed). File text (round-trip digits, part codes) is
// FileNumbers.h's.
#pragma once

#include <string>
#include <string_view>

namespace display {

// Significant figures of a part value or a typed value shown back: enough for
// every standard series (three) and for what is typed, few enough to hide the
// rounding of a unit conversion (4.7e-9 F * 1e9 is 4.7000000000000002).
inline constexpr int kValueDigits = 6;

// value rounded to digits significant figures, written without exponent and
// without trailing zeros: 10200, 4,7, 0,022. Values that are not finite show
// as FormatFixed shows them.
std::string SignificantText(double value, int digits, std::string_view separator);

// A part's value as itself: 6,8 for 6.8 nF, 22 for 22 nF, 5620 for 5.62 kOhm
// (SignificantText to kValueDigits figures). Not finite: kNoFigure.
std::string PartText(double value, std::string_view separator);

// What a computed figure is, which says the way it is cut to its decimals.
enum class Figure {
    // A frequency, a resistance, an error, a noise figure: cut toward zero,
    // as the calculator window cuts (FormatFixed).
    Measure,
    // A gain, a rejection, a yield: more is better, so it is cut down, toward
    // the worse side, and never reads better than computed (-7.96 dB reads
    // -8,0; -7.58 dB reads -7,6). A figure of zero or more reads as a Measure.
    MoreIsBetter,
};

// A computed figure of that kind cut to decimals, without the sign of a
// figure cut to zero ("-0,000" would only say that it lies below the last
// decimal). Not finite: kNoFigure, never a made-up number.
// decimals beyond kMostCutDecimals are taken as kMostCutDecimals.
inline constexpr int kMostCutDecimals = 3;
std::string CutText(double value, int decimals, Figure figure, std::string_view separator);

// What stands for a figure that could not be computed.
inline constexpr std::string_view kNoFigure = "—";

} // namespace display
