// SPDX-License-Identifier: GPL-3.0-or-later
// The Jacobi elliptic function sc = sn / cn at a fraction of the quarter
// period, for a modulus close to 1 given by its complement: what the all-pass
// design needs over wide bands, where forming the complement from the modulus
// would lose it.
#pragma once

namespace analysis {

// sc(t K(k), k) for the modulus k = sqrt(1 - kc^2), taking the complementary
// modulus kc (not the parameter m = k^2) and the fraction t of the quarter
// period K(k). See JacobiSc.cpp for the algorithm, domain and accuracy.
double JacobiScAtQuarterFraction(double t, double kc);

} // namespace analysis
