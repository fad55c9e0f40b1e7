// SPDX-License-Identifier: GPL-3.0-or-later
// The elliptic design's frequencies at 50 digits from Boost.Math, the
// independent reference of the all-pass tests: with k = low / high,
// k' = sqrt(1 - k^2) and u_n = (2n - 1) K(k') / (2M), the all-pass poles
// low sc(u_n, k') and the polyphase section frequencies low / dn(u_n, k').
// Computed in EllipticReference.cpp, once for every suite: the 50-digit
// templates cost about ten seconds of compiling wherever they are instantiated.
#pragma once

#include <vector>

namespace testing_support {

// sc(t K(k'), k') = sn / cn at 50 digits, rounded once to a double, for the
// modulus k' whose complement is kc.
double ReferenceScAtQuarterFraction(double t, double kc);

// The all-pass poles p_n = low sc(u_n, k'), n = 1..M.
std::vector<double> ReferencePoleHz(double low, double high, int sections);

// The polyphase section frequencies F_j = low / dn(u_j, k'), j = 1..M.
std::vector<double> ReferencePolyphaseHz(double low, double high, int sections);

// The first-order all-pass coefficient (1 - p) / (1 + p) of a pole p (a
// double taken as exact), at 50 digits and rounded once.
double ReferenceAllpassCoefficient(double pole);

} // namespace testing_support
