// SPDX-License-Identifier: GPL-3.0-or-later
// What each input field accepts, what it refuses, and how values are written
// back into fields.
#include "FieldRules.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace {

using namespace field_rules;

constexpr std::uint32_t kMaxUnsigned = 4294967295u;
constexpr double kInf = std::numeric_limits<double>::infinity();

struct UnsignedCase
{
    const char* text;
    std::optional<std::uint32_t> expected;
};

const UnsignedCase kUnsignedCases[] = {
    {"4", 4u},
    {" 12 ", 12u},
    {"\t7\t", 7u},
    {"+5", 5u},
    {"0", 0u},
    {"00", 0u},
    {"51", 51u},
    {"4294967295", kMaxUnsigned},
    {"4294967296", kMaxUnsigned},
    {"1234567890123456789012345678901234567890", kMaxUnsigned},
    // The whole text counts: 43 characters that a cut after 31 would read as 0.
    {"0000000000000000000000000000000000000000005", 5u},
    {"", std::nullopt},
    {"   ", std::nullopt},
    {"-", std::nullopt},
    {"-5", std::nullopt},
    {"-0", std::nullopt},
    {" -3", std::nullopt},
    {"+", std::nullopt},
    {"+0", std::nullopt},
    {"++5", std::nullopt},
    {"12a", std::nullopt},
    {"a12", std::nullopt},
    {"1 2", std::nullopt},
    {"1.5", std::nullopt},
    {"0x10", std::nullopt},
    {"\xD0\x9F", std::nullopt},
};

TEST(ReadUnsigned, Table)
{
    for (const UnsignedCase& row : kUnsignedCases)
        EXPECT_EQ(row.expected, ReadUnsigned(row.text)) << "text \"" << row.text << "\"";
}

struct DoubleCase
{
    const char* text;
    std::optional<double> expected;
};

const DoubleCase kDoubleCases[] = {
    {"300", 300.0},
    {" 300 ", 300.0},
    {"\t22\t", 22.0},
    {"3e3", 3000.0},
    {"1E2", 100.0},
    {"2.5e-3", 0.0025},
    {".5", 0.5},
    {"5.", 5.0},
    {"0", 0.0},
    {"0.0", 0.0},
    {"00", 0.0},
    {"-12.5", -12.5},
    {"+7", 7.0},
    {"0.5e-400", 0.0},
    {"1e-320", 1e-320},
    // The whole text counts: 35 characters that a cut after 31 would read as 0.
    {"0.0000000000000000000000000000001234", 1.234e-31},
    {"", std::nullopt},
    {" ", std::nullopt},
    {".0", std::nullopt},
    {"-0", std::nullopt},
    {"+0", std::nullopt},
    {"-0.0", std::nullopt},
    {"1e-400", std::nullopt},
    // Beyond the double range: no calculation can use it.
    {"1e400", std::nullopt},
    {"-1e400", std::nullopt},
    {"1e309", std::nullopt},
    {"1e999", std::nullopt},
    {"1.7976931348623159e308", std::nullopt},
    {".", std::nullopt},
    {"abc", std::nullopt},
    {"3000,5", std::nullopt},
    {"inf", std::nullopt},
    {"-inf", std::nullopt},
    {"infinity", std::nullopt},
    {"nan", std::nullopt},
    {"0x10", std::nullopt},
    {"-0x10", std::nullopt},
    {"1e", std::nullopt},
    {"1.2.3", std::nullopt},
    {"--5", std::nullopt},
    {"+-5", std::nullopt},
    {"5 5", std::nullopt},
    {"e5", std::nullopt},
};

TEST(ReadDouble, Table)
{
    for (const DoubleCase& row : kDoubleCases)
        EXPECT_EQ(row.expected, ReadDouble(row.text)) << "text \"" << row.text << "\"";
}

TEST(ReadDouble, LongDigitStringsOverflowAndUnderflow)
{
    EXPECT_EQ(std::nullopt, ReadDouble("1" + std::string(400, '0')));
    EXPECT_EQ(0.0, ReadDouble("0." + std::string(400, '0') + "1"));
    EXPECT_EQ(std::nullopt, ReadDouble("0." + std::string(400, '0') + "1x"));
    EXPECT_EQ(std::nullopt, ReadDouble("0.0001e999999999999999999999"));
}

// The rules ignore the process locale: "." is the point even after the C
// library has switched to a locale whose separator is ",".
TEST(FieldRules, IndependentOfProcessLocale)
{
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(nullptr, std::setlocale(LC_ALL, "de_DE.UTF-8"))
        << "locale de_DE.UTF-8 missing: ./test generates it";
    EXPECT_EQ(3000.5, ReadDouble("3000.5"));
    EXPECT_EQ(std::nullopt, ReadDouble("3000,5"));
    EXPECT_EQ("0.5", WriteDouble(0.5));
    std::setlocale(LC_ALL, previous.c_str());
}

TEST(Range, BoundsAreInclusive)
{
    EXPECT_FALSE(InRange(0, 1, 50));
    EXPECT_TRUE(InRange(1, 1, 50));
    EXPECT_TRUE(InRange(50, 1, 50));
    EXPECT_FALSE(InRange(51, 1, 50));
    EXPECT_FALSE(InRange(kMaxUnsigned, 1, 50));
}

TEST(Messages, ExactTexts)
{
    EXPECT_EQ("Please enter a positive integer.", kPositiveIntegerMessage);
    EXPECT_EQ("Please enter a number.", kNumberMessage);
    EXPECT_EQ("Please enter an integer between 1 and 50.", RangeMessage(1, 50));
    EXPECT_EQ("Please enter an integer between 0 and 4294967295.", RangeMessage(0, kMaxUnsigned));
}

TEST(WriteUnsigned, PlainDecimal)
{
    EXPECT_EQ("4", WriteUnsigned(4));
    EXPECT_EQ("0", WriteUnsigned(0));
    EXPECT_EQ("4294967295", WriteUnsigned(kMaxUnsigned));
}

TEST(WriteDouble, FifteenSignificantDigitsAndThreeExponentDigits)
{
    const struct
    {
        double value;
        const char* expected;
    } cases[] = {
        {300.0, "300"},
        {3000.0, "3000"},
        {22.0, "22"},
        {0.1, "0.1"},
        {-2.5, "-2.5"},
        {0.0, "0"},
        {0.1 + 0.2, "0.3"},
        {0.00001, "1e-005"},
        {1.5e20, "1.5e+020"},
        {1e100, "1e+100"},
        {1e-300, "1e-300"},
        {123456789012345678.0, "1.23456789012346e+017"},
        {999999999999999.0, "999999999999999"},
        {kInf, "inf"},
        {-kInf, "-inf"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(row.expected, WriteDouble(row.value)) << "value " << row.value;
}

// Every finite value is written as a text that reads back to a finite value,
// so a field the program wrote is never refused; at the top of the range 15
// digits would round past the largest double.
TEST(WriteDouble, FiniteValuesReadBack)
{
    constexpr double kMax = std::numeric_limits<double>::max();
    const double cases[] = {kMax,
                            -kMax,
                            std::nextafter(kMax, 0.0),
                            1.79769313486231e308,
                            std::numeric_limits<double>::denorm_min(),
                            1e-320,
                            22.0};
    for (const double value : cases) {
        const auto read = ReadDouble(WriteDouble(value));
        ASSERT_TRUE(read.has_value()) << WriteDouble(value);
        EXPECT_TRUE(std::isfinite(*read)) << WriteDouble(value);
    }
    EXPECT_EQ(kMax, ReadDouble(WriteDouble(kMax)));
}

// An infinity written back into a field is refused when read again, so the
// next calculation asks for a number instead of computing with it.
TEST(WriteDouble, WrittenInfinityIsRefusedOnReading)
{
    EXPECT_EQ(std::nullopt, ReadDouble(WriteDouble(kInf)));
    EXPECT_EQ(std::nullopt, ReadDouble(WriteDouble(-kInf)));
}

} // namespace
