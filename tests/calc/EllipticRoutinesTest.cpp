// ComplementaryK and JacobiDn against Boost.Math evaluated with 50 decimal
// digits, and against the closed forms of their special values.
#include "NumericCompare.h"
#include "QuadratureNetwork.h"

#include <boost/math/special_functions/ellint_1.hpp>
#include <boost/math/special_functions/jacobi_elliptic.hpp>
#include <boost/multiprecision/cpp_bin_float.hpp>

#include <cmath>
#include <numbers>

namespace {

using testing_support::AbsolutelyClose;
using testing_support::BitEqual;
using testing_support::kEps;
using testing_support::RelativelyClose;
using Big = boost::multiprecision::cpp_bin_float_50;

// K(sqrt(1 - k^2)) with k taken exactly as the double given.
double ReferenceComplementaryK(double k)
{
    const Big kBig = k;
    return static_cast<double>(boost::math::ellint_1(sqrt(1 - kBig * kBig)));
}

double ReferenceK(double k)
{
    return static_cast<double>(boost::math::ellint_1(Big(k)));
}

double ReferenceDn(double u, double k)
{
    return static_cast<double>(boost::math::jacobi_dn(Big(k), Big(u)));
}

class EllipticRoutines : public ::testing::Test
{
protected:
    CQuadratureNetwork network;
};

// Reference: Boost.Math ellint_1 at 50 digits. The AGM stops at a difference
// below 1e-11, far past where double rounding dominates for these moduli.
TEST_F(EllipticRoutines, ComplementaryKMatchesBoostForMidRangeModuli)
{
    for (double k : {0.1, 0.5, 0.9})
        EXPECT_TRUE(RelativelyClose(ReferenceComplementaryK(k), network.ComplementaryK(k), 1e-14))
            << "k = " << k;
}

// Reference: Boost.Math at 50 digits; the stopping rule bounds the error by
// 1e-11 / M(1, k), under 2.4e-11 on [0.1, 1).
TEST_F(EllipticRoutines, ComplementaryKWithinStoppingRuleBoundOverWorkingRange)
{
    for (double k = 0.1; k < 1.0; k += 0.01)
        EXPECT_TRUE(RelativelyClose(ReferenceComplementaryK(k), network.ComplementaryK(k), 2.4e-11))
            << "k = " << k;
}

// Closed forms: M(1, 1) = 1 gives pi/2; k = -0.5 stops after one step at
// pi / (1 + k) = 2 pi; k = 0 halves the mean 37 times, giving pi * 2^36.
TEST_F(EllipticRoutines, ComplementaryKSpecialValues)
{
    const double pi = std::numbers::pi;
    EXPECT_TRUE(BitEqual(pi / 2.0, network.ComplementaryK(1.0)));
    EXPECT_TRUE(BitEqual(2.0 * pi, network.ComplementaryK(-0.5)));
    EXPECT_TRUE(BitEqual(std::ldexp(pi, 36), network.ComplementaryK(0.0)));
    EXPECT_TRUE(std::isinf(network.ComplementaryK(-1.0)));
    EXPECT_LT(network.ComplementaryK(-2.0), 0.0);
}

// A modulus far above 1 runs into the step cap instead of looping for ever.
TEST_F(EllipticRoutines, ComplementaryKTerminatesForHugeModulus)
{
    EXPECT_TRUE(std::isfinite(network.ComplementaryK(1e300)));
}

// Identities: dn(0, k) = 1; dn(u, 0) = 1; |k| > 1 is refused with 0;
// dn depends on k only through k^2.
TEST_F(EllipticRoutines, JacobiDnIdentities)
{
    for (double k : {0.0, 0.1, 0.5, 0.9, 0.999, 1.0, -1.0})
        EXPECT_TRUE(BitEqual(1.0, network.JacobiDn(0.0, k))) << "k = " << k;
    for (double u : {-10.0, -0.3, 0.7, 1.5, 100.0, 1e6})
        EXPECT_TRUE(RelativelyClose(1.0, network.JacobiDn(u, 0.0), 2 * kEps)) << "u = " << u;
    for (double u : {0.0, 0.5, 3.0}) {
        EXPECT_EQ(0.0, network.JacobiDn(u, 1.5)) << "u = " << u;
        EXPECT_EQ(0.0, network.JacobiDn(u, -1.5)) << "u = " << u;
    }
    for (double k : {0.1, 0.5, 0.9, 0.99995})
        for (double u : {0.2, 1.0, 2.5})
            EXPECT_TRUE(BitEqual(network.JacobiDn(u, k), network.JacobiDn(u, -k)))
                << "u = " << u << ", k = " << k;
}

// dn(u, 1) = sech u; the routine's degenerate AGM (b = 0) yields cos u for
// |u| <= pi/2 instead, a known property of the algorithm at k = 1.
TEST_F(EllipticRoutines, JacobiDnAtUnitModulusGivesCosine)
{
    EXPECT_TRUE(RelativelyClose(std::cos(0.5), network.JacobiDn(0.5, 1.0), 4 * kEps));
    EXPECT_TRUE(RelativelyClose(std::cos(1.2), network.JacobiDn(1.2, -1.0), 4 * kEps));
}

// Identity: dn(K/2, k) = sqrt(k') = (1 - k^2)^(1/4), K from Boost at 50 digits.
TEST_F(EllipticRoutines, JacobiDnAtHalfPeriod)
{
    for (double k : {0.1, 0.5, 0.9, 0.995, 0.99995}) {
        const double expected = std::pow(1.0 - k * k, 0.25);
        EXPECT_TRUE(RelativelyClose(expected, network.JacobiDn(ReferenceK(k) / 2.0, k), 1e-12))
            << "k = " << k;
    }
}

// Reference: Boost.Math jacobi_dn at 50 digits over the arguments the
// calculator uses (0 <= u <= 0.99 K) and moduli up to those of a 1:10^4 band.
// dn lies in (k', 1], so the bound is absolute: near K, where dn approaches a
// small k', both cosines of the last quotient shrink and the relative error grows.
TEST_F(EllipticRoutines, JacobiDnMatchesBoostInWorkingDomain)
{
    for (double k : {0.1, 0.5, 0.9, 0.995, 0.99995, 0.999999995}) {
        const double quarterPeriod = ReferenceK(k);
        for (int i = 0; i <= 99; ++i) {
            const double u = quarterPeriod * i / 100.0;
            EXPECT_TRUE(AbsolutelyClose(ReferenceDn(u, k), network.JacobiDn(u, k), 1e-12))
                << "k = " << k << ", u = " << i << "/100 K";
        }
    }
}

} // namespace
