// SPDX-License-Identifier: GPL-3.0-or-later
#include "MatchedRejection.h"

#include "Maths.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace analysis {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kDbPerNeper = 20.0 / std::numbers::ln10;

// Each factor |(f + F) / (f - F)| is at most about 4 / epsilon (f one unit in
// the last place from F), so a running product taken apart into its logarithm
// once it passes 1e150 can never overflow.
constexpr double kProductRescale = 1e150;

// The root search of one ripple ends when a Newton step moves less than this
// many units of relative rounding, or after kMaxRootSteps steps (safeguarded
// Newton from the geometric middle takes 4 on average and at most 11 over
// bands from 1.1:1 to 10^8:1 and 4 to 50 sections).
constexpr double kRootTolerance = 8.0 * std::numeric_limits<double>::epsilon();
constexpr int kMaxRootSteps = 200;

// ln prod |(f + F_j) / (f - F_j)|, +inf at a section frequency.
double LogRejection(double f, std::span<const double> sectionHz)
{
    double logSum = 0.0;
    double product = 1.0;
    for (double F : sectionHz) {
        if (f == F)
            return kInfinity;
        product *= std::fabs(f + F) / std::fabs(f - F);
        if (product > kProductRescale) {
            logSum += maths::Log(product);
            product = 1.0;
        }
    }
    return logSum + maths::Log(product);
}

struct Slope
{
    double first;  // d/df of LogRejection: sum 2 F / (F^2 - f^2)
    double second; // d2/df2: sum 4 F f / (F^2 - f^2)^2, positive for f > 0
};

Slope SlopeAt(double f, std::span<const double> sectionHz)
{
    // One division per term: F / gap and (F / gap) (f / gap), scaled once at
    // the end. Two interleaved sums let consecutive terms overlap.
    double first[2] = {0.0, 0.0};
    double second[2] = {0.0, 0.0};
    const std::size_t count = sectionHz.size();
    for (std::size_t j = 0; j < count; ++j) {
        const double F = sectionHz[j];
        const double inverseGap = 1.0 / ((F - f) * (F + f));
        const double term = F * inverseGap;
        first[j & 1u] += term;
        second[j & 1u] += term * (f * inverseGap);
    }
    return {2.0 * (first[0] + first[1]), 4.0 * (second[0] + second[1])};
}

// The root of the slope inside (lo, hi), where it is negative just above lo
// and positive just below hi and strictly increasing between: safeguarded
// Newton, falling back to the geometric middle of the bracket whenever a step
// would leave it.
double SlopeRoot(double lo, double hi, std::span<const double> sectionHz)
{
    double f = std::sqrt(lo * hi);
    for (int step = 0; step < kMaxRootSteps; ++step) {
        const Slope slope = SlopeAt(f, sectionHz);
        const double newton = slope.first / slope.second;
        // A Newton step this small leaves f within rounding of the root (a
        // zero or NaN slope ends the search too).
        if (!(std::fabs(newton) > kRootTolerance * f))
            return f;
        if (slope.first < 0.0)
            lo = f;
        else
            hi = f;
        double next = f - newton;
        if (!(next > lo && next < hi))
            next = std::sqrt(lo * hi);
        if (next == lo || next == hi) // the bracket is down to adjacent doubles
            return f;
        f = next;
    }
    return f;
}

bool IsPositiveFinite(double x)
{
    return x > 0.0 && x < kInfinity;
}

/*
 * VisitRippleMinima(low, high, F, visit)
 *
 * Calls visit(ln A, f) with the minimum of each ripple of the band in
 * ascending order and stops early, returning false, when visit returns false
 * or when ln A at a band edge is floorNeper or less.
 *
 * Special cases first: a single NaN minimum when low or high is not positive
 * and finite, low > high, or some F_j is not positive and finite; a single
 * minimum A(low) at low when low = high.
 *
 * Algorithm: with g = ln prod |(f + F_j)/(f - F_j)|, each term's derivative
 * -2 F / (f^2 - F^2) increases strictly with f on each side of F (its own
 * derivative is 4 F f / (f^2 - F^2)^2 > 0), so g' is strictly increasing on
 * every interval free of section frequencies, and g -> +inf at each of them.
 * The section frequencies inside the band (sorted, repeats merged) cut it into
 * ripples; on each, the minimum is at a band edge from which g rises into the
 * ripple (g'(low) >= 0, g'(high) <= 0) or else at the single root of g' inside,
 * found by safeguarded Newton (SlopeRoot). Below the lowest section frequency
 * g' > 0 and above the highest g' < 0, so the minimum there is at the band
 * edge, which the same rule finds; with no section at all g' = 0 and the
 * minimum is 0 at low. The band edges are compared with the floor first, since
 * they settle most comparisons at the cost of two evaluations.
 *
 * Cost: about (N + 1) ripples x 4 Newton steps x N terms and one copy of F.
 */
template <class Visit>
bool VisitRippleMinima(double lowHz, double highHz, std::span<const double> sectionHz,
                       double floorNeper, Visit visit)
{
    if (!IsPositiveFinite(lowHz) || !IsPositiveFinite(highHz) || lowHz > highHz ||
        !std::all_of(sectionHz.begin(), sectionHz.end(), IsPositiveFinite))
        return visit(kNaN, kNaN);

    const double lowValue = LogRejection(lowHz, sectionHz);
    const double highValue = LogRejection(highHz, sectionHz);
    if (lowHz == highHz)
        return visit(lowValue, lowHz);
    if (lowValue <= floorNeper || highValue <= floorNeper)
        return false;

    std::vector<double> poles;
    poles.reserve(sectionHz.size());
    for (double F : sectionHz) {
        if (F > lowHz && F < highHz)
            poles.push_back(F);
    }
    std::sort(poles.begin(), poles.end());
    poles.erase(std::unique(poles.begin(), poles.end()), poles.end());

    // Ripple i runs from edge[i] to edge[i + 1]; an end is closed only when
    // it is a band edge that is not itself a section frequency.
    const bool lowClosed = lowValue < kInfinity;
    const bool highClosed = highValue < kInfinity;
    const std::size_t ripples = poles.size() + 1;
    for (std::size_t i = 0; i < ripples; ++i) {
        const double lo = i == 0 ? lowHz : poles[i - 1];
        const double hi = i + 1 == ripples ? highHz : poles[i];
        double at = 0.0;
        double value = 0.0;
        if (i == 0 && lowClosed && SlopeAt(lowHz, sectionHz).first >= 0.0) {
            at = lowHz;
            value = lowValue;
        } else if (i + 1 == ripples && highClosed && SlopeAt(highHz, sectionHz).first <= 0.0) {
            at = highHz;
            value = highValue;
        } else {
            at = SlopeRoot(lo, hi, sectionHz);
            value = LogRejection(at, sectionHz);
        }
        if (!visit(value, at))
            return false;
    }
    return true;
}

} // namespace

/*
 * MatchedRejectionDb(hz, F)
 *
 * A(hz) = 20 log10 prod_j |(hz + F_j) / (hz - F_j)| in dB.
 *
 * Special cases first: +inf when hz equals some F_j exactly; 0 dB for no
 * sections and for hz = 0.
 *
 * Algorithm: the factors are multiplied and the running product is moved into
 * a sum of logarithms whenever it passes 1e150, so no product overflows and
 * only a few logarithms are taken. Every factor is >= 1 for hz, F_j > 0.
 *
 * Domain: hz >= 0 and F_j > 0. A negative hz gives -A(-hz); NaN in gives NaN.
 *
 * Accuracy: N + 1 roundings of the product and one of each logarithm, an
 * absolute error of about (N + 2) epsilon nepers, 2e-14 dB for N = 12.
 */
double MatchedRejectionDb(double hz, std::span<const double> sectionHz)
{
    return kDbPerNeper * LogRejection(hz, sectionHz);
}

RejectionMinimum MinimumMatchedRejection(double lowHz, double highHz,
                                         std::span<const double> sectionHz)
{
    return *MinimumMatchedRejectionAbove(lowHz, highHz, sectionHz, -kInfinity);
}

/*
 * MinimumMatchedRejectionAbove(low, high, F, floor)
 *
 * The smallest of the ripple minima (VisitRippleMinima) and the lowest f where
 * it falls, or nullopt as soon as one is floor or less. NaN for both fields
 * outside the domain; 0 dB at low with no sections; A(low) at low for
 * low = high.
 *
 * Accuracy: each root is found to a few units in the last place of f; g is
 * flat there, so the minimum is as exact as one evaluation of A (see
 * MatchedRejectionDb). Against a dense log grid refined by golden section in
 * long double, built networks of 4 to 8 sections agree within 3e-14 dB.
 */
std::optional<RejectionMinimum> MinimumMatchedRejectionAbove(double lowHz, double highHz,
                                                             std::span<const double> sectionHz,
                                                             double floorDb)
{
    const double floorNeper = floorDb / kDbPerNeper;
    RejectionMinimum best{kNaN, kNaN};
    double bestNeper = kInfinity;
    bool first = true;
    auto keepLowest = [&](double value, double at) {
        if (value <= floorNeper)
            return false;
        if (first || value < bestNeper) {
            first = false;
            bestNeper = value;
            best = {kDbPerNeper * value, at};
        }
        return true;
    };
    if (!VisitRippleMinima(lowHz, highHz, sectionHz, floorNeper, keepLowest))
        return std::nullopt;
    return best;
}

std::vector<RejectionMinimum> MatchedRejectionRippleMinima(double lowHz, double highHz,
                                                           std::span<const double> sectionHz)
{
    std::vector<RejectionMinimum> minima;
    VisitRippleMinima(lowHz, highHz, sectionHz, -kInfinity, [&](double value, double at) {
        minima.push_back({kDbPerNeper * value, at});
        return true;
    });
    return minima;
}

} // namespace analysis
