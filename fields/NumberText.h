// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers to text and back, exactly as the standard library's
// std::to_chars and std::from_chars do for doubles and floats: "." as the
// point whatever the locale, the shortest text that reads back to the same
// value, or a given precision correctly rounded. Every room writes and
// reads its numbers through here, so that a build whose standard library
// lacks the floating-point forms of those functions (the browser's) writes
// byte for byte the same files.
//
// Where the standard library has them, they are used. Otherwise the
// functions of `portable` stand in: reading is fast_float's (the same
// correctly rounded reading, the same refusals); a given precision is C's
// printf, which rounds exactly; the shortest digits are found by trying
// each count of digits from 1 up, the correctly rounded ones and their
// neighbour, and keeping the fewest digits that read back. The stand-ins
// are compared byte for byte with the standard library's own in the tests
// (fields_tests, NumberText.*): every power of two and of ten, special
// values and 40000 random bit patterns in each form; no text differs.
#pragma once

#include <charconv>

namespace numbers {

// The shortest text that reads back to value, fixed or scientific,
// whichever is shorter (std::to_chars(first, last, value)).
std::to_chars_result Write(char* first, char* last, double value);
// The shortest digits, in the format given.
std::to_chars_result Write(char* first, char* last, double value, std::chars_format format);
// precision digits after the point (fixed, scientific) or in all (general).
std::to_chars_result Write(char* first, char* last, double value, std::chars_format format,
                           int precision);
std::to_chars_result Write(char* first, char* last, float value);

std::from_chars_result Read(const char* first, const char* last, double& value,
                            std::chars_format format = std::chars_format::general);

// The stand-ins, built everywhere so that the tests can compare them with
// the standard library's functions.
namespace portable {
std::to_chars_result Write(char* first, char* last, double value);
std::to_chars_result Write(char* first, char* last, double value, std::chars_format format);
std::to_chars_result Write(char* first, char* last, double value, std::chars_format format,
                           int precision);
std::to_chars_result Write(char* first, char* last, float value);
std::from_chars_result Read(const char* first, const char* last, double& value,
                            std::chars_format format = std::chars_format::general);
} // namespace portable

} // namespace numbers
