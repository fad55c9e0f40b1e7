// SPDX-License-Identifier: GPL-3.0-or-later
// The elliptic design's frequencies at 50 digits from Boost.Math, the
// independent reference of the all-pass tests: with k = low / high,
// k' = sqrt(1 - k^2) and u_n = (2n - 1) K(k') / (2M), the all-pass poles
// low sc(u_n, k') and the polyphase section frequencies low / dn(u_n, k').
#pragma once

#include <boost/math/special_functions/ellint_1.hpp>
#include <boost/math/special_functions/jacobi_elliptic.hpp>
#include <boost/multiprecision/cpp_bin_float.hpp>

#include <vector>

namespace testing_support {

using Big50 = boost::multiprecision::cpp_bin_float_50;

struct Elliptic50
{
    Big50 sn;
    Big50 cn;
    Big50 dn;
};

// sn, cn and dn at t K(k') for the modulus k' whose complement is kc.
inline Elliptic50 EllipticAtQuarterFraction(const Big50& t, const Big50& kc)
{
    const Big50 kPrime = sqrt(1 - kc * kc);
    const Big50 u = t * boost::math::ellint_1(kPrime);
    Elliptic50 e;
    e.sn = boost::math::jacobi_elliptic(kPrime, u, &e.cn, &e.dn);
    return e;
}

inline Big50 OddFraction(int n, int sections)
{
    return Big50(2 * n - 1) / (2 * sections);
}

// The all-pass poles p_n = low sc(u_n, k'), n = 1..M.
inline std::vector<double> ReferencePoleHz(double low, double high, int sections)
{
    std::vector<double> poles;
    for (int n = 1; n <= sections; ++n) {
        const Elliptic50 e = EllipticAtQuarterFraction(OddFraction(n, sections), Big50(low) / high);
        poles.push_back(static_cast<double>(Big50(low) * e.sn / e.cn));
    }
    return poles;
}

// The polyphase section frequencies F_j = low / dn(u_j, k'), j = 1..M.
inline std::vector<double> ReferencePolyphaseHz(double low, double high, int sections)
{
    std::vector<double> hz;
    for (int j = 1; j <= sections; ++j) {
        const Elliptic50 e = EllipticAtQuarterFraction(OddFraction(j, sections), Big50(low) / high);
        hz.push_back(static_cast<double>(Big50(low) / e.dn));
    }
    return hz;
}

} // namespace testing_support
