// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers as the analysis window shows them, with the user's decimal
// separator: part values to a few significant figures, other figures cut to a
// fixed count of decimals as the calculator window cuts them (FormatFixed).
#pragma once

#include <string>
#include <string_view>

namespace analysis_window {

// Significant figures of a part value or a typed value shown back: enough for
// every standard series (three) and for what is typed, few enough to hide the
// rounding of a unit conversion (4.7e-9 F * 1e9 is 4.7000000000000002).
inline constexpr int kValueDigits = 6;

// value rounded to digits significant figures, written without exponent and
// without trailing zeros: 10200, 4,7, 0,022. Values that are not finite show
// as FormatFixed shows them.
std::string SignificantText(double value, int digits, std::string_view separator);

} // namespace analysis_window
