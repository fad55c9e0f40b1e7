// SPDX-License-Identifier: GPL-3.0-or-later
#include "ComplexMaths.h"

#include "Maths.h"

#include <cmath>

namespace maths {

namespace {

// Smith's quotient of a by b: the ratio of b's smaller part to its larger
// (never above 1 in magnitude) stands in for the squares of the textbook
// formula, which overflow or underflow long before the quotient does.
Complex SmithQuotient(Complex a, double c, double d)
{
    if (std::fabs(c) >= std::fabs(d)) {
        const double ratio = d / c;
        const double denominator = c + d * ratio;
        return {(a.real() + a.imag() * ratio) / denominator,
                (a.imag() - a.real() * ratio) / denominator};
    }
    const double ratio = c / d;
    const double denominator = c * ratio + d;
    return {(a.real() * ratio + a.imag()) / denominator,
            (a.imag() * ratio - a.real()) / denominator};
}

} // namespace

/*
 * Divide: the complex quotient a / b.
 *
 * Algorithm: Smith's (1962). With b = c + jd and |c| >= |d|, r = d / c and
 * a / b = ((re a + im a r) + j(im a - re a r)) / (c + d r); with |d| > |c| the
 * roles of c and d swap. Where b's larger part lies outside 2^-500 .. 2^500,
 * b is first scaled by a power of two, 2^-e with e the exponent of that part,
 * so that c and d lie within [-2, 2], and the quotient is scaled back by 2^-e.
 * Both scalings are exact (unless the quotient is subnormal), so they change
 * no digit; they keep d r and the denominator clear of overflow and underflow
 * for every finite b.
 *
 * Domain: a anything, b finite and non-zero. For b zero or not finite the
 * unscaled formula runs as IEEE arithmetic gives it (infinities or NaN), not
 * as C99's Annex G prescribes.
 *
 * Accuracy: each part is two products and a sum divided once, about three
 * roundings and the rounding of r: the error relative to |a / b| is within a
 * few ulps. A part much smaller than |a / b| (a near cancellation) carries that
 * error absolutely, not relative to itself.
 *
 * The same operations in the same order on every machine: the result is the
 * same to the last bit in the native programs and the web page, which the
 * standard libraries' own division (libgcc's, libc++'s) is not.
 */
Complex Divide(Complex a, Complex b)
{
    const double c = b.real();
    const double d = b.imag();
    const double larger = std::fmax(std::fabs(c), std::fabs(d));
    // Within 2^-500 .. 2^500 no step leaves the range and the scaling would
    // change no bit: it is left out, for speed. Zero, infinity and NaN have
    // no exponent to scale by.
    if ((larger >= 0x1p-500 && larger <= 0x1p500) || larger == 0.0 || !std::isfinite(larger))
        return SmithQuotient(a, c, d);
    const int exponent = std::ilogb(larger);
    const Complex quotient = SmithQuotient(a, std::scalbn(c, -exponent), std::scalbn(d, -exponent));
    return {std::scalbn(quotient.real(), -exponent), std::scalbn(quotient.imag(), -exponent)};
}

double Abs(Complex z)
{
    return Hypot(z.real(), z.imag());
}

double Arg(Complex z)
{
    return Atan2(z.imag(), z.real());
}

double Norm(Complex z)
{
    return z.real() * z.real() + z.imag() * z.imag();
}

Complex Polar(double r, double theta)
{
    return {r * Cos(theta), r * Sin(theta)};
}

Complex Exp(Complex z)
{
    return Polar(Exp(z.real()), z.imag());
}

} // namespace maths
