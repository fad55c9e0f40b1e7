#include "QuadratureNetwork.h"

#include <cmath>
#include <cstdint>

namespace {

// ComplementaryK stops after this many AGM steps. Only moduli far above 1
// (about 1e6 and more) reach it: their two means can stay one unit in the last
// place apart for ever.
constexpr int kMaxComplementaryKSteps = 1000;

// JacobiDn keeps a[0..kMaxDnSteps] and c[1..kMaxDnSteps]. An accepted modulus
// needs at most 40 steps (|k| = 1); the cap only bounds the arrays.
constexpr int kMaxDnSteps = 100;

constexpr double kComplementaryKTolerance = 1e-11;
constexpr double kDnTolerance = 1e-12;

double Pi()
{
    return 4.0 * std::atan2(1.0, 1.0);
}

} // namespace

CQuadratureNetwork::~CQuadratureNetwork() = default;

/*
 * ComplementaryK(k)
 *
 * Returns K(k'), the complete elliptic integral of the first kind of modulus
 * k' = sqrt(1 - k^2), given the modulus k (convention: modulus, not the
 * parameter m = k^2).
 *
 * Algorithm: the arithmetic-geometric mean M of 1 and k, since
 * K(k') = pi / (2 M(1, k)). Starting from a = 1, b = k, each step replaces
 * (a, b) by ((a + b) * 0.5, sqrt(a * b)); the loop ends once |a - b| < 1e-11
 * (a difference of exactly 1e-11 goes on; a NaN difference ends it) or after
 * kMaxComplementaryKSteps steps. The result is pi / (a + a) with the last
 * arithmetic mean, also when the cap ended the loop.
 *
 * Domain: meaningful for 0 < k <= 1. k = 1 gives pi/2 after one step.
 * k = 0 halves a until it falls below 1e-11 (37 steps) and gives pi * 2^36.
 * A negative k makes the first geometric mean NaN, which ends the loop at once
 * with pi / (1 + k): finite for -1 < k < 0, +inf at -1, negative below.
 *
 * Accuracy: the stopping rule bounds the relative error by about 1e-11 / M;
 * against Boost.Math at 50 digits, k = 0.1, 0.5 and 0.9 agree within 1e-14.
 */
double CQuadratureNetwork::ComplementaryK(double k)
{
    double a = 1.0;
    double b = k;
    int nSteps = 1;
    for (;;) {
        const double aNext = (a + b) * 0.5;
        const double bNext = std::sqrt(a * b);
        a = aNext;
        b = bNext;
        if (!(std::fabs(a - b) >= kComplementaryKTolerance))
            break;
        ++nSteps;
        if (nSteps > kMaxComplementaryKSteps)
            break;
    }
    return Pi() / (a + a);
}

/*
 * JacobiDn(u, k)
 *
 * Returns dn(u, k), the Jacobi delta amplitude of argument u and modulus k
 * (convention: modulus, not the parameter m = k^2).
 *
 * Special case first: |k| > 1 returns exactly 0.0. |k| = 1 and a NaN modulus
 * are accepted (a NaN does not compare as greater than 1).
 *
 * Algorithm (descending Landen transformation after the AGM, as in the
 * classical ellpj routine): a[0] = 1, b = sqrt(1 - k^2) with k^2 formed as
 * pow(k, 2); for n = 1, 2, ...
 *   c[n] = (a[n-1] - b) * 0.5, a[n] = (b + a[n-1]) * 0.5, b = sqrt(b * a[n-1]),
 * until |c[n]| < 1e-12 (equality goes on; a NaN ends it) or n reaches
 * kMaxDnSteps. With N the last step, phi = (2^N * a[N]) * u, then for
 * m = N..1: phi = (asin(sin(phi) * c[m] / a[m]) + phi) * 0.5. The result is
 * cos(phi0) / cos(phi1 - phi0), phi1 being the amplitude before the last
 * halving. The sign of k does not matter: it enters only as k^2.
 *
 * Domain: any u and |k| < 1. dn(0, k) = 1; k = 0 gives 1 for every finite u.
 * At |k| = 1, where dn(u, 1) = sech u, the routine does not give dn: b = 0
 * makes every c[n] / a[n] equal 1, the AGM halves a for 40 steps, and the
 * amplitude keeps the value u while |u| <= pi/2 and is folded onto +-pi/2
 * beyond: the result is cos u for |u| <= pi/2 and cos(pi/2) = 6.1e-17 for
 * every larger |u|. A modulus formed as sqrt(1 - c^2) from a complement c
 * below about 1e-8 rounds to exactly 1 and meets the same fate.
 *
 * Accuracy: against Boost.Math at 50 digits, about 1e-12 for 0 <= u <= 0.99 K
 * and 0 < k < 1. Near u = K both cosines of the last quotient approach 0 and
 * the accuracy falls off; at u = K the quotient is meaningless.
 */
double CQuadratureNetwork::JacobiDn(double u, double k)
{
    if (std::fabs(k) > 1.0)
        return 0.0;

    double a[kMaxDnSteps + 1];
    double c[kMaxDnSteps + 1];
    a[0] = 1.0;
    double b = std::sqrt(1.0 - std::pow(k, 2));

    int n = 1;
    for (;;) {
        c[n] = (a[n - 1] - b) * 0.5;
        a[n] = (b + a[n - 1]) * 0.5;
        b = std::sqrt(b * a[n - 1]);
        if (!(std::fabs(c[n]) >= kDnTolerance))
            break;
        if (n + 1 > kMaxDnSteps)
            break;
        ++n;
    }
    const int nLast = n;

    double phi = std::pow(2.0, nLast) * a[nLast] * u;
    double phiPrev = phi;
    for (int m = nLast; m >= 1; --m) {
        phiPrev = phi;
        phi = (std::asin(std::sin(phi) * c[m] / a[m]) + phi) * 0.5;
    }
    return std::cos(phi) / std::cos(phiPrev - phi);
}

/*
 * Calculate: with k = fLow / fHigh (formed as 1 / (fHigh / fLow)) and
 * k' = sqrt(1 - k^2), section j of N sits where dn maps
 * u_j = (2j - 1) K(k') / (2N) of the quarter period:
 *   F_j = fLow / dn(u_j, k'),  R_j = 1 / (2 pi F_j C) in kOhm.
 * The suppression is 20 log10(prod(F_j + fHigh) / prod(fHigh - F_j)).
 *
 * Every product and quotient is formed in the order written here: the results
 * are meant to be reproducible bit for bit. The two running products are kept
 * as doubles and may leave the double range (+inf, 0, NaN suppression); the
 * final quotient and its logarithm are taken in long double, so finite,
 * non-zero products always give a finite figure even where their quotient
 * would overflow a double.
 */
double CQuadratureNetwork::Calculate(int nSections, double dLowFreq, double dHighFreq,
                                     double dCapacitanceNf, double* pFreqs, double* pResistances)
{
    const double dCapacitance = dCapacitanceNf * 1e-9;
    const double pi = Pi();
    const double k = 1.0 / (dHighFreq / dLowFreq);
    const double kPrime = std::sqrt(1.0 - std::pow(k, 2));
    const double dQuarterPeriod = ComplementaryK(k);

    double dSumProduct = 1.0;
    double dDifferenceProduct = 1.0;
    if (nSections >= 1) {
        // N + N and 2j - 1 are exact in double for every int N, and cannot
        // overflow there as they could in int.
        const double dTwoN = static_cast<double>(nSections) + static_cast<double>(nSections);
        for (std::int64_t j = 1; static_cast<double>(j) <= static_cast<double>(nSections); ++j) {
            const double dOddIndex = static_cast<double>(2 * j - 1);
            const double u = (dOddIndex * dQuarterPeriod) / dTwoN;
            const double d = JacobiDn(u, kPrime);
            const double f = dLowFreq / d;
            dSumProduct = (f + dHighFreq) * dSumProduct;
            dDifferenceProduct = (dHighFreq - f) * dDifferenceProduct;
            pFreqs[j - 1] = f;
            pResistances[j - 1] = ((1.0 / ((f * pi) * 2.0)) / dCapacitance) * 0.001;
        }
    }

    const long double ratio =
        static_cast<long double>(dSumProduct) / static_cast<long double>(dDifferenceProduct);
    return static_cast<double>(20.0L * std::log10(ratio));
}
