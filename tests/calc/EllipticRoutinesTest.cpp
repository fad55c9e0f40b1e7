// SPDX-License-Identifier: GPL-3.0-or-later
// ComplementaryK and JacobiDn against Boost.Math evaluated with 50 decimal
// digits, and against the closed forms of their special values.
#include "HighPrecisionReference.h"
#include "NumericCompare.h"
#include "QuadratureNetwork.h"

#include <cmath>
#include <numbers>

namespace {

using testing_support::AbsolutelyClose;
using testing_support::BitEqual;
using testing_support::kEps;
using testing_support::RelativelyClose;

using high_precision::fifty_digits::ReferenceComplementaryK;
using high_precision::fifty_digits::ReferenceDn;
using high_precision::fifty_digits::ReferenceK;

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

// Reference: Boost.Math jacobi_dn at 100 to 680 digits, enough to hold k^2
// beside 1 in k' = sqrt(1 - k^2), over the whole quarter period K(k') (taken
// from Boost as well). 1e-12 is what the wide-band placement needs; the
// rounding of y, up to 690 here, carried into cosh y leaves about 3e-14.
TEST_F(EllipticRoutines, ComplementaryDnMatchesBoostForModuliNearOne)
{
    for (double k : {1e-5, 1e-8, 1e-20, 1e-100, 1e-160, 1e-300}) {
        const double quarterPeriod = high_precision::ComplementaryK(k);
        for (int i = 0; i <= 10; ++i) {
            const double u = quarterPeriod * i / 10.0;
            EXPECT_TRUE(RelativelyClose(high_precision::ComplementaryDn(u, k),
                                        network.ComplementaryDn(u, k), 1e-12))
                << "k = " << k << ", u = " << i << "/10 K'";
        }
    }
}

// Identity: dn(K'/2, k') = sqrt(k), K' from Boost at up to 680 digits; down to
// a subnormal k. The rounding of K' / 2, up to 356, carried into cosh gives
// the tolerance.
TEST_F(EllipticRoutines, ComplementaryDnAtHalfPeriod)
{
    for (double k : {1e-5, 1e-30, 1e-160, 1e-300, 5e-309}) {
        const double halfPeriod = high_precision::ComplementaryK(k) / 2.0;
        EXPECT_TRUE(RelativelyClose(std::sqrt(k), network.ComplementaryDn(halfPeriod, k), 1e-13))
            << "k = " << k;
    }
}

// Closed form: dn(u, 1) = sech u, which k = 0 (k' = 1) must give, unlike
// JacobiDn at |k| = 1; and dn depends on k only through k^2.
TEST_F(EllipticRoutines, ComplementaryDnAtZeroComplementIsSech)
{
    for (double u : {0.0, 0.5, 1.2, 3.0, 20.0, -7.0})
        EXPECT_TRUE(RelativelyClose(1.0 / std::cosh(u), network.ComplementaryDn(u, 0.0), 2 * kEps))
            << "u = " << u;
    for (double u : {0.3, 5.0, 40.0})
        EXPECT_TRUE(BitEqual(network.ComplementaryDn(u, 1e-7), network.ComplementaryDn(u, -1e-7)))
            << "u = " << u;
}

} // namespace
