// SPDX-License-Identifier: GPL-3.0-or-later
// The numbers of the exports: part values in the letter-for-point code,
// capacitances back in nanofarads, JSON numbers.
#include "FileNumbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using exports::PartKind;

TEST(PartValueText, LetterForPoint)
{
    // Rows: the code of IEC 60062 (R, k, M, G, T for ohms; p, n, u, m for
    // farads), lower-case k, no trailing zeros; the last rows round to six
    // significant digits or run past the letters.
    const struct
    {
        double value;
        PartKind kind;
        const char* text;
    } cases[] = {
        {4.7, PartKind::Resistor, "4R7"},
        {470.0, PartKind::Resistor, "470R"},
        {4700.0, PartKind::Resistor, "4k7"},
        {21500.0, PartKind::Resistor, "21k5"},
        {1e6, PartKind::Resistor, "1M"},
        {2.2e6, PartKind::Resistor, "2M2"},
        {10e6, PartKind::Resistor, "10M"},
        {1e9, PartKind::Resistor, "1G"},
        {0.47, PartKind::Resistor, "0R47"},
        {0.047, PartKind::Resistor, "0R047"},
        {1.5e15, PartKind::Resistor, "1500T"},
        {23251.658009436397, PartKind::Resistor, "23k2517"},
        {999999.7, PartKind::Resistor, "1M"},
        {4.7e-12, PartKind::Capacitor, "4p7"},
        {100e-12, PartKind::Capacitor, "100p"},
        {22e-9, PartKind::Capacitor, "22n"},
        {22.0 * 1e-9, PartKind::Capacitor, "22n"},
        {4.7e-9, PartKind::Capacitor, "4n7"},
        {1e-6, PartKind::Capacitor, "1u"},
        {2.2e-6, PartKind::Capacitor, "2u2"},
        {1e-13, PartKind::Capacitor, "0p1"},
        {0.0, PartKind::Capacitor, "0"},
        {-1.0, PartKind::Resistor, "-1"},
        {std::numeric_limits<double>::infinity(), PartKind::Resistor, "inf"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(row.text, exports::PartValueText(row.value, row.kind)) << row.value;
}

// The nanofarads typed, however the program made farads of them: as the
// double nearest the decimal value, or as nF * 1e-9 in double.
TEST(FaradToNanofarad, GivesTheValueTyped)
{
    for (const double nf : {22.0, 15.0, 4.7, 33.0, 0.1, 100.0, 2.2, 1.0, 47.0, 68.0, 1e4, 1e-3}) {
        EXPECT_EQ(nf, exports::FaradToNanofarad(nf * 1e-9)) << nf;
        EXPECT_EQ(nf, exports::FaradToNanofarad(exports::ScaledByPowerOfTen(nf, -9))) << nf;
    }
    EXPECT_EQ(22.0, exports::FaradToNanofarad(2.2e-8));
    EXPECT_TRUE(std::isnan(exports::FaradToNanofarad(std::numeric_limits<double>::quiet_NaN())));
}

TEST(ScaledByPowerOfTen, MovesTheDecimalPoint)
{
    // 2.2e-8 * 1e9 in double is 22.000000000000004; 21500 * 1e-3 is exact.
    EXPECT_EQ(22.0, exports::ScaledByPowerOfTen(2.2e-8, 9));
    EXPECT_EQ(21.5, exports::ScaledByPowerOfTen(21500.0, -3));
    EXPECT_EQ(-0.1, exports::ScaledByPowerOfTen(-1e-10, 9));
    EXPECT_EQ(0.0, exports::ScaledByPowerOfTen(0.0, 9));
}

TEST(JsonNumber, ShortestOrNull)
{
    EXPECT_EQ("0.1", exports::JsonNumber(0.1));
    EXPECT_EQ("300", exports::JsonNumber(300.0));
    EXPECT_EQ("1e-320", exports::JsonNumber(1e-320));
    EXPECT_EQ("null", exports::JsonNumber(std::numeric_limits<double>::infinity()));
    EXPECT_EQ("null", exports::JsonNumber(-std::numeric_limits<double>::infinity()));
    EXPECT_EQ("null", exports::JsonNumber(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ("inf", exports::ShortestNumber(std::numeric_limits<double>::infinity()));
}

TEST(RoundedNumber, SignificantDigits)
{
    EXPECT_EQ("311.134", exports::RoundedNumber(311.13417234, 6));
    EXPECT_EQ("-0.0321738", exports::RoundedNumber(-0.0321738282722861, 6));
    EXPECT_EQ("1e+07", exports::RoundedNumber(1e7, 6));
}

} // namespace
