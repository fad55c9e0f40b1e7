// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Maths.h"

#include <complex>

// The complex operations the standard library leaves to each implementation,
// written once on the shared functions of Maths.h: the native build's
// libstdc++ divides through libgcc and takes abs, arg, exp and norm through
// glibc, the web page's libc++ does each its own way, and the results differ in
// the last bits. Addition, subtraction, multiplication and std::conj are the
// same in both (the textbook formulas) and stay the standard library's.

namespace maths {

using Complex = std::complex<double>;

// a / b. See ComplexMaths.cpp for the algorithm, domain and accuracy.
Complex Divide(Complex a, Complex b);
inline Complex Divide(double a, Complex b)
{
    return Divide(Complex(a, 0.0), b);
}

// |z| = hypot(re, im), within 1 ulp, without overflow or underflow on the way.
double Abs(Complex z);
// The argument of z in (-pi, pi], atan2(im, re).
double Arg(Complex z);
// |z|^2 as re^2 + im^2 (two products and a sum, each rounded once). libstdc++'s
// std::norm squares std::abs instead, so the two standard libraries differ.
double Norm(Complex z);
// r (cos theta + j sin theta).
Complex Polar(double r, double theta);
// e^z = e^re (cos im + j sin im).
Complex Exp(Complex z);

} // namespace maths
