// SPDX-License-Identifier: GPL-3.0-or-later
// The stand-ins of NumberText.h: fast_float reads; C's printf writes a given
// precision (exactly rounded); the shortest digits are searched for.
#include "NumberText.h"

#include <fast_float/fast_float.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

namespace numbers::portable {

namespace {

// A decimal d.ddd × 10^exponent with `count` digits.
struct Decimal
{
    std::uint64_t digits = 0;
    int count = 0;
    int exponent = 0;
};

// The precision %g takes when none is given, by which the shortest general
// form chooses between fixed and scientific.
constexpr int kGeneralPrecision = 6;

// Enough for any printf of a double with a precision up to kMaxPrecision.
constexpr int kMaxPrecision = 1100;

// printf's three forms of a double with a precision.
enum class Form { Fixed, Scientific, General };

int Print(char* buffer, std::size_t size, Form form, int precision, double value)
{
    switch (form) {
    case Form::Fixed:
        return std::snprintf(buffer, size, "%.*f", precision, value);
    case Form::Scientific:
        return std::snprintf(buffer, size, "%.*e", precision, value);
    case Form::General:
        break;
    }
    return std::snprintf(buffer, size, "%.*g", precision, value);
}

std::string Printed(Form form, int precision, double value)
{
    std::array<char, 64> small{};
    const int length = Print(small.data(), small.size(), form, precision, value);
    std::string text;
    if (length < 0)
        return text;
    if (static_cast<std::size_t>(length) < small.size()) {
        text.assign(small.data(), static_cast<std::size_t>(length));
    } else {
        text.resize(static_cast<std::size_t>(length) + 1);
        Print(text.data(), text.size(), form, precision, value);
        text.resize(static_cast<std::size_t>(length));
    }
    // printf follows the C locale's point; these texts never do.
    for (char& c : text)
        if (c == ',')
            c = '.';
    return text;
}

std::to_chars_result Copy(char* first, char* last, std::string_view text)
{
    if (static_cast<std::size_t>(last - first) < text.size())
        return {last, std::errc::value_too_large};
    for (const char c : text)
        *first++ = c;
    return {first, std::errc()};
}

// "d.ddde±XX" as printf writes it with `count` digits.
Decimal Parse(const std::string& scientific, int count)
{
    Decimal decimal;
    decimal.count = count;
    std::size_t at = 0;
    for (; at < scientific.size() && scientific[at] != 'e'; ++at)
        if (scientific[at] >= '0' && scientific[at] <= '9')
            decimal.digits = decimal.digits * 10 + static_cast<std::uint64_t>(scientific[at] - '0');
    int exponent = 0;
    const char* begin = scientific.data() + at + 1;
    if (*begin == '+')
        ++begin;
    std::from_chars(begin, scientific.data() + scientific.size(), exponent);
    decimal.exponent = exponent;
    return decimal;
}

std::uint64_t Power10(int count)
{
    std::uint64_t power = 1;
    for (int i = 0; i < count; ++i)
        power *= 10;
    return power;
}

std::string DigitsText(const Decimal& decimal)
{
    std::string digits = std::to_string(decimal.digits);
    digits.insert(0, static_cast<std::size_t>(decimal.count) - digits.size(), '0');
    return digits;
}

std::string ScientificText(const Decimal& decimal)
{
    std::string digits = DigitsText(decimal);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    std::string text(1, digits.front());
    if (digits.size() > 1) {
        text += '.';
        text.append(digits, 1);
    }
    text += decimal.exponent < 0 ? "e-" : "e+";
    const int magnitude = std::abs(decimal.exponent);
    if (magnitude < 10)
        text += '0';
    text += std::to_string(magnitude);
    return text;
}

template <typename Real> bool ReadsBack(const Decimal& decimal, Real value)
{
    const std::string text = ScientificText(decimal);
    Real back{};
    const auto result = fast_float::from_chars(text.data(), text.data() + text.size(), back);
    return result.ec == std::errc() && back == value;
}

// The nearest decimal of `count` digits that reads back to value, if any:
// the correctly rounded one, or where it does not read back, its neighbour
// on the value's other side (the interval that reads back to a power of two
// is lopsided). At most one neighbour can read back when the rounded one
// does not, since the interval is one piece.
template <typename Real> std::optional<Decimal> NearestOfCount(Real value, int count)
{
    const Decimal rounded =
        Parse(Printed(Form::Scientific, count - 1, static_cast<double>(value)), count);
    if (ReadsBack(rounded, value))
        return rounded;
    Decimal up = rounded;
    if (++up.digits == Power10(count)) {
        up.digits = Power10(count - 1);
        ++up.exponent;
    }
    if (ReadsBack(up, value))
        return up;
    Decimal down = rounded;
    if (down.digits == Power10(count - 1)) {
        down.digits = Power10(count) - 1;
        --down.exponent;
    } else {
        --down.digits;
    }
    if (ReadsBack(down, value))
        return down;
    return std::nullopt;
}

// The shortest digits that read back to value (positive, finite), the
// nearest of them. Whether some decimal of n digits reads back grows with n
// (append a zero), so the fewest digits are found by bisection; at
// max_digits10 one always does.
template <typename Real> Decimal Shortest(Real value)
{
    int fewest = 1;
    int most = std::numeric_limits<Real>::max_digits10;
    std::optional<Decimal> found = NearestOfCount(value, most);
    while (fewest < most) {
        const int middle = (fewest + most) / 2;
        if (auto decimal = NearestOfCount(value, middle)) {
            most = middle;
            found = decimal;
        } else {
            fewest = middle + 1;
        }
    }
    return *found;
}

std::string FixedText(const Decimal& decimal, double value)
{
    std::string digits = DigitsText(decimal);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const int integerDigits = decimal.exponent + 1;
    if (integerDigits >= static_cast<int>(digits.size()))
        // A whole number: of the texts of this length, the one nearest the
        // value is the value itself, written exactly.
        return Printed(Form::Fixed, 0, value);
    if (integerDigits <= 0)
        return "0." + std::string(static_cast<std::size_t>(-integerDigits), '0') + digits;
    return digits.substr(0, static_cast<std::size_t>(integerDigits)) + '.' +
           digits.substr(static_cast<std::size_t>(integerDigits));
}

// What every writer does first: the sign, and the values without digits.
std::string Special(double value)
{
    if (std::isnan(value))
        return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value))
        return std::signbit(value) ? "-inf" : "inf";
    return {};
}

template <typename Real>
std::to_chars_result WriteShortest(char* first, char* last, Real value, bool plain,
                                   std::chars_format format)
{
    const double wide = static_cast<double>(value);
    if (std::string special = Special(wide); !special.empty())
        return Copy(first, last, special);
    std::string sign = std::signbit(wide) ? "-" : "";
    const Real magnitude = std::fabs(value);
    if (magnitude == 0) {
        const bool scientific = !plain && format == std::chars_format::scientific;
        return Copy(first, last, sign + (scientific ? "0e+00" : "0"));
    }
    const Decimal digits = Shortest(magnitude);
    const std::string scientific = ScientificText(digits);
    const std::string fixed = FixedText(digits, static_cast<double>(magnitude));
    std::string text;
    if (plain)
        text = scientific.size() < fixed.size() ? scientific : fixed;
    else if (format == std::chars_format::scientific)
        text = scientific;
    else if (format == std::chars_format::fixed)
        text = fixed;
    else // general: %g's choice at its default precision, 6, with the shortest digits
        text = digits.exponent < -4 || digits.exponent >= kGeneralPrecision ? scientific : fixed;
    return Copy(first, last, sign + text);
}

} // namespace

std::to_chars_result Write(char* first, char* last, double value)
{
    return WriteShortest(first, last, value, true, std::chars_format::general);
}

std::to_chars_result Write(char* first, char* last, double value, std::chars_format format)
{
    return WriteShortest(first, last, value, false, format);
}

std::to_chars_result Write(char* first, char* last, double value, std::chars_format format,
                           int precision)
{
    if (std::string special = Special(value); !special.empty())
        return Copy(first, last, special);
    if (precision < 0)
        precision = 6; // as printf takes a negative precision
    precision = std::min(precision, kMaxPrecision);
    const Form form = format == std::chars_format::fixed        ? Form::Fixed
                      : format == std::chars_format::scientific ? Form::Scientific
                                                                : Form::General;
    return Copy(first, last, Printed(form, precision, value));
}

std::to_chars_result Write(char* first, char* last, float value)
{
    return WriteShortest(first, last, value, true, std::chars_format::general);
}

std::from_chars_result Read(const char* first, const char* last, double& value,
                            std::chars_format format)
{
    const fast_float::chars_format kind =
        format == std::chars_format::fixed        ? fast_float::chars_format::fixed
        : format == std::chars_format::scientific ? fast_float::chars_format::scientific
                                                  : fast_float::chars_format::general;
    double read = 0.0;
    const auto result = fast_float::from_chars(first, last, read, kind);
    if (result.ec != std::errc())
        return {result.ptr, result.ec};
    // A decimal beyond the doubles reads as infinity or zero: refused as out
    // of range, the value left as it was.
    const bool spelledSpecial =
        first != last &&
        (*first == 'i' || *first == 'I' || *first == 'n' || *first == 'N' ||
         (*first == '-' && last - first > 1 &&
          (first[1] == 'i' || first[1] == 'I' || first[1] == 'n' || first[1] == 'N')));
    if (!spelledSpecial && std::isinf(read))
        return {result.ptr, std::errc::result_out_of_range};
    if (read == 0.0) {
        for (const char* at = first; at != result.ptr && *at != 'e' && *at != 'E'; ++at)
            if (*at >= '1' && *at <= '9')
                return {result.ptr, std::errc::result_out_of_range};
    }
    value = read;
    return {result.ptr, std::errc()};
}

} // namespace numbers::portable
