// SPDX-License-Identifier: GPL-3.0-or-later
// The headings over the inputs and results, the same in the window and in the
// command-line program's table.
#pragma once

namespace headings {

inline constexpr char kCapacitance[] = "C (nF)";
inline constexpr char kSuppression[] = "Sup (dB)";
inline constexpr char kFrequency[] = "F (Hz)";
inline constexpr char kResistance[] = "R (kOhm)";

} // namespace headings
