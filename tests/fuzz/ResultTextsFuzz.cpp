// SPDX-License-Identifier: GPL-3.0-or-later
// Any double and any separator character: the result texts must not crash or
// invoke undefined behaviour, and every text must read back to the value cut
// toward zero to its decimals.
//
// Input: the first 8 bytes are the double (missing bytes are zero), the next
// 3 bytes pick a Unicode scalar value for the separator, so every input
// yields one valid UTF-8 character, digits, signs and NUL included.
#include "ResultTexts.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

namespace {

constexpr int kFrequencyDecimals = 1;
constexpr int kResistanceDecimals = 3;
constexpr int kSuppressionDecimals = 1;

// Below 2^53 the value times 10^3 is below 2^63: it fits a uint64 and, with
// the 60 significant bits it needs at most, an x87 long double holds it
// exactly. From 2^53 up every double is a whole number.
constexpr double kExactScaleLimit = 9007199254740992.0; // 2^53
static_assert(std::numeric_limits<long double>::digits >= 64,
              "the exact check needs a 64-bit long double significand");

// Surrogates (U+D800 to U+DFFF) are not scalar values: they are skipped.
constexpr std::uint32_t kSurrogateFirst = 0xD800;
constexpr std::uint32_t kSurrogateCount = 0x800;
constexpr std::uint32_t kScalarValueCount = 0x110000 - kSurrogateCount;

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

std::string EncodeUtf8(std::uint32_t c)
{
    std::string out;
    const auto byte = [&](std::uint32_t b) { out += static_cast<char>(b); };
    if (c < 0x80) {
        byte(c);
    } else if (c < 0x800) {
        byte(0xC0 | (c >> 6));
        byte(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        byte(0xE0 | (c >> 12));
        byte(0x80 | ((c >> 6) & 0x3F));
        byte(0x80 | (c & 0x3F));
    } else {
        byte(0xF0 | (c >> 18));
        byte(0x80 | ((c >> 12) & 0x3F));
        byte(0x80 | ((c >> 6) & 0x3F));
        byte(0x80 | (c & 0x3F));
    }
    return out;
}

struct Input
{
    double value;
    std::string separator;
};

Input Decode(const std::uint8_t* data, std::size_t size)
{
    std::array<std::uint8_t, sizeof(double) + 3> bytes{};
    std::memcpy(bytes.data(), data, std::min(size, bytes.size()));
    Input input{};
    std::memcpy(&input.value, bytes.data(), sizeof(double));
    std::uint32_t pick = 0;
    for (std::size_t i = sizeof(double); i < bytes.size(); ++i)
        pick = (pick << 8) | bytes[i];
    std::uint32_t c = pick % kScalarValueCount;
    if (c >= kSurrogateFirst)
        c += kSurrogateCount;
    input.separator = EncodeUtf8(c);
    return input;
}

bool AllDigits(std::string_view text)
{
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

std::uint64_t ReadUint64(std::string_view digits)
{
    std::uint64_t value = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    Check(result.ec == std::errc() && result.ptr == digits.data() + digits.size());
    return value;
}

std::uint64_t PowerOfTen(int n)
{
    std::uint64_t power = 1;
    for (int i = 0; i < n; ++i)
        power *= 10;
    return power;
}

// Checks one text of x with nDecimals decimals. The text is taken apart from
// both ends, so a separator that is itself a digit or a sign cannot mislead:
// an optional "-", the whole part, the separator, exactly nDecimals digits.
void CheckText(double x, int nDecimals, std::string_view separator, std::string_view text)
{
    if (std::isnan(x)) {
        Check(text == "NaN");
        return;
    }
    if (std::isinf(x)) {
        Check(text == (x > 0 ? "∞" : "-∞"));
        return;
    }

    const bool negative = x < 0.0;
    if (negative) {
        Check(!text.empty() && text.front() == '-');
        text.remove_prefix(1);
    }
    const auto nFraction = static_cast<std::size_t>(nDecimals);
    Check(text.size() > nFraction + separator.size());
    const std::string_view fraction = text.substr(text.size() - nFraction);
    text.remove_suffix(nFraction);
    Check(text.substr(text.size() - separator.size()) == separator);
    text.remove_suffix(separator.size());
    const std::string_view whole = text;
    Check(AllDigits(whole) && AllDigits(fraction));
    Check(whole == "0" || whole.front() != '0');

    const double magnitude = std::fabs(x);
    if (magnitude >= kExactScaleLimit) {
        // A whole number: it is printed in full, and the fraction is zero.
        double wholeValue = 0.0;
        const auto result = std::from_chars(whole.data(), whole.data() + whole.size(), wholeValue);
        Check(result.ec == std::errc() && result.ptr == whole.data() + whole.size());
        Check(wholeValue == magnitude);
        Check(ReadUint64(fraction) == 0);
        return;
    }

    // The text in units of the last decimal against the exact value in the
    // same units, cut toward zero.
    const std::uint64_t scale = PowerOfTen(nDecimals);
    const std::uint64_t shown = ReadUint64(whole) * scale + ReadUint64(fraction);
    const long double scaled =
        static_cast<long double>(magnitude) * static_cast<long double>(scale);
    const auto cut = static_cast<std::uint64_t>(scaled);
    if (shown == cut)
        return;
    // The fraction is scaled in double before the cut, and that one rounding
    // may lift a value just below the next step onto it (0.7 is a little less
    // than 7/10 yet shows as "0.7"). The product stays below 2^10, where an
    // ulp is at most 2^-43, so the rounding moves it by at most 2^-44.
    const long double kScaledFractionRounding = 0x1p-44L;
    Check(shown == cut + 1 && static_cast<long double>(shown) - scaled <= kScaledFractionRounding);
}

// The text of a one-section column: everything before its closing line end
// (the separator may itself be a line end).
std::string_view OnlyLine(const std::string& column)
{
    Check(!column.empty() && column.back() == '\n');
    return std::string_view(column).substr(0, column.size() - 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Input input = Decode(data, size);
    // One section whose frequency, resistance and suppression are all the
    // fuzzed value: each column shows it with its own count of decimals.
    const ResultTexts texts =
        FormatResults(1, &input.value, &input.value, input.value, input.separator);
    CheckText(input.value, kSuppressionDecimals, input.separator, texts.suppression);
    CheckText(input.value, kFrequencyDecimals, input.separator, OnlyLine(texts.freqs));
    CheckText(input.value, kResistanceDecimals, input.separator, OnlyLine(texts.resistances));
    Check(texts.labels == "F1 =\n");
    return 0;
}
