// SPDX-License-Identifier: GPL-3.0-or-later
#include "QuadratureNetwork.h"

#include "Maths.h"

#include <cmath>
#include <cstdint>
#include <numbers>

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

// ln 4, exact to the double: doubling is exact.
constexpr double kLn4 = 2.0 * std::numbers::ln2;

// Decibels per neper of an amplitude ratio: 20 log10(x) = 8.686 ln(x).
constexpr double kDecibelsPerNeper = 20.0 * std::numbers::log10e;

double Pi()
{
    return 4.0 * maths::Atan2(1.0, 1.0);
}

// L = -ln q = pi K(k') / K(k), q the nome of the small modulus k, from
// ln(1/k) and k^2: L = ln(16 / k^2) - k^2 / 2 - 13 k^4 / 64 - ..., the k^4 term
// dropped (below 2e-21 for k <= 1 / kWideBandRatio; L is at least 25 there).
// k^2 underflowing to 0 only drops a term below 1e-308.
double NomeExponent(double logInverseModulus, double kSquared)
{
    return 2.0 * (logInverseModulus + kLn4) - 0.5 * kSquared;
}

// dn(u, k') from y = pi u / (2 K(k)) and L = NomeExponent: the theta-function
// quotient described at ComplementaryDn. Every power of q times a hyperbolic
// cosine is one exponential of a sum, so q may underflow and cosh 3y may
// exceed the double range without harm.
double DnFromNome(double y, double nomeExponent)
{
    const double L = nomeExponent;
    const double twoQCosh2y = maths::Exp(2.0 * y - L) + maths::Exp(-2.0 * y - L);
    const double qSquaredCosh3y =
        0.5 * (maths::Exp(3.0 * y - 2.0 * L) + maths::Exp(-3.0 * y - 2.0 * L));
    const double q = maths::Exp(-L);
    return (1.0 + twoQCosh2y) / ((1.0 + 2.0 * q) * (maths::Cosh(y) + qSquaredCosh3y));
}

bool IsWideBand(double bandRatio)
{
    return bandRatio > CQuadratureNetwork::kWideBandRatio && std::isfinite(bandRatio);
}

// Section frequencies of a band wider than kWideBandRatio (see Calculate).
void PlaceWideBandSections(std::int64_t nSections, double lowFreq, double highFreq,
                           double bandRatio, double* pFreqs)
{
    const double k = 1.0 / bandRatio;
    const double L = NomeExponent(maths::Log(bandRatio), k * k);
    const double fourN = 4.0 * static_cast<double>(nSections);
    for (std::int64_t j = 1; 2 * j - 1 <= nSections; ++j) {
        const double y = (static_cast<double>(2 * j - 1) * L) / fourN;
        const double dn = DnFromNome(y, L);
        const std::int64_t mirror = nSections - j;
        if (mirror != j - 1)
            pFreqs[mirror] = highFreq * dn;
        pFreqs[j - 1] = lowFreq / dn;
    }
}

// 20 log10(prod(F_j + fHigh) / prod(fHigh - F_j)) as a sum of the sections'
// logarithms, each log1p(2 F_j / (fHigh - F_j)) > 0 for F_j inside the band.
double SuppressionFromLogarithms(std::int64_t nSections, const double* pFreqs, double highFreq)
{
    double nepers = 0.0;
    for (std::int64_t i = 0; i < nSections; ++i) {
        const double f = pFreqs[i];
        nepers += maths::Log1p(2.0 * (f / (highFreq - f)));
    }
    return kDecibelsPerNeper * nepers;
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
 * k * k (the product, rounded once); for n = 1, 2, ...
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
    double b = std::sqrt(1.0 - k * k);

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

    double phi = maths::Pow(2.0, nLast) * a[nLast] * u;
    double phiPrev = phi;
    for (int m = nLast; m >= 1; --m) {
        phiPrev = phi;
        phi = (maths::Asin(maths::Sin(phi) * c[m] / a[m]) + phi) * 0.5;
    }
    return maths::Cos(phi) / maths::Cos(phiPrev - phi);
}

/*
 * ComplementaryDn(u, k)
 *
 * Returns dn(u, k'), the Jacobi delta amplitude of argument u and modulus
 * k' = sqrt(1 - k^2), given the complementary modulus k (convention: modulus,
 * not the parameter). It serves the k' that cannot be formed: below k = 1e-8,
 * 1 - k^2 rounds to 1 and JacobiDn would be handed k' = 1.
 *
 * Special case first: k = 0 returns sech u, which is dn(u, 1). The sign of k
 * does not matter.
 *
 * Algorithm: Jacobi's imaginary transformation gives dn(u, k') = dc(iu, k),
 * and the theta functions of the nome q of the small modulus k turn that into
 *   dn(u, k') = theta2(0) theta3(iy) / (theta3(0) theta2(iy)),  y = pi u / (2 K(k)),
 *             = (1 + 2q cosh 2y + 2q^4 cosh 4y + ...)
 *               / ((1 + 2q + ...) (cosh y + q^2 cosh 3y + q^6 cosh 5y + ...)),
 * since theta2(0) / theta3(0) = sqrt(k) = 2 q^(1/4) (1 + q^2 + ...) / (1 + 2q + ...).
 * The terms written up to q^2 cosh 3y are kept, with q = exp(-L) and
 * L = pi K(k') / K(k) from NomeExponent, and y = u / (1 + k^2 / 4), the
 * series of pi / (2 K(k)) without its k^4 term. No K is formed: the accuracy
 * rests on ln(1/k) alone.
 *
 * Domain: |k| <= 1 / kWideBandRatio and |u| <= K(k'), that is |y| <= L / 2.
 * There the dropped terms are below 2 k^4 relative (2e-20): q^4 cosh 4y and
 * q^6 cosh 5y stay below q^2 of the kept ones, q is about k^2 / 16, and the
 * k^4 terms of L and y move cosh y by less than ln(4/k) k^4 / 4. Below
 * k = 1e-161, q alone underflows to 0 where it no longer counts; its products
 * with the hyperbolic cosines are single exponentials and are kept. A
 * subnormal k (below 2.2e-308) makes ln(4/k) pass 710: cosh y overflows just
 * short of K(k') and the result there is 0. Larger |k| lose accuracy like k^4
 * (measured 9e-13 at k = 1e-3, 6e-9 at 1e-2). |u| beyond K(k') is not
 * served: the dropped terms grow like q^2 exp(4|y|), and for |y| > 710 the
 * result is 0 or NaN.
 *
 * Accuracy: the rounding of y is carried into cosh y, a relative error of
 * about |y| times a few units in the last place, y reaching ln(4/k) <= 710 at
 * u = K(k'). Against Boost.Math at 100 to 680 digits (enough to hold k^2
 * beside 1), k from 1e-5 to 1e-300, u from 0 to K(k') in tenths: largest
 * relative error 2.6e-14.
 */
double CQuadratureNetwork::ComplementaryDn(double u, double k)
{
    if (k == 0.0)
        return 1.0 / maths::Cosh(u);
    const double kSquared = k * k;
    const double y = u / (1.0 + 0.25 * kSquared);
    return DnFromNome(y, NomeExponent(-maths::Log(std::fabs(k)), kSquared));
}

/*
 * Calculate: with k = fLow / fHigh and k' = sqrt(1 - k^2), section j of N sits
 * where dn maps u_j = (2j - 1) K(k') / (2N) of the quarter period:
 *   F_j = fLow / dn(u_j, k'),  R_j = 1 / (2 pi F_j C) in kOhm.
 * The suppression is 20 log10(prod(F_j + fHigh) / prod(fHigh - F_j)).
 *
 * Bands up to kWideBandRatio, and inputs whose ratio fHigh / fLow is NaN,
 * infinite or negative, take k = 1 / (fHigh / fLow), K(k') from ComplementaryK
 * and dn from JacobiDn, and form every product and quotient in the order
 * written here. What is promised, and checked in ulps against Boost.Math at
 * 100 digits (OrdinaryBandAccuracyTest), is an accuracy, not the last bit
 * (another compiler or processor may round a step differently): F_j within
 * 64 eps up to the ratio 20, then falling as k shrinks, within 4e-11 at the
 * ratio 1e3, 7e-9 at 1e4 and 4e-8 at 1e5; R_j within 8 eps more than F_j.
 *
 * Wider bands of finite ratio would lose k inside k' (1 - k^2 rounds to 1 once
 * k < 1e-8, and every section lands at one frequency). They take dn from the
 * nome form of ComplementaryDn, with y_j = pi u_j / (2 K(k)) = (2j - 1) L / (4N)
 * and L = NomeExponent(ln(fHigh / fLow), k^2). Sections past the middle come
 * from the mirror identity dn(u) dn(K(k') - u) = k as F_j = fHigh dn(u_(N+1-j), k'),
 * so every dn is taken at y <= L / 4, where it is at least sqrt(k) and cosh y
 * stays below 1e155, and F_j F_(N+1-j) = fLow fHigh holds to rounding without
 * that product being formed. R_j = (0.001 / (2 pi C)) / F_j there, so that F_j
 * near the top of the double range does not overflow 2 pi F_j. Measured against
 * Boost.Math at 100 to 680 digits over ratios from 1e5 to 1.8e308: F_j and R_j
 * within 4e-14 relative.
 *
 * Suppression: the two running products are kept as doubles in section order
 * and, while both and their quotient end as normal numbers, the figure is
 * 20 log10 of that quotient (in double, not long double, whose width differs
 * between the native build and the web page). Many sections at high
 * frequencies overflow the sum product (50 sections near 1 MHz pass 1e308),
 * narrow bands underflow the difference product to 0 or to a subnormal that
 * has lost digits (a 1 : 1.0000014 band of 50 sections came out 0.65 dB high),
 * and two normal products may still have a quotient past the double's range;
 * the figure is then the sum over the sections of kDecibelsPerNeper
 * log1p(2 F_j / (fHigh - F_j)), positive logarithms of each section's factor
 * that no range limit touches. The products stay where they work, so that
 * those figures stay what they have been; the sum agrees with them within
 * 1e-13 relative (measured over 2e5 random bands), the difference coming from
 * log10 of a quotient near 1 in the products' form.
 *
 * For sections inside the band a normal final product also means that no
 * partial product lost digits: the difference factors fall with j, so once
 * below 1 they keep the product falling; the sum factors rise with j and all
 * exceed fHigh, so a sum product that falls and then rises again has factors
 * above 1/2 and, for N up to 1022, stays above the normal range's floor.
 */
double CQuadratureNetwork::Calculate(int nSections, double dLowFreq, double dHighFreq,
                                     double dCapacitanceNf, double* pFreqs, double* pResistances)
{
    if (nSections < 1)
        return 0.0;

    const double dCapacitance = dCapacitanceNf * 1e-9;
    const double pi = Pi();
    const double dBandRatio = dHighFreq / dLowFreq;
    if (IsWideBand(dBandRatio)) {
        PlaceWideBandSections(nSections, dLowFreq, dHighFreq, dBandRatio, pFreqs);
        const double dResistanceTimesFreq = 0.001 / ((pi * 2.0) * dCapacitance);
        for (std::int64_t i = 0; i < nSections; ++i)
            pResistances[i] = dResistanceTimesFreq / pFreqs[i];
    } else {
        const double k = 1.0 / dBandRatio;
        const double kPrime = std::sqrt(1.0 - k * k);
        const double dQuarterPeriod = ComplementaryK(k);
        // N + N and 2j - 1 are exact in double for every int N, and cannot
        // overflow there as they could in int.
        const double dTwoN = static_cast<double>(nSections) + static_cast<double>(nSections);
        for (std::int64_t j = 1; static_cast<double>(j) <= static_cast<double>(nSections); ++j) {
            const double dOddIndex = static_cast<double>(2 * j - 1);
            const double u = (dOddIndex * dQuarterPeriod) / dTwoN;
            const double d = JacobiDn(u, kPrime);
            const double f = dLowFreq / d;
            pFreqs[j - 1] = f;
            pResistances[j - 1] = ((1.0 / ((f * pi) * 2.0)) / dCapacitance) * 0.001;
        }
    }

    double dSumProduct = 1.0;
    double dDifferenceProduct = 1.0;
    for (std::int64_t i = 0; i < nSections; ++i) {
        const double f = pFreqs[i];
        dSumProduct = (f + dHighFreq) * dSumProduct;
        dDifferenceProduct = (dHighFreq - f) * dDifferenceProduct;
    }
    const double ratio = dSumProduct / dDifferenceProduct;
    if (!std::isnormal(dSumProduct) || !std::isnormal(dDifferenceProduct) || !std::isnormal(ratio))
        return SuppressionFromLogarithms(nSections, pFreqs, dHighFreq);
    return 20.0 * maths::Log10(ratio);
}
