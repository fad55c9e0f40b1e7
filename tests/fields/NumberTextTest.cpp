// SPDX-License-Identifier: GPL-3.0-or-later
// The stand-ins for std::to_chars and std::from_chars (the browser's build
// has none for doubles) against the standard library's own, byte for byte:
// special values, every power of two and of ten, and random bit patterns
// from a fixed seed, in every form the program writes and reads.
#include "NumberText.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <string>
#include <vector>

namespace {

// Four tests give the same input to a std function and to its counterpart in numbers::portable and
// demand the same outcome; the last checks a buffer that is too small. Doubles builds the inputs
// for three of them and is deterministic, so a failure repeats on the next run. The writing tests
// go through Same, which runs both writers on separate buffers, turns the results into strings
// with Text and compares those. The reading test compares the error, the stopping position and the
// value's bits instead.
constexpr int kRandomValues = 40000;

// Advances the caller's state by a fixed odd step and returns a scrambled copy of it. The state
// must be kept between calls, or the same number comes back. Unsigned arithmetic wraps modulo
// 2^64, which the mixing relies on.
std::uint64_t SplitMix(std::uint64_t& state)
{
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

std::vector<double> Doubles()
{
    std::vector<double> values = {0.0,
                                  -0.0,
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::denorm_min(),
                                  0.1,
                                  0.2,
                                  0.3,
                                  1.0 / 3.0,
                                  2.0 / 3.0,
                                  1e23,
                                  9007199254740992.0,
                                  9007199254740994.0,
                                  123456.789,
                                  4.35e-7,
                                  22e-9,
                                  1e15 + 0.25};
    // From the smallest subnormal, 2^-1074, to the largest finite power of two, 2^1023; ldexp
    // forms each of them exactly.
    for (int k = -1074; k <= 1023; ++k)
        values.push_back(std::ldexp(1.0, k));
    // Starts among the subnormals: 1e-323 is the lowest power of ten that does not round to zero,
    // and 1e308 is the highest that is finite.
    for (int k = -323; k <= 308; ++k)
        values.push_back(std::pow(10.0, k));
    for (int n = 1; n <= 1000; ++n)
        values.push_back(n);
    std::uint64_t state = 20261217;
    for (int i = 0; i < kRandomValues; ++i) {
        // Random bits rather than random numbers spread the values over all exponents, tiny and
        // huge alike. Patterns with every exponent bit set are infinities or NaNs and are dropped,
        // about 1 in 2048, so slightly fewer than kRandomValues are added.
        const double value = std::bit_cast<double>(SplitMix(state));
        if (std::isfinite(value))
            values.push_back(value);
    }
    return values;
}

using Writer = std::to_chars_result (*)(char*, char*, double);

// The writers add no terminating NUL, so the length comes from result.ptr, which must point into
// this same buffer. A failed write becomes "<error>", so two failures compare equal and a failure
// on one side shows as a difference.
std::string Text(std::to_chars_result result, const std::array<char, 1500>& buffer)
{
    if (result.ec != std::errc())
        return "<error>";
    return std::string(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
}

// Both writers' texts of one value; a difference names the value at 17 digits.
template <typename Standard, typename Portable>
void Same(double value, const char* form, Standard standard, Portable portable)
{
    // Large enough for the longest text asked for: the largest double in fixed form with 25
    // decimals takes 309 digits, a point and 25 more, 335 characters, or 336 with a sign.
    std::array<char, 1500> expected{};
    std::array<char, 1500> actual{};
    const std::string want =
        Text(standard(expected.data(), expected.data() + expected.size()), expected);
    const std::string got = Text(portable(actual.data(), actual.data() + actual.size()), actual);
    // A fatal assertion returns from Same alone; the loops in the calling test go on to the next
    // value.
    ASSERT_EQ(got, want) << form << " of " << std::hexfloat << value << std::defaultfloat << " ("
                         << std::setprecision(17) << value << ")";
}

TEST(NumberText, ShortestTextsAreTheStandardLibrarys)
{
    for (const double value : Doubles()) {
        for (const double signedValue : {value, -value}) {
            // The overload without a format picks the shorter of fixed and scientific, so 100000
            // becomes "1e+05". That makes it a case of its own beside the three formats below.
            Same(
                signedValue, "plain",
                [&](char* f, char* l) { return std::to_chars(f, l, signedValue); },
                [&](char* f, char* l) { return numbers::portable::Write(f, l, signedValue); });
            for (const auto format : {std::chars_format::fixed, std::chars_format::scientific,
                                      std::chars_format::general})
                Same(
                    signedValue, "shortest in a format",
                    [&](char* f, char* l) { return std::to_chars(f, l, signedValue, format); },
                    [&](char* f, char* l) {
                        return numbers::portable::Write(f, l, signedValue, format);
                    });
        }
    }
}

TEST(NumberText, TextsOfAPrecisionAreTheStandardLibrarys)
{
    const std::vector<double> values = Doubles();
    // Every seventh value keeps the run short: at most 43,749 values leave 6,250, each written in
    // 27 combinations of precision and format.
    for (std::size_t at = 0; at < values.size(); at += 7) {
        const double value = values[at];
        // Past 17 digits a writer needs the exact decimal expansion, not the shortest digits
        // padded with zeros: 0.1 in fixed form with 25 decimals is 0.1000000000000000055511151. In
        // general format a precision of 0 counts as 1.
        for (const int precision : {0, 1, 3, 4, 6, 9, 12, 17, 25})
            for (const auto format : {std::chars_format::fixed, std::chars_format::scientific,
                                      std::chars_format::general})
                Same(
                    value, "with a precision",
                    [&](char* f, char* l) { return std::to_chars(f, l, value, format, precision); },
                    [&](char* f, char* l) {
                        return numbers::portable::Write(f, l, value, format, precision);
                    });
    }
}

// Floats need their own shortest search: 0.1F is "0.1", but widened to double first it would come
// out as 0.10000000149011612.
TEST(NumberText, ShortestFloatsAreTheStandardLibrarys)
{
    std::vector<float> values = {0.0F,
                                 1.0F,
                                 0.1F,
                                 std::numeric_limits<float>::max(),
                                 std::numeric_limits<float>::denorm_min(),
                                 0.96F,
                                 1e10F};
    // The float range of powers of two, from the smallest subnormal to the largest finite one.
    for (int k = -149; k <= 127; ++k)
        values.push_back(std::ldexp(1.0F, k));
    std::uint64_t state = 7;
    for (int i = 0; i < kRandomValues; ++i) {
        // The cast keeps the low 32 bits of each random number, one float pattern.
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(SplitMix(state)));
        if (std::isfinite(value))
            values.push_back(value);
    }
    for (const float value : values)
        Same(
            value, "float", [&](char* f, char* l) { return std::to_chars(f, l, value); },
            [&](char* f, char* l) { return numbers::portable::Write(f, l, value); });
}

TEST(NumberText, ReadingIsTheStandardLibrarys)
{
    // The two texts near 2.47e-324 lie on either side of half the smallest subnormal: the one
    // ending in 8 rounds up to it, the one ending in 7 rounds down to zero.
    std::vector<std::string> texts = {"0",
                                      "-0",
                                      "1",
                                      "1.5",
                                      ".5",
                                      "5.",
                                      "1e5",
                                      "1E5",
                                      "1e+5",
                                      "1e-5",
                                      "-2.5e-3",
                                      "1e400",
                                      "-1e400",
                                      "1e-400",
                                      "2.4703282292062328e-324",
                                      "2.4703282292062327e-324",
                                      "4.9e-324",
                                      "1.7976931348623157e308",
                                      "1.7976931348623159e308",
                                      "inf",
                                      "-inf",
                                      "infinity",
                                      "nan",
                                      "-nan",
                                      "+1",
                                      " 1",
                                      "",
                                      "-",
                                      ".",
                                      "e5",
                                      "1e",
                                      "1e+",
                                      "1.2.3",
                                      "0x10",
                                      "00012",
                                      "1,5",
                                      "123456789012345678901234567890",
                                      "0.000000000000000000000000000001",
                                      "1e-2x",
                                      "9."};
    std::array<char, 64> buffer{};
    for (const double value : Doubles()) {
        // A shortest text is at most 24 characters, as in "-2.2250738585072014e-308", so 64 always
        // suffice and the error needs no check.
        const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
        texts.emplace_back(buffer.data(), written.ptr);
    }
    for (const std::string& text : texts)
        for (const auto format : {std::chars_format::general, std::chars_format::fixed,
                                  std::chars_format::scientific}) {
            // from_chars leaves its output alone when it fails, so 42.0 must survive in both
            // variables; a reader that stores something before reporting an error is caught below.
            double expected = 42.0;
            double actual = 42.0;
            const auto want =
                std::from_chars(text.data(), text.data() + text.size(), expected, format);
            const auto got =
                numbers::portable::Read(text.data(), text.data() + text.size(), actual, format);
            ASSERT_EQ(got.ec, want.ec) << "\"" << text << "\"";
            // Reading may stop early without failing: "1.2.3" in general format gives 1.2 and
            // stops at offset 3, and "1e5" in fixed format stops at the "e".
            ASSERT_EQ(got.ptr - text.data(), want.ptr - text.data()) << "\"" << text << "\"";
            // NaNs are left out because their sign and payload bits may differ. Other values are
            // compared as bits, since == would take -0 for 0.
            if (!std::isnan(expected)) {
                ASSERT_EQ(std::bit_cast<std::uint64_t>(actual),
                          std::bit_cast<std::uint64_t>(expected))
                    << "\"" << text << "\"";
            }
        }
}

TEST(NumberText, ATextThatDoesNotFitIsRefused)
{
    // "0.125" needs five characters and the buffer holds four. Failure is reported as to_chars
    // does it, with ptr at the end of the buffer.
    std::array<char, 4> small{};
    const auto result = numbers::portable::Write(small.data(), small.data() + small.size(), 0.125);
    EXPECT_EQ(result.ec, std::errc::value_too_large);
    EXPECT_EQ(result.ptr, small.data() + small.size());
}

} // namespace
