// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Maths.h"

#include <cmath>
#include <cstddef>
#include <span>

namespace analysis {

// The golden-section refinement's stop: the bracket this narrow in ln f (or
// ln Omega), where every figure of the network is flat to far below 1e-9 dB,
// or kMaxGoldenSteps steps (100 narrow even a bracket as wide as the whole
// double range, 1400 in ln f, to 2e-18).
inline constexpr double kGoldenBracket = 1e-9;
inline constexpr int kMaxGoldenSteps = 100;

/*
 * GoldenSection: narrows [a, b] towards a low of value by golden section.
 *
 * What is computed: value(x) is called at the two inner points of [a, b] and
 * then once a step at the new inner point; the caller's value keeps the
 * lowest it met (with whatever it wants to remember of it), so this returns
 * nothing. For a value with one low in [a, b] the bracket closes on it; for
 * any other the points met are still points of [a, b].
 *
 * Algorithm: the classical section, inner points at 1 - 1/phi and 1/phi of
 * the bracket, the side of the higher inner point dropped (the right one on a
 * tie, so a flat value closes the bracket on a). It stops when the bracket is
 * no wider than kGoldenBracket, after kMaxGoldenSteps steps, or as soon as
 * stop() says so before a step (the caller's early way out, e.g. a value
 * already below what it looks for).
 *
 * Domain: a <= b, both finite. NaN values compare false and so drop the left
 * side: the search goes on and ends by its step cap.
 */
template <typename Value, typename Stop>
void GoldenSection(double a, double b, Value&& value, Stop&& stop)
{
    constexpr double kFraction = 0.6180339887498949; // 1 / golden ratio
    double c = b - kFraction * (b - a);
    double d = a + kFraction * (b - a);
    double fc = value(c);
    double fd = value(d);
    for (int step = 0; step < kMaxGoldenSteps && b - a > kGoldenBracket && !stop(); ++step) {
        if (fc <= fd) {
            b = d;
            d = c;
            fd = fc;
            c = b - kFraction * (b - a);
            fc = value(c);
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + kFraction * (b - a);
            fd = value(d);
        }
    }
}

// The same without an early stop.
template <typename Value> void GoldenSection(double a, double b, Value&& value)
{
    GoldenSection(a, b, value, [] { return false; });
}

// Every low of values over grid (a point not above its neighbours, an end
// point not above its one neighbour) with its bracket: low(i, a, b) is called
// with a and b the natural logs of the grid points either side of point i
// (its own at an end), in grid order, until it returns false. Returns whether
// every call returned true. grid and values are as long, and not empty.
template <typename Low>
bool ForEachGridLow(std::span<const double> grid, std::span<const double> values, Low&& low)
{
    const std::size_t last = grid.size() - 1;
    for (std::size_t i = 0; i <= last; ++i) {
        const bool belowLeft = i == 0 || values[i] <= values[i - 1];
        const bool belowRight = i == last || values[i] <= values[i + 1];
        if (!belowLeft || !belowRight)
            continue;
        if (!low(i, maths::Log(grid[i == 0 ? 0 : i - 1]),
                 maths::Log(grid[i == last ? last : i + 1])))
            return false;
    }
    return true;
}

} // namespace analysis
