// SPDX-License-Identifier: GPL-3.0-or-later
// The complex helpers against the same operations in 50-digit arithmetic:
// the quotient within a few ulps of |a / b| wherever it is a normal double,
// also where the textbook formula's |b|^2 overflows or underflows, and abs,
// arg, norm and exp (through polar) within the accuracy of the functions they use.
#include "ComplexMaths.h"
#include "Reference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using maths::Complex;
using maths_test::UlpError;
using maths_test::Wide;
namespace mp = boost::multiprecision;

struct WideComplex
{
    Wide re, im;
};

WideComplex ExactQuotient(Complex a, Complex b)
{
    const Wide c(b.real()), d(b.imag()), p(a.real()), q(a.imag());
    const Wide denominator = c * c + d * d;
    return {(p * c + q * d) / denominator, (q * c - p * d) / denominator};
}

// |actual - exact| / |exact| in units of the double's epsilon.
double RelativeError(Complex actual, const WideComplex& exact)
{
    const Wide dRe = Wide(actual.real()) - exact.re, dIm = Wide(actual.imag()) - exact.im;
    const Wide size = mp::sqrt(exact.re * exact.re + exact.im * exact.im);
    return (mp::sqrt(dRe * dRe + dIm * dIm) / size).convert_to<double>() /
           std::numeric_limits<double>::epsilon();
}

std::string Text(Complex z)
{
    std::ostringstream out;
    out << std::setprecision(17) << "(" << z.real() << ", " << z.imag() << ")";
    return out.str();
}

// Smith's quotient: four roundings a part and that of the ratio; 4 eps
// relative to |a / b| holds them (each rounding is at most eps / 2 of a term
// no larger than |a / b| times a factor below 2).
constexpr double kQuotientEps = 4.0;

// atan2 away from the first quadrant is pi - atan(|y / x|) or the like: one
// more rounding than atan's 1 ulp (1.1 ulp seen), so 2 ulps.
constexpr double kAtan2Ulps = 2.0;

TEST(ComplexDivideTest, WithinFewUlpsOfFiftyDigitsOverTheWholeRange)
{
    std::mt19937_64 random(20261218);
    std::uniform_real_distribution<double> part(-1.0, 1.0), exponent(-250.0, 250.0);
    for (int i = 0; i < 5000; ++i) {
        // Each of a and b at its own scale, from 1e-250 to 1e250: the
        // quotient's range is the double's own.
        const double sa = std::exp2(exponent(random)), sb = std::exp2(4.0 * exponent(random));
        const Complex a(part(random) * sa, part(random) * sa);
        const Complex b(part(random) * sb, part(random) * sb);
        const Complex q = maths::Divide(a, b);
        const WideComplex exact = ExactQuotient(a, b);
        // Quotients past the double's range, or among the subnormals
        // (whose spacing is not relative), are not asked for.
        const double size =
            mp::sqrt(exact.re * exact.re + exact.im * exact.im).convert_to<double>();
        if (!(size > 0x1p-960 && size < 0x1p1020))
            continue;
        ASSERT_LE(RelativeError(q, exact), kQuotientEps)
            << Text(a) << " / " << Text(b) << ": expected "
            << Text({exact.re.convert_to<double>(), exact.im.convert_to<double>()}) << ", actual "
            << Text(q);
    }
}

// Where c^2 + d^2 leaves the double's range the quotient does not: the
// textbook formula gives 0, infinity or NaN there.
TEST(ComplexDivideTest, QuotientsWhoseDivisorSquaresLeaveTheRange)
{
    const struct
    {
        Complex a, b;
    } cases[] = {
        {{1e300, 0.0}, {1e300, 1e300}},  {{1e-300, 2e-300}, {1e-300, 1e-300}},
        {{3.0, 4.0}, {1e-200, 2e-200}},  {{3e300, -4e300}, {2e300, 1e299}},
        {{1e-300, 0.0}, {0.0, 1e-310}},  {{0.5, 0.0}, {1.0 + 1e-3, 2e-3}},
        {{-7.0, 0.25}, {1e154, -3e154}}, {{1e-160, 1e-160}, {1e-170, 3e-170}},
    };
    for (const auto& c : cases) {
        const Complex q = maths::Divide(c.a, c.b);
        const WideComplex exact = ExactQuotient(c.a, c.b);
        EXPECT_LE(RelativeError(q, exact), kQuotientEps)
            << Text(c.a) << " / " << Text(c.b) << ": expected "
            << Text({exact.re.convert_to<double>(), exact.im.convert_to<double>()}) << ", actual "
            << Text(q);
    }
    EXPECT_EQ(maths::Divide(Complex(6.0, 8.0), Complex(3.0, 4.0)), Complex(2.0, 0.0));
    EXPECT_EQ(maths::Divide(2.0, Complex(0.0, 4.0)), Complex(0.0, -0.5));
}

TEST(ComplexFunctionsTest, AbsArgNormExpAgainstFiftyDigits)
{
    std::mt19937_64 random(20261218);
    std::uniform_real_distribution<double> part(-1e3, 1e3), small(-30.0, 30.0);
    for (int i = 0; i < 2000; ++i) {
        const Complex z(part(random), part(random));
        const Wide re(z.real()), im(z.imag());
        ASSERT_LE(UlpError(maths::Abs(z), mp::sqrt(re * re + im * im)), 1.0) << Text(z);
        ASSERT_LE(UlpError(maths::Arg(z), mp::atan2(im, re)), kAtan2Ulps) << Text(z);
        // Two products and a sum: within 1.5 ulp of the exact sum of squares.
        ASSERT_LE(UlpError(maths::Norm(z), re * re + im * im), 1.5) << Text(z);

        // Polar and Exp: a product of the modulus with cos or sin, each
        // within 1 ulp, so within 2.5 ulp of each exact part of size r; the
        // part's own ulp may be smaller where it is near zero.
        const Complex w(small(random), part(random));
        const Complex e = maths::Exp(w);
        const Wide modulus = mp::exp(Wide(w.real()));
        const Wide exactRe = modulus * mp::cos(Wide(w.imag()));
        const Wide exactIm = modulus * mp::sin(Wide(w.imag()));
        const double ulpOfModulus = std::ldexp(1.0, std::ilogb(modulus.convert_to<double>()) - 52);
        ASSERT_LE(mp::abs(Wide(e.real()) - exactRe).convert_to<double>(), 2.5 * ulpOfModulus)
            << "exp" << Text(w);
        ASSERT_LE(mp::abs(Wide(e.imag()) - exactIm).convert_to<double>(), 2.5 * ulpOfModulus)
            << "exp" << Text(w);
    }
}

} // namespace
