// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileNumbers.h"

#include "NumberText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

namespace exports {
namespace {

// Converts doubles to the text used in exports and moves values between powers of ten without
// adding rounding noise. Digits splits a value into decimal digits and an exponent;
// ScaledByPowerOfTen shifts that exponent and reads the text back, while PartValueText places a
// multiplier letter among the digits. Zero and non-finite values are turned away before Digits,
// which relies on a positive finite value.
constexpr int kNanoExponent = 9;
constexpr double kNano = 1e-9;

// Room for any double written by to_chars, in any form.
constexpr std::size_t kNumberBufferSize = 32;

// A positive finite value as decimal digits (no leading or trailing zeros)
// and the power of ten of the first digit: 21500 is {"215", 4}.
struct DecimalDigits
{
    std::string digits;
    int exponent = 0;
};

// With significantDigits at 0 the shortest digits that read back to the same double are used.
DecimalDigits Digits(double value, int significantDigits)
{
    std::array<char, kNumberBufferSize> buffer{};
    // A scientific precision counts the digits after the point, hence one less than the
    // significant digits.
    const auto written = significantDigits > 0
                             ? numbers::Write(buffer.data(), buffer.data() + buffer.size(), value,
                                              std::chars_format::scientific, significantDigits - 1)
                             : numbers::Write(buffer.data(), buffer.data() + buffer.size(), value,
                                              std::chars_format::scientific);
    const std::string_view text(buffer.data(),
                                static_cast<std::size_t>(written.ptr - buffer.data()));
    const std::size_t e = text.find('e');
    DecimalDigits result;
    for (const char c : text.substr(0, e))
        if (c != '.')
            result.digits += c;
    while (result.digits.size() > 1 && result.digits.back() == '0')
        result.digits.pop_back();
    // The exponent is read after rounding, so a carry is included: 999.96 at four digits is
    // written 1.000e+03 and gives digits "1", exponent 3.
    const std::string_view exponent = text.substr(e + 1);
    // std::from_chars accepts a minus sign but not a plus, so the plus is skipped.
    const std::size_t sign = exponent.front() == '+' ? 1 : 0;
    std::from_chars(exponent.data() + sign, exponent.data() + exponent.size(), result.exponent);
    return result;
}

double ReadBack(const std::string& text)
{
    double value = 0.0;
    numbers::Read(text.data(), text.data() + text.size(), value);
    return value;
}

struct Multiplier
{
    int exponent;
    char letter;
};

// Both tables must stay in ascending order: PartValueText keeps the last entry that fits and falls
// back on the first.
constexpr std::array<Multiplier, 5> kResistorMultipliers = {
    {{0, 'R'}, {3, 'k'}, {6, 'M'}, {9, 'G'}, {12, 'T'}}};
constexpr std::array<Multiplier, 5> kCapacitorMultipliers = {
    {{-12, 'p'}, {-9, 'n'}, {-6, 'u'}, {-3, 'm'}, {0, 'F'}}};

} // namespace

std::string ShortestNumber(double value)
{
    std::array<char, kNumberBufferSize> buffer{};
    const auto written = numbers::Write(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), written.ptr);
}

// The precision counts significant digits, not decimals: 0.012345 at three digits becomes 0.0123.
std::string RoundedNumber(double value, int significantDigits)
{
    std::array<char, kNumberBufferSize> buffer{};
    const auto written = numbers::Write(buffer.data(), buffer.data() + buffer.size(), value,
                                        std::chars_format::general, significantDigits);
    return std::string(buffer.data(), written.ptr);
}

std::string JsonNumber(double value)
{
    // JSON has no notation for infinity or NaN.
    return std::isfinite(value) ? ShortestNumber(value) : "null";
}

// Shifts the decimal exponent in text instead of multiplying, since a factor such as 1e-9 is not
// exact in binary. 4.7e-9 moved by 9 is read back from "4.7e0" as exactly the double 4.7.
double ScaledByPowerOfTen(double value, int exponent)
{
    if (!std::isfinite(value) || value == 0.0)
        return value;
    const DecimalDigits decimal = Digits(std::fabs(value), 0);
    const std::string text = std::string(value < 0.0 ? "-" : "") + decimal.digits.substr(0, 1) +
                             "." + decimal.digits.substr(1) + "e" +
                             std::to_string(decimal.exponent + exponent);
    return ReadBack(text);
}

double FaradToNanofarad(double farad)
{
    if (!std::isfinite(farad))
        return farad;
    // The decimal reading first: on equal length it wins.
    double best = ScaledByPowerOfTen(farad, kNanoExponent);
    std::size_t bestLength = ShortestNumber(best).size();
    // nF * 1e-9 rounds once, so the nanofarads it came from lie within an ulp
    // or two of the quotient.
    const double quotient = farad / kNano;
    // Starts two doubles below the quotient, so the five candidates reach two above it.
    double candidate = std::nextafter(std::nextafter(quotient, -HUGE_VAL), -HUGE_VAL);
    constexpr int kCandidates = 5;
    for (int i = 0; i < kCandidates; ++i, candidate = std::nextafter(candidate, HUGE_VAL)) {
        // Only a candidate that multiplies back to exactly the same farads may replace the decimal
        // reading.
        if (candidate * kNano != farad)
            continue;
        const std::size_t length = ShortestNumber(candidate).size();
        // Strictly shorter, so ties keep the earlier choice. For 0 F the tiny neighbours also
        // multiply back to 0, but their text is longer and 0 stays.
        if (length < bestLength) {
            best = candidate;
            bestLength = length;
        }
    }
    return best;
}

std::string PartValueText(double value, PartKind kind)
{
    // Written this way round, the test catches NaN as well as zero and negative values; these get
    // a plain number without a letter.
    if (!(value > 0.0) || !std::isfinite(value))
        return ShortestNumber(value);
    const DecimalDigits decimal = Digits(value, kPartValueDigits);
    const auto& multipliers =
        kind == PartKind::Resistor ? kResistorMultipliers : kCapacitorMultipliers;
    // The largest multiplier at or below the first digit, else the smallest.
    Multiplier multiplier = multipliers.front();
    // No early exit: with exponent 4 both R and k fit, and the later k wins.
    for (const Multiplier& m : multipliers)
        if (m.exponent <= decimal.exponent)
            multiplier = m;

    // Digits before the letter: the first digit's power over the multiplier's, plus one.
    const int whole = decimal.exponent - multiplier.exponent + 1;
    std::string digits = decimal.digits;
    // Below the smallest multiplier, zeros follow the letter: digits "47" with exponent -2 in ohms
    // give whole = -1 and "0R047".
    if (whole <= 0) {
        std::string text = "0";
        text += multiplier.letter;
        text.append(static_cast<std::size_t>(-whole), '0');
        return text + digits;
    }
    const auto wholeDigits = static_cast<std::size_t>(whole);
    // Restores zeros that Digits stripped: 100 ohms is digit "1" with whole = 3, padded to "100"
    // and written "100R".
    if (digits.size() < wholeDigits)
        digits.append(wholeDigits - digits.size(), '0');
    // The letter stands in for the decimal point: digits "215" with exponent 4 give whole = 2 and
    // "21k5".
    return digits.substr(0, wholeDigits) + multiplier.letter + digits.substr(wholeDigits);
}

} // namespace exports
