// SPDX-License-Identifier: GPL-3.0-or-later
#include "SectionCount.h"

#include "Maths.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace analysis {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
constexpr double kDbPerNeper = 20.0 / std::numbers::ln10;

// The AGM doubles its correct digits each step once a and b are within a
// factor of two; from b = 1e-300 that takes 14 steps, so 64 only bounds a
// loop that a NaN could otherwise keep going.
constexpr int kMaxAgmSteps = 64;

// Theta series terms Q^(n^2) fall below epsilon after n = 38 for the widest
// band a double can hold (Q = exp(-0.028), low / high = 1e-300).
constexpr int kMaxThetaTerms = 1000;

// The arithmetic-geometric mean of 1 and b, 0 <= b <= 1.
double ArithmeticGeometricMean(double b)
{
    double a = 1.0;
    for (int step = 0; step < kMaxAgmSteps && a - b > 2.0 * kEpsilon * a; ++step) {
        const double mean = 0.5 * (a + b);
        b = std::sqrt(a * b);
        a = mean;
    }
    return a;
}

// ln q, q = exp(-pi K(k) / K(k')) with k = low / high, from
// K(k) / K(k') = M(1, k) / M(1, k') (K(k) = pi / (2 M(1, k'))). k' is formed
// from (high - low) / high, exact for a narrow band, not from 1 - k^2.
double LogNome(double lowHz, double highHz)
{
    const double k = lowHz / highHz;
    const double oneMinusK = (highHz - lowHz) / highHz;
    const double kPrime = std::sqrt(oneMinusK * (2.0 - oneMinusK));
    return -std::numbers::pi * ArithmeticGeometricMean(k) / ArithmeticGeometricMean(kPrime);
}

// ln(theta_3(Q) / (theta_2(Q) / (2 Q^(1/4)))) for ln Q = logQ < 0:
// ln(1 + 2 sum_{n>=1} Q^(n^2)) - ln(sum_{n>=0} Q^(n(n+1))).
double LogThetaRatio(double logQ)
{
    double theta3 = 1.0;
    double theta2 = 1.0;
    for (int n = 1; n <= kMaxThetaTerms; ++n) {
        const double dn = static_cast<double>(n);
        const double square = maths::Exp(logQ * dn * dn);
        const double oblong = maths::Exp(logQ * dn * (dn + 1.0));
        theta3 += 2.0 * square;
        theta2 += oblong;
        if (square < kEpsilon)
            break;
    }
    return maths::Log(theta3) - maths::Log(theta2);
}

bool IsPositiveFinite(double x)
{
    return x > 0.0 && x < kInfinity;
}

} // namespace

/*
 * DesignRejectionDb(low, high, N)
 *
 * The minimum rejection over [low, high] of the N-section network whose
 * section frequencies are F_j = low / dn((2j - 1) K(k') / (2N), k'), k = low /
 * high: the suppression 20 log10 prod (high + F_j) / (high - F_j) of the
 * calculator, which is also the rejection at every other extremum of this
 * equiripple network.
 *
 * Relation: with q = exp(-pi K(k) / K(k')) (the nome of k'), the leakage
 * delta = 10^(-A/20) satisfies delta^2 = l, where l is the modulus of nome
 * q^(4N):  K(l') / K(l) = 4N K(k) / K(k')  (the degree equation), i.e.
 *     delta = theta_2(q^(4N)) / theta_3(q^(4N))
 *           = 2 q^N sum_{n>=0} q^(4N n(n+1)) / (1 + 2 sum_{n>=1} q^(4N n^2)),
 *     A = 20 log10(1 + 2 sum q^(4N n^2)) - 20 log10(sum q^(4N n(n+1)))
 *         - 20 log10 2 - 20 N log10 q.
 * For large N, A grows by -20 log10 q per section. This is Zolotarev's third
 * problem for [low, high] against [-high, -low] (the product's value at -f is
 * its reciprocal at f), whose least deviation delta^2 is the modulus of the
 * degree-4N transformation of k'. The relation agreed with the product over
 * the section frequencies at 40 digits for bands 1.1:1 to 10^8:1 and
 * N = 1..20; the tests hold it to Boost.Math at 50 digits and to the
 * calculator.
 *
 * Special cases first: N < 1 gives 0 dB (no network); low = high gives +inf;
 * NaN when low or high is not positive and finite or low > high; a band ratio
 * so wide that low / high underflows to 0 gives 0 dB.
 *
 * Algorithm: ln q from two arithmetic-geometric means, then the two theta
 * series in logarithms, so q^N may underflow without harm (A stays finite and
 * exact up to any N).
 *
 * Accuracy: against the product formula over the exact section frequencies
 * (Boost.Math at 50 digits) for bands 1.1:1 to 10^8:1 and N = 1..200, the
 * relative error is below 1e-15 and the absolute error below 2e-15 dB where A
 * is under 1 dB; 1.8e-12 dB at 200 sections over 1.0-1.1 MHz (7,700 dB).
 */
double DesignRejectionDb(double lowHz, double highHz, int sections)
{
    if (!IsPositiveFinite(lowHz) || !IsPositiveFinite(highHz) || lowHz > highHz)
        return kNaN;
    if (sections < 1)
        return 0.0;
    if (lowHz == highHz)
        return kInfinity;
    const double logNome = LogNome(lowHz, highHz);
    if (logNome == 0.0)
        return 0.0;
    const double logX = static_cast<double>(sections) * logNome; // ln q^N
    return kDbPerNeper * (LogThetaRatio(4.0 * logX) - std::numbers::ln2 - logX);
}

/*
 * FewestSections: DesignRejectionDb rises strictly with N (q < 1), so a
 * bisection over 1..maxSections finds the first N that reaches the target in
 * at most 8 evaluations for 200. A target at or below the one-section design
 * gives 1. Near a boundary the answer follows this relation. The
 * calculator's own suppression agrees with it within 1e-9 dB for band ratios
 * up to 20 (N <= 50), 2e-7 dB at 1000:1 and 2e-5 dB at 10^4:1, where its
 * section placement loses digits; only a target that close to a design figure
 * can get a count one apart from the calculator's.
 */
std::optional<int> FewestSections(double lowHz, double highHz, double targetDb, int maxSections)
{
    if (maxSections < 1 || std::isnan(targetDb) || std::isnan(DesignRejectionDb(lowHz, highHz, 1)))
        return std::nullopt;
    if (!(DesignRejectionDb(lowHz, highHz, maxSections) >= targetDb))
        return std::nullopt;
    if (DesignRejectionDb(lowHz, highHz, 1) >= targetDb)
        return 1;
    int fallsShort = 1;
    int reaches = maxSections;
    while (reaches - fallsShort > 1) {
        const int middle = fallsShort + (reaches - fallsShort) / 2;
        if (DesignRejectionDb(lowHz, highHz, middle) >= targetDb)
            reaches = middle;
        else
            fallsShort = middle;
    }
    return reaches;
}

/*
 * QuickToleranceEstimateDb: the designed leakage 10^(-A/20) plus sigma / 4,
 * the residue the part deviations add, taken in amplitude; sigma combines the
 * resistor and capacitor deviations as independent. The sign of a tolerance
 * does not matter. Zero tolerances give designDb back; an infinite designDb
 * gives the floor -20 log10(sigma / 4) the deviations alone leave.
 */
double QuickToleranceEstimateDb(double designDb, double resistorPct, double capacitorPct,
                                Distribution distribution)
{
    const double sigma = maths::Hypot(RelativeSigma(resistorPct, distribution),
                                      RelativeSigma(capacitorPct, distribution));
    if (sigma == 0.0)
        return designDb;
    return -20.0 * maths::Log10(maths::Pow(10.0, -designDb / 20.0) + sigma / 4.0);
}

} // namespace analysis
