// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The elementary functions every figure of the program goes through: musl's
// (third_party/musl), compiled into the native programs and the web page
// alike, so that both round each result the same way to the last bit. The
// system's libm is not used for these: glibc and the browser build's libm
// differ in the last bit, and glibc chooses its code by the CPU it runs on.
//
// sqrt, fabs, floor, ceil, round, trunc, ldexp, nextafter, remainder and the
// four operations are exact in IEEE arithmetic (or correctly rounded) on every
// machine and stay the standard library's.
//
// Accuracy, as musl states it: Exp, Log, Pow within 0.52 ulp; Sin, Cos, Tan
// within 1 ulp; the others within 1 ulp. Special values (infinities, NaN,
// overflow, underflow) follow C99 Annex F.

extern "C" {
double quadrature_maths_exp(double);
double quadrature_maths_expm1(double);
double quadrature_maths_log(double);
double quadrature_maths_log10(double);
double quadrature_maths_log1p(double);
double quadrature_maths_pow(double, double);
double quadrature_maths_sin(double);
double quadrature_maths_cos(double);
double quadrature_maths_tan(double);
double quadrature_maths_asin(double);
double quadrature_maths_atan(double);
double quadrature_maths_atan2(double, double);
double quadrature_maths_cosh(double);
double quadrature_maths_hypot(double, double);
}

namespace maths {

inline double Exp(double x)
{
    return quadrature_maths_exp(x);
}
// e^x - 1, accurate where x is small.
inline double Expm1(double x)
{
    return quadrature_maths_expm1(x);
}
inline double Log(double x)
{
    return quadrature_maths_log(x);
}
inline double Log10(double x)
{
    return quadrature_maths_log10(x);
}
// ln(1 + x), accurate where x is small.
inline double Log1p(double x)
{
    return quadrature_maths_log1p(x);
}
inline double Pow(double x, double y)
{
    return quadrature_maths_pow(x, y);
}
inline double Sin(double x)
{
    return quadrature_maths_sin(x);
}
inline double Cos(double x)
{
    return quadrature_maths_cos(x);
}
inline double Tan(double x)
{
    return quadrature_maths_tan(x);
}
inline double Asin(double x)
{
    return quadrature_maths_asin(x);
}
inline double Atan(double x)
{
    return quadrature_maths_atan(x);
}
// The angle of (x, y) in (-pi, pi], y first as in C.
inline double Atan2(double y, double x)
{
    return quadrature_maths_atan2(y, x);
}
inline double Cosh(double x)
{
    return quadrature_maths_cosh(x);
}
// sqrt(x^2 + y^2) without overflow or underflow on the way.
inline double Hypot(double x, double y)
{
    return quadrature_maths_hypot(x, y);
}

} // namespace maths
