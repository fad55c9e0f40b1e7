// SPDX-License-Identifier: GPL-3.0-or-later
// The shared elementary functions against Boost.Multiprecision at 50 digits:
// each within the accuracy musl states for it, over its range, at arguments
// drawn from a fixed seed. They are compiled from musl's sources into this
// build, so this also shows that the sources came in whole and were compiled
// exactly (a contraction into fma or a relaxed rule would not change the
// bound much, but a wrong table or a lost branch would).
#include "Maths.h"
#include "Reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iomanip>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using maths_test::UlpError;
using maths_test::Wide;
namespace mp = boost::multiprecision;

struct OneArgument
{
    std::string name;
    std::function<double(double)> function;
    std::function<Wide(const Wide&)> exact;
    double from, to; // the arguments drawn, uniformly
    bool logScale;   // drawn as exp(uniform) between exp(from) and exp(to)
    double ulps;     // the accuracy musl states
};

// musl: exp and log within 0.52 ulp (their own error analyses), the fdlibm
// functions within 1 ulp.
const std::vector<OneArgument>& OneArgumentFunctions()
{
    static const std::vector<OneArgument> table = {
        {"Exp", maths::Exp, [](const Wide& x) { return mp::exp(x); }, -700.0, 700.0, false, 0.52},
        {"Expm1", maths::Expm1, [](const Wide& x) { return mp::expm1(x); }, -2.0, 2.0, false, 1.0},
        {"Log", maths::Log, [](const Wide& x) { return mp::log(x); }, -700.0, 700.0, true, 0.52},
        {"Log10", maths::Log10, [](const Wide& x) { return mp::log10(x); }, -700.0, 700.0, true,
         1.0},
        {"Log1p", maths::Log1p, [](const Wide& x) { return mp::log1p(x); }, -0.9, 4.0, false, 1.0},
        {"Sin", maths::Sin, [](const Wide& x) { return mp::sin(x); }, -1e4, 1e4, false, 1.0},
        {"Cos", maths::Cos, [](const Wide& x) { return mp::cos(x); }, -1e4, 1e4, false, 1.0},
        {"Tan", maths::Tan, [](const Wide& x) { return mp::tan(x); }, -1e4, 1e4, false, 1.0},
        {"Asin", maths::Asin, [](const Wide& x) { return mp::asin(x); }, -1.0, 1.0, false, 1.0},
        {"Atan", maths::Atan, [](const Wide& x) { return mp::atan(x); }, -50.0, 50.0, true, 1.0},
        {"Cosh", maths::Cosh, [](const Wide& x) { return mp::cosh(x); }, -700.0, 700.0, false, 1.0},
    };
    return table;
}

TEST(MathsFunctionsTest, EachWithinItsStatedUlpsOfFiftyDigits)
{
    for (const OneArgument& f : OneArgumentFunctions()) {
        std::mt19937_64 random(20261218);
        std::uniform_real_distribution<double> uniform(f.from, f.to);
        double worst = 0.0;
        for (int i = 0; i < 2000; ++i) {
            const double u = uniform(random);
            const double x = f.logScale ? std::exp(u) : u;
            const Wide exact = f.exact(Wide(x));
            const double actual = f.function(x);
            const double ulps = UlpError(actual, exact);
            worst = std::max(worst, ulps);
            ASSERT_LE(ulps, f.ulps)
                << f.name << "(" << testing::PrintToString(x) << "): expected "
                << std::setprecision(17) << exact.convert_to<double>() << ", actual " << actual;
        }
        RecordProperty(f.name + "_worst_ulps", std::to_string(worst));
    }
}

// Two arguments: pow within 0.52 ulp (musl), hypot within 1 ulp; atan2 away
// from the first quadrant is pi - atan(|y / x|) or the like, one rounding more
// than atan's 1 ulp (1.1 ulp seen), so 2 ulps.
constexpr double kAtan2Ulps = 2.0;

TEST(MathsFunctionsTest, PowAtan2HypotWithinTheirStatedUlps)
{
    std::mt19937_64 random(20261218);
    std::uniform_real_distribution<double> logBase(-20.0, 20.0), power(-15.0, 15.0);
    std::uniform_real_distribution<double> coordinate(-1e3, 1e3), logScale(-300.0, 300.0);
    for (int i = 0; i < 2000; ++i) {
        const double x = std::exp(logBase(random));
        const double y = power(random);
        const double pow = maths::Pow(x, y);
        const Wide powExact = mp::pow(Wide(x), Wide(y));
        ASSERT_LE(UlpError(pow, powExact), 0.52)
            << "Pow(" << std::setprecision(17) << x << ", " << y << "): expected "
            << powExact.convert_to<double>() << ", actual " << pow;

        const double a = coordinate(random), b = coordinate(random);
        const double angle = maths::Atan2(a, b);
        const Wide angleExact = mp::atan2(Wide(a), Wide(b));
        ASSERT_LE(UlpError(angle, angleExact), kAtan2Ulps)
            << "Atan2(" << std::setprecision(17) << a << ", " << b << "): expected "
            << angleExact.convert_to<double>() << ", actual " << angle;

        // Far beyond the square's range both ways: hypot forms no square.
        const double scale = std::exp(logScale(random));
        const double p = a * scale, q = b * scale;
        const double length = maths::Hypot(p, q);
        const Wide lengthExact = mp::sqrt(Wide(p) * Wide(p) + Wide(q) * Wide(q));
        ASSERT_LE(UlpError(length, lengthExact), 1.0)
            << "Hypot(" << std::setprecision(17) << p << ", " << q << "): expected "
            << lengthExact.convert_to<double>() << ", actual " << length;
    }
}

// Where the true value is a double, an error below 1 ulp leaves only it: the
// decades the program's axes and series are built on come out exact.
TEST(MathsFunctionsTest, ExactValuesComeOutExact)
{
    for (int decade = -300; decade <= 300; ++decade) {
        const double power = maths::Pow(10.0, decade);
        const Wide exact = mp::pow(Wide(10), decade);
        if (decade >= 0 && decade <= 22) // 10^22 is the last power of ten a double holds
            ASSERT_EQ(power, exact.convert_to<double>()) << "10^" << decade;
        ASSERT_LE(UlpError(power, exact), 0.52) << "10^" << decade;
        if (decade >= 0 && decade <= 22)
            ASSERT_EQ(maths::Log10(power), decade) << "log10 10^" << decade;
    }
    EXPECT_EQ(maths::Exp(0.0), 1.0);
    EXPECT_EQ(maths::Log(1.0), 0.0);
    EXPECT_EQ(maths::Sin(0.0), 0.0);
    EXPECT_EQ(maths::Cos(0.0), 1.0);
    EXPECT_EQ(maths::Atan2(0.0, 1.0), 0.0);
    EXPECT_EQ(maths::Hypot(3.0, 4.0), 5.0);
}

// The special values of C99 Annex F that the program meets at its edges.
TEST(MathsFunctionsTest, SpecialValuesAsC99Says)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(maths::Exp(1000.0), inf);
    EXPECT_EQ(maths::Exp(-1000.0), 0.0);
    EXPECT_EQ(maths::Log(0.0), -inf);
    EXPECT_TRUE(std::isnan(maths::Log(-1.0)));
    EXPECT_EQ(maths::Log10(inf), inf);
    EXPECT_EQ(maths::Log1p(-1.0), -inf);
    EXPECT_EQ(maths::Pow(0.0, -1.0), inf);
    EXPECT_EQ(maths::Pow(-2.0, 3.0), -8.0);
    EXPECT_TRUE(std::isnan(maths::Pow(-2.0, 0.5)));
    EXPECT_EQ(maths::Cosh(1000.0), inf);
    EXPECT_EQ(maths::Hypot(inf, std::numeric_limits<double>::quiet_NaN()), inf);
    EXPECT_TRUE(std::isnan(maths::Sin(inf)));
}

} // namespace
