// SPDX-License-Identifier: GPL-3.0-or-later
// A computed figure cut to its decimals by its kind: a gain, a rejection or a
// yield cut down, never reading better than computed; a measure (a frequency,
// a resistance) cut toward zero as the calculator cuts. The expected texts
// are worked out by hand, and checked against an exact model of the cut (the
// double's full decimal expansion cut as text) over many values.
#include "DisplayNumbers.h"
#include "CutDownModel.h"
#include "ResultTexts.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace {

using display::CutText;
using display::Figure;

constexpr double kInf = std::numeric_limits<double>::infinity();

// The value at 17 significant digits, for a failure's message.
std::string Digits17(double x)
{
    char buffer[40];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific, 16);
    return std::string(buffer, written.ptr);
}

double Below(double x)
{
    return std::nextafter(x, -kInf);
}

double Above(double x)
{
    return std::nextafter(x, kInf);
}

struct CutCase
{
    double value;
    int decimals;
    Figure figure;
    const char* expected;
    const char* why;
};

const CutCase kCutCases[] = {
    {-7.96, 1, Figure::MoreIsBetter, "-8,0", "a gain cut to the worse side, across a whole dB"},
    {-7.58, 1, Figure::MoreIsBetter, "-7,6", "a gain cut to the worse side"},
    {-7.96, 1, Figure::Measure, "-7,9", "a measure cut toward zero as before"},
    {-7.58, 1, Figure::Measure, "-7,5", "a measure cut toward zero as before"},
    {-7.5, 1, Figure::MoreIsBetter, "-7,5", "an exact step stays"},
    {-8.0, 1, Figure::MoreIsBetter, "-8,0", "a whole number stays"},
    {-0.25, 2, Figure::MoreIsBetter, "-0,25", "an exact step of two decimals stays"},
    {-2.0625, 3, Figure::MoreIsBetter, "-2,063", "half a step beyond goes to the next"},
    {Below(-7.5), 1, Figure::MoreIsBetter, "-7,6", "a hair below a step is below it"},
    {Below(-8.0), 1, Figure::MoreIsBetter, "-8,1", "a hair below a whole number"},
    {Below(-0.25), 2, Figure::MoreIsBetter, "-0,26", "a hair below a step of two decimals"},
    {Above(-7.5), 1, Figure::MoreIsBetter, "-7,5", "a hair above a step is that step"},
    {-0.7, 1, Figure::MoreIsBetter, "-0,7", "-0.7 lies a hair above -0.7 in binary"},
    {-7.7, 1, Figure::MoreIsBetter, "-7,8", "-7.7 lies a hair below -7.7 in binary"},
    {-0.96, 1, Figure::MoreIsBetter, "-1,0", "the carry reaches the whole part"},
    {-9.96, 1, Figure::MoreIsBetter, "-10,0", "the carry adds a digit"},
    {-1e-300, 1, Figure::MoreIsBetter, "-0,1", "a loss never reads as none"},
    {-1e-300, 1, Figure::Measure, "0,0", "a measure cut to zero has no sign"},
    {-0.0, 1, Figure::MoreIsBetter, "0,0", "minus zero is zero"},
    {96.49, 1, Figure::MoreIsBetter, "96,4", "a yield cut down, as before"},
    {-kInf, 1, Figure::MoreIsBetter, "—", "not finite: no figure"},
    {-45.678, 2, Figure::MoreIsBetter, "-45,68", "a rejection below zero, two decimals"},
};

TEST(CutText, CutsEachKindOfFigureItsWay)
{
    for (const CutCase& c : kCutCases)
        EXPECT_EQ(c.expected, CutText(c.value, c.decimals, c.figure, ","))
            << c.why << ": " << Digits17(c.value);
}

TEST(CutText, SeparatorOfMoreThanOneByteInACutDown)
{
    EXPECT_EQ("-8\u066B0", CutText(-7.96, 1, Figure::MoreIsBetter, "\u066B"));
}

// Over many values of the sizes the figures have, a figure where more is
// better is the exact cut down when negative, and reads as today when not.
TEST(CutText, MoreIsBetterIsTheExactCutDown)
{
    std::mt19937_64 random(20261217);
    std::uniform_real_distribution<double> size(-120.0, 120.0);
    for (int i = 0; i < 20000; ++i) {
        const double value = size(random);
        for (int decimals = 1; decimals <= display::kMostCutDecimals; ++decimals) {
            const std::string cut = CutText(value, decimals, Figure::MoreIsBetter, ",");
            if (value < 0.0)
                ASSERT_EQ(testing_support::CutDownModel(value, decimals, ","), cut)
                    << "value " << Digits17(value);
            else
                ASSERT_EQ(CutText(value, decimals, Figure::Measure, ","), cut);
        }
    }
}

} // namespace
