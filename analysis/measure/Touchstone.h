// SPDX-License-Identifier: GPL-3.0-or-later
// Two-port Touchstone (version 1, .s2p) files from a network analyser: the
// transmission S21 at each frequency. The format: "!" starts a comment that
// runs to the end of the line; the option line "# [unit] [parameter] [format]
// [R n]" (any order, any case; defaults GHZ S MA R 50) comes before the data,
// and option lines after the first are ignored; each data line holds the
// frequency and S11, S21, S12, S22 as pairs in RI (real, imaginary), MA
// (magnitude, angle in degrees) or DB (20 log10 magnitude, angle); the
// frequencies rise; a frequency that does not rise starts the noise
// parameters, five numbers a line, which are read past. The file comes from
// outside: the first malformed line is refused with its number, nothing kept.
#pragma once

#include <complex>
#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace measure {

inline constexpr std::size_t kMaxTouchstonePoints = 100'000;
inline constexpr std::size_t kMaxTouchstoneLineLength = 1000;

struct TransmissionPoint
{
    double hz = 0.0;
    std::complex<double> s21;
};

enum class TouchstoneProblem {
    Empty,         // no data line
    Option,        // an option line with a word it does not know
    NotS,          // parameters other than S
    NumberCount,   // a data line without frequency and eight numbers
    NotANumber,    // a field that is not a plain decimal number
    NotRising,     // a frequency not above the one before (outside the noise block)
    BadFrequency,  // a frequency not positive and finite in hertz
    LineTooLong,   // over kMaxTouchstoneLineLength characters
    TooManyPoints, // over kMaxTouchstonePoints
    NotText,       // a NUL or other control character
};

struct TouchstoneError
{
    TouchstoneProblem problem = TouchstoneProblem::Empty;
    std::size_t line = 0; // counted from 1; for Empty, the last line
};

std::variant<std::vector<TransmissionPoint>, TouchstoneError> ReadTouchstone(std::string_view text);

} // namespace measure
