// SPDX-License-Identifier: GPL-3.0-or-later
// How an input field's text becomes a value and a value becomes text, without
// widgets: the dialog's data exchange, the command-line program and the fuzzer
// all read and write fields through these functions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace field_rules {

inline constexpr std::string_view kPositiveIntegerMessage = "Please enter a positive integer.";
inline constexpr std::string_view kNumberMessage = "Please enter a number.";
inline constexpr std::string_view kRangeMessageTemplate =
    "Please enter an integer between %1 and %2.";

// "Please enter an integer between <min> and <max>."
std::string RangeMessage(std::uint32_t min, std::uint32_t max);

// An unsigned decimal: spaces and tabs around it, an optional "+", digits.
// "-" is refused; a value beyond 32 bits saturates at 4294967295; a zero
// result is refused unless the text (after the blanks) starts with "0".
// Refusal: nullopt, with kPositiveIntegerMessage.
std::optional<std::uint32_t> ReadUnsigned(std::string_view text);

// text without the blanks (spaces and tabs) before and after it.
std::string_view Trimmed(std::string_view text);

// A decimal number with "." as the point whatever the locale: spaces and tabs
// around it, optional sign, digits with an optional fraction and exponent.
// A value beyond the double range is refused (no calculation can use it);
// underflow gives 0, and a zero result is refused unless the text (after the
// blanks) starts with "0". "inf", "nan", hexadecimal and "," are refused.
// Refusal: nullopt, with kNumberMessage.
std::optional<double> ReadDouble(std::string_view text);

// For a decimal text that from_chars found out of the double range: whether
// its magnitude is above 1 (overflow) rather than below (underflow). The
// number is at least 1e308 or at most 1e-324 then, so the position of its
// first significant digit and the exponent settle it.
bool MagnitudeAboveOne(std::string_view number);

bool InRange(std::uint32_t value, std::uint32_t min, std::uint32_t max);

// "%u".
std::string WriteUnsigned(std::uint32_t value);

// "%.15g" with at least three exponent digits ("1e-005", "1.5e+020"). Near
// the top of the double range, where 15 digits round past the largest double,
// 17 digits, so every finite value is written as a text ReadDouble accepts.
// Infinities as "inf" and "-inf".
std::string WriteDouble(double value);

} // namespace field_rules
