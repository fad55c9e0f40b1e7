// SPDX-License-Identifier: GPL-3.0-or-later
#include "FieldRules.h"

#include "NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace field_rules {

namespace {

// A decimal of up to 15 significant digits survives the way through a double unchanged, so 0.1 is
// written as 0.1; 17 digits are enough to tell any two doubles apart, but would show
// 0.10000000000000001.
constexpr int kDoublePrecision = 15;
constexpr int kRoundTripPrecision = 17;
constexpr std::size_t kMinExponentDigits = 3;

// Space and tab alone, whatever the locale; a line break counts as other text and makes the
// readers below refuse the field.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string_view SkipLeadingBlanks(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    return text;
}

bool OnlyBlanks(std::string_view text)
{
    return SkipLeadingBlanks(text).empty();
}

} // namespace

bool MagnitudeAboveOne(std::string_view number)
{
    long long order = 0;
    bool seenPoint = false;
    bool seenSignificant = false;
    std::size_t i = 0;
    for (; i < number.size(); ++i) {
        const char c = number[i];
        if (c == '.') {
            seenPoint = true;
        } else if (IsDigit(c)) {
            if (c != '0')
                seenSignificant = true;
            if (!seenPoint && seenSignificant)
                ++order;
            else if (seenPoint && !seenSignificant)
                --order;
        } else {
            break;
        }
    }
    long long exponent = 0;
    if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < number.size() && (number[i] == '+' || number[i] == '-'))
            negative = number[i++] == '-';
        // Digits stop counting once the exponent has reached the clamp, so it stays below 10^10
        // and cannot overflow, however many digits are typed.
        constexpr long long kExponentClamp = 1'000'000'000;
        for (; i < number.size() && IsDigit(number[i]); ++i)
            if (exponent < kExponentClamp)
                exponent = exponent * 10 + (number[i] - '0');
        if (negative)
            exponent = -exponent;
    }
    return order + exponent > 0;
}

// The template must hold both %1 and %2: a missing one makes find return npos and replace throw.
// The inserted text is digits, so the first replacement cannot bring in a second %2.
std::string RangeMessage(std::uint32_t min, std::uint32_t max)
{
    std::string message(kRangeMessageTemplate);
    message.replace(message.find("%1"), 2, WriteUnsigned(min));
    message.replace(message.find("%2"), 2, WriteUnsigned(max));
    return message;
}

// Takes blanks, an optional "+", digits and blanks; other text, and a minus sign even before 0,
// gives nullopt. A value too large is not refused but held at the largest uint32_t: "4294967296"
// reads as 4294967295.
std::optional<std::uint32_t> ReadUnsigned(std::string_view text)
{
    const std::string_view number = SkipLeadingBlanks(text);
    if (!number.empty() && number.front() == '-')
        return std::nullopt;

    std::string_view digits = number;
    if (!digits.empty() && digits.front() == '+')
        digits.remove_prefix(1);

    std::uint64_t value = 0;
    std::size_t nDigits = 0;
    for (; nDigits < digits.size() && IsDigit(digits[nDigits]); ++nDigits) {
        value = value * 10 + static_cast<std::uint64_t>(digits[nDigits] - '0');
        // Pinned one above the limit, so the next step reaches at most 2^32 * 10 + 9 and the
        // 64-bit value cannot wrap back into range.
        if (value > std::numeric_limits<std::uint32_t>::max())
            value = std::uint64_t{std::numeric_limits<std::uint32_t>::max()} + 1;
    }
    const auto result = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(value, std::numeric_limits<std::uint32_t>::max()));

    // A zero result also comes from a text without digits; the leading '0' tells a typed zero from
    // that.
    if (result == 0 && (number.empty() || number.front() != '0'))
        return std::nullopt;
    if (!OnlyBlanks(digits.substr(nDigits)))
        return std::nullopt;
    return result;
}

std::optional<double> ReadDouble(std::string_view text)
{
    const std::string_view number = SkipLeadingBlanks(text);

    std::string_view unsignedPart = number;
    bool negative = false;
    if (!unsignedPart.empty() && (unsignedPart.front() == '+' || unsignedPart.front() == '-')) {
        negative = unsignedPart.front() == '-';
        unsignedPart.remove_prefix(1);
    }

    // Decimal notation only: this keeps out "inf", "nan" and a second sign,
    // which from_chars would read, and "0x..." is cut after its "0" below.
    double magnitude = 0.0;
    std::size_t consumed = 0;
    if (!unsignedPart.empty() && (IsDigit(unsignedPart.front()) || unsignedPart.front() == '.')) {
        const char* first = unsignedPart.data();
        const char* last = first + unsignedPart.size();
        const auto [end, error] = numbers::Read(first, last, magnitude, std::chars_format::general);
        if (error == std::errc()) {
            consumed = static_cast<std::size_t>(end - first);
        } else if (error == std::errc::result_out_of_range) {
            // The end still lies behind the whole number here, so its text can be examined. Too
            // large, as "1e400", is refused; too small, as "1e-400", becomes 0 and then has to
            // pass the zero check below, which it fails because it begins with '1'.
            consumed = static_cast<std::size_t>(end - first);
            if (MagnitudeAboveOne(unsignedPart.substr(0, consumed)))
                return std::nullopt;
            magnitude = 0.0;
        }
    }
    // A text from_chars cannot read has no number: nothing consumed, value 0.
    if (consumed == 0)
        magnitude = 0.0;
    const double value = negative ? -magnitude : magnitude;

    if (value == 0.0 && (number.empty() || number.front() != '0'))
        return std::nullopt;
    // What follows the number may be blanks only: "2.5 " reads as 2.5, "2.5x" is refused.
    const std::string_view rest = consumed == 0 ? number : unsignedPart.substr(consumed);
    if (!OnlyBlanks(rest))
        return std::nullopt;
    return value;
}

// Both limits belong to the range.
bool InRange(std::uint32_t value, std::uint32_t min, std::uint32_t max)
{
    return value >= min && value <= max;
}

std::string WriteUnsigned(std::uint32_t value)
{
    // The largest value has 10 digits, so the conversion cannot run out of room. to_chars writes
    // no terminating zero; the length comes from result.ptr.
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string WriteDouble(double value)
{
    if (std::isinf(value))
        return value > 0 ? "inf" : "-inf";

    char buffer[64];
    auto result = numbers::Write(buffer, buffer + sizeof buffer, value, std::chars_format::general,
                                 kDoublePrecision);
    double readBack = 0.0;
    // Rounding to 15 digits can push a value near the top of the range past it: the largest double
    // becomes 1.79769313486232e+308, which no longer reads as a double. With 17 digits it is
    // 1.7976931348623157e+308 and reads back.
    if (numbers::Read(buffer, result.ptr, readBack).ec == std::errc::result_out_of_range)
        result = numbers::Write(buffer, buffer + sizeof buffer, value, std::chars_format::general,
                                kRoundTripPrecision);
    std::string text(buffer, result.ptr);

    // Pads the exponent to three digits: 1e-05 becomes 1e-005 and 1e+20 becomes 1e+020, while
    // 1e+308 stays.
    const std::size_t exponentMark = text.find('e');
    if (exponentMark != std::string::npos) {
        const std::size_t digitsStart = exponentMark + 2; // past "e" and its sign
        const std::size_t nDigits = text.size() - digitsStart;
        if (nDigits < kMinExponentDigits)
            text.insert(digitsStart, kMinExponentDigits - nDigits, '0');
    }
    return text;
}

// The result is a view into the caller's characters and lives no longer than they do. Blanks
// inside the text stay; a text of blanks gives an empty view, and past that check the second
// search is sure to find a character.
std::string_view Trimmed(std::string_view text)
{
    constexpr std::string_view kBlanks = " \t";
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

} // namespace field_rules
