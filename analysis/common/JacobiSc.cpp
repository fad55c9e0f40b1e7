// SPDX-License-Identifier: GPL-3.0-or-later
#include "JacobiSc.h"

#include "Maths.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>

namespace analysis {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The AGM stops once its two means agree to this relative difference: the
// next arithmetic mean is then within about 1e-19 of the limit, below
// rounding.
constexpr double kAgmTolerance = 1e-9;

// From b = 1e-300 the means agree to kAgmTolerance after 12 steps; the cap
// only bounds the arrays.
constexpr std::size_t kMaxAgmSteps = 40;

// sc for 0 < t <= 1/2, where the argument x = t pi / 2 is at most pi / 4.
double ScLowerHalf(double t, double kc)
{
    std::array<double, kMaxAgmSteps> arithmetic{};
    std::array<double, kMaxAgmSteps> geometric{};
    double a = 1.0;
    double b = kc;
    double mean = 0.5 * (a + b);
    std::size_t steps = 0;
    while (steps < kMaxAgmSteps) {
        arithmetic[steps] = a;
        geometric[steps] = b;
        ++steps;
        mean = 0.5 * (a + b);
        if (std::fabs(a - b) <= kAgmTolerance * a)
            break;
        b = std::sqrt(a * b);
        a = mean;
    }
    // The argument scaled by the AGM: u M(1, kc) = t K(k) M(1, kc) = t pi / 2,
    // exact to rounding whatever K is.
    const double x = t * (0.5 * std::numbers::pi);
    double ratio = maths::Cos(x) / maths::Sin(x);
    double c = mean * ratio;
    double dn = 1.0;
    for (std::size_t i = steps; i-- > 0;) {
        ratio *= c;
        c *= dn;
        dn = (geometric[i] + ratio) / (arithmetic[i] + ratio);
        ratio = c / arithmetic[i];
    }
    return 1.0 / c;
}

} // namespace

/*
 * JacobiScAtQuarterFraction(t, kc)
 *
 * Returns sc(u, k) = sn(u, k) / cn(u, k) at u = t K(k), where k is the
 * modulus whose complement is kc: k = sqrt(1 - kc^2) (convention: modulus and
 * complementary modulus, not the parameter m = k^2). sc rises from 0 at t = 0
 * to a pole at t = 1 (u = K), and sc((1 - t) K) = 1 / (kc sc(t K)).
 *
 * Special cases first: NaN when t is outside [0, 1] or NaN, or kc outside
 * (0, 1] or NaN; 0 at t = 0; +inf at t = 1; 1 / sqrt(kc) at t = 1/2.
 * kc = 1 (k = 0) gives tan(t pi / 2).
 *
 * Algorithm: Bulirsch's sncndn (Numer. Math. 7, 1965, 78-90) with the
 * complementary modulus as its input, so that kc enters the arithmetic-
 * geometric mean of 1 and kc exactly, however close k is to 1 (a band of
 * 10^8:1 has kc = 1e-8, of which 1 - k^2 would keep nothing). The descending
 * Gauss transformation reduces the modulus to zero, where cn / sn of the
 * scaled argument is cot(t pi / 2); run backwards it carries c = cs(u) up the
 * levels, and sc = 1 / c. Since u enters only as u M(1, kc) = t pi / 2, K is
 * never formed and the argument carries no rounding of it. For t > 1/2 the
 * reflection sc(t K) = 1 / (kc sc((1 - t) K)) keeps the argument at most
 * pi / 4, away from the pole (1 - t is exact there).
 *
 * Domain: 0 <= t <= 1 and 0 < kc <= 1, as above. kc below about 1e-154 makes
 * sc near t = 1 overflow to +inf.
 *
 * Accuracy: against Boost.Math at 50 digits, for every t = (2n - 1) / (2M)
 * with M up to 100 (both halves), the relative error is at most 3.0 epsilon
 * for kc >= 0.5, 6.1 epsilon for kc >= 1e-3, 10.1 at kc = 1e-5 and 15.4 at
 * kc = 1e-8: one or two roundings per AGM step. This is the error for the
 * t given; near the pole sc is ill-conditioned in t itself (a relative change
 * d of t changes sc by about d t / (1 - t) relative).
 */
double JacobiScAtQuarterFraction(double t, double kc)
{
    if (!(t >= 0.0 && t <= 1.0) || !(kc > 0.0 && kc <= 1.0))
        return kNaN;
    if (t == 0.0)
        return 0.0;
    if (t == 1.0)
        return std::numeric_limits<double>::infinity();
    if (t == 0.5)
        return 1.0 / std::sqrt(kc);
    if (t > 0.5)
        return 1.0 / (kc * ScLowerHalf(1.0 - t, kc));
    return ScLowerHalf(t, kc);
}

} // namespace analysis
