// SPDX-License-Identifier: GPL-3.0-or-later
// Which side the golden section drops: the higher inner point's, the right one
// on a tie, the left one when the values do not compare (NaN).
#include "GoldenSection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <limits>
#include <string>

namespace {

// The last point the search asked for, which lies in the final bracket.
template <typename Value> double LastPointMet(double a, double b, Value value)
{
    double last = std::numeric_limits<double>::quiet_NaN();
    analysis::GoldenSection(a, b, [&](double x) {
        last = x;
        return value(x);
    });
    return last;
}

struct SideCase
{
    const char* name;
    double (*value)(double);
    double expected; // the end of [0, 1] the bracket closes on
};

const SideCase kSideCases[] = {
    {"RisingDropsRight", [](double x) { return x; }, 0.0},
    {"FallingDropsLeft", [](double x) { return -x; }, 1.0},
    {"TieDropsRight", [](double) { return 1.0; }, 0.0},
    {"NanDropsLeft", [](double) { return std::numeric_limits<double>::quiet_NaN(); }, 1.0},
};

class GoldenSectionSide : public testing::TestWithParam<SideCase>
{};

TEST_P(GoldenSectionSide, ClosesOnTheKeptEnd)
{
    const SideCase& c = GetParam();
    const double last = LastPointMet(0.0, 1.0, c.value);
    // The bracket ends no wider than kGoldenBracket, or after the step cap at
    // 0.618^100 of its width: either way within 1e-6 of the end it kept.
    EXPECT_NEAR(last, c.expected, 1e-6) << std::setprecision(17) << "last point met " << last;
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldenSectionSide, testing::ValuesIn(kSideCases),
                         [](const testing::TestParamInfo<SideCase>& row) {
                             return std::string(row.param.name);
                         });

} // namespace
