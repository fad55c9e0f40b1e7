// SPDX-License-Identifier: GPL-3.0-or-later
#include "EllipticReference.h"

#include <boost/math/special_functions/ellint_1.hpp>
#include <boost/math/special_functions/jacobi_elliptic.hpp>
#include <boost/multiprecision/cpp_bin_float.hpp>

namespace testing_support {

namespace {

using Big50 = boost::multiprecision::cpp_bin_float_50;

struct Elliptic50
{
    Big50 sn;
    Big50 cn;
    Big50 dn;
};

// sn, cn and dn at t K(k') for the modulus k' whose complement is kc.
Elliptic50 EllipticAtQuarterFraction(const Big50& t, const Big50& kc)
{
    const Big50 kPrime = sqrt(1 - kc * kc);
    const Big50 u = t * boost::math::ellint_1(kPrime);
    Elliptic50 e;
    e.sn = boost::math::jacobi_elliptic(kPrime, u, &e.cn, &e.dn);
    return e;
}

Big50 OddFraction(int n, int sections)
{
    return Big50(2 * n - 1) / (2 * sections);
}

} // namespace

double ReferenceScAtQuarterFraction(double t, double kc)
{
    const Elliptic50 e = EllipticAtQuarterFraction(Big50(t), Big50(kc));
    return static_cast<double>(e.sn / e.cn);
}

// The all-pass poles p_n = low sc(u_n, k'), n = 1..M.
std::vector<double> ReferencePoleHz(double low, double high, int sections)
{
    std::vector<double> poles;
    for (int n = 1; n <= sections; ++n) {
        const Elliptic50 e = EllipticAtQuarterFraction(OddFraction(n, sections), Big50(low) / high);
        poles.push_back(static_cast<double>(Big50(low) * e.sn / e.cn));
    }
    return poles;
}

// The polyphase section frequencies F_j = low / dn(u_j, k'), j = 1..M.
std::vector<double> ReferencePolyphaseHz(double low, double high, int sections)
{
    std::vector<double> hz;
    for (int j = 1; j <= sections; ++j) {
        const Elliptic50 e = EllipticAtQuarterFraction(OddFraction(j, sections), Big50(low) / high);
        hz.push_back(static_cast<double>(Big50(low) / e.dn));
    }
    return hz;
}

double ReferenceAllpassCoefficient(double pole)
{
    const Big50 p(pole);
    return static_cast<double>((1 - p) / (1 + p));
}

} // namespace testing_support
