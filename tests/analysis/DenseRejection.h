// SPDX-License-Identifier: GPL-3.0-or-later
// An independent evaluation of a matched network's rejection for the tests:
// the product formula term by term in long double, and its minimum over a band
// from a dense logarithmic grid with every local grid minimum refined by golden
// section. It shares nothing with the library's derivative-based search.
#pragma once

#include <cmath>
#include <limits>
#include <span>

namespace testing_support {

// 20 log10 prod |(f + F) / (f - F)|, one logarithm per term, in long double.
inline long double DenseRejectionDb(long double f, std::span<const double> sectionHz)
{
    long double sum = 0.0L;
    for (double F : sectionHz) {
        if (f == F)
            return std::numeric_limits<long double>::infinity();
        sum += 20.0L * std::log10(std::fabs((f + F) / (f - F)));
    }
    return sum;
}

struct DenseMinimum
{
    double db;
    double hz;
};

// Golden-section search for the minimum of a function unimodal on [a, b],
// in log f; kGoldenSteps shrink the bracket by 0.618^200, far below rounding.
constexpr int kGoldenSteps = 200;

inline DenseMinimum RefineGolden(long double a, long double b, std::span<const double> sectionHz)
{
    const long double ratio = (std::sqrt(5.0L) - 1.0L) / 2.0L;
    long double lo = std::log(a);
    long double hi = std::log(b);
    long double x1 = hi - ratio * (hi - lo);
    long double x2 = lo + ratio * (hi - lo);
    long double f1 = DenseRejectionDb(std::exp(x1), sectionHz);
    long double f2 = DenseRejectionDb(std::exp(x2), sectionHz);
    for (int step = 0; step < kGoldenSteps && x1 < x2; ++step) {
        if (f1 <= f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - ratio * (hi - lo);
            f1 = DenseRejectionDb(std::exp(x1), sectionHz);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + ratio * (hi - lo);
            f2 = DenseRejectionDb(std::exp(x2), sectionHz);
        }
    }
    const long double at = std::exp(f1 <= f2 ? x1 : x2);
    return {static_cast<double>(f1 <= f2 ? f1 : f2), static_cast<double>(at)};
}

// The minimum over [low, high]: the smallest of the grid points (band edges
// included) and of the golden-section refinements around every grid point no
// higher than its neighbours.
inline DenseMinimum DenseMinimumDb(double low, double high, std::span<const double> sectionHz,
                                   int gridPoints = 20001)
{
    const long double logLow = std::log(static_cast<long double>(low));
    const long double step = (std::log(static_cast<long double>(high)) - logLow) / (gridPoints - 1);
    auto frequency = [&](int i) {
        if (i == 0)
            return static_cast<long double>(low);
        if (i == gridPoints - 1)
            return static_cast<long double>(high);
        return std::exp(logLow + step * i);
    };
    DenseMinimum best{std::numeric_limits<double>::infinity(), low};
    long double previous = std::numeric_limits<long double>::infinity();
    long double current = DenseRejectionDb(frequency(0), sectionHz);
    for (int i = 0; i < gridPoints; ++i) {
        const long double next = i + 1 < gridPoints ? DenseRejectionDb(frequency(i + 1), sectionHz)
                                                    : std::numeric_limits<long double>::infinity();
        if (current < best.db)
            best = {static_cast<double>(current), static_cast<double>(frequency(i))};
        if (current <= previous && current <= next && std::isfinite(current)) {
            const DenseMinimum refined = RefineGolden(
                frequency(i > 0 ? i - 1 : 0), frequency(i + 1 < gridPoints ? i + 1 : i), sectionHz);
            if (refined.db < best.db)
                best = refined;
        }
        previous = current;
        current = next;
    }
    return best;
}

} // namespace testing_support
