// SPDX-License-Identifier: GPL-3.0-or-later
// The random stream against known answers (the generators' published
// definitions written out here, each checked first against its published
// outputs), its transforms against the moments of their distributions (fixed
// seeds; bounds at five standard errors), and its keying.
#include "RandomStream.h"
#include "NumericCompare.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace {

using analysis::RandomStream;
using testing_support::AbsolutelyClose;
using testing_support::BitEqual;

// SplitMix64 (Steele, Lea and Flood, 2014) as its authors publish it: a
// Weyl sequence of step 0x9E3779B97F4A7C15 and a mixing function.
std::uint64_t SplitMixMix(std::uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

std::uint64_t SplitMixNext(std::uint64_t& state)
{
    state += 0x9E3779B97F4A7C15ULL;
    return SplitMixMix(state);
}

// xoshiro256** (Blackman and Vigna, 2018), from its published reference code.
struct Xoshiro256StarStar
{
    std::array<std::uint64_t, 4> s;

    static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

    std::uint64_t Next()
    {
        const std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
        const std::uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 45);
        return result;
    }
};

// The stream keyed (seed, stream) as the header states it: xoshiro256** whose
// state is four SplitMix64 outputs started at seed XOR mix(stream).
Xoshiro256StarStar ReferenceStream(std::uint64_t seed, std::uint64_t stream)
{
    std::uint64_t splitMix = seed ^ SplitMixMix(stream);
    Xoshiro256StarStar x{};
    for (std::uint64_t& word : x.s)
        word = SplitMixNext(splitMix);
    return x;
}

// The published outputs of SplitMix64 seeded with 1234567 (a common check of
// an implementation of it).
constexpr std::array<std::uint64_t, 5> kSplitMix1234567 = {
    6457827717110365317ULL, 3203168211198807973ULL, 9817491932198370423ULL, 4593380528125082431ULL,
    16408922859458223821ULL};

TEST(RandomStreamReference, SplitMixGivesItsPublishedOutputs)
{
    std::uint64_t state = 1234567;
    for (const std::uint64_t expected : kSplitMix1234567)
        EXPECT_EQ(expected, SplitMixNext(state));
}

// From the state {1, 2, 3, 4}: the first two by hand (rotl(2 * 5, 7) * 9 =
// 1280 * 9 = 11520; then s[1] = 2 ^ (3 ^ 1) = 0, so 0), the rest as published
// for this state.
TEST(RandomStreamReference, XoshiroGivesItsOutputsFromOneTwoThreeFour)
{
    Xoshiro256StarStar x{{1, 2, 3, 4}};
    for (const std::uint64_t expected : {11520ULL, 0ULL, 1509978240ULL, 1215971899390074240ULL})
        EXPECT_EQ(expected, x.Next());
}

// Stream 0 of a seed starts xoshiro256** at the seed's first four SplitMix64
// outputs (mix(0) = 0): for 1234567 the published ones above.
TEST(RandomStream, StreamZeroStartsAtTheSeedsSplitMixOutputs)
{
    Xoshiro256StarStar expected{
        {kSplitMix1234567[0], kSplitMix1234567[1], kSplitMix1234567[2], kSplitMix1234567[3]}};
    RandomStream actual(1234567, 0);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(expected.Next(), actual.NextBits()) << "draw " << i;
}

// Bits, uniform and symmetric draws of several keys, bit for bit: the same
// numbers on every platform.
TEST(RandomStream, DrawsAreTheReferencesBitForBit)
{
    const std::array<std::array<std::uint64_t, 2>, 5> keys = {{{1, 0},
                                                               {5, 3},
                                                               {0, 1},
                                                               {(std::uint64_t{1} << 53) - 1, 63},
                                                               {0x0123456789ABCDEFULL, 1000000}}};
    for (const auto& [seed, stream] : keys) {
        Xoshiro256StarStar expected = ReferenceStream(seed, stream);
        RandomStream bits(seed, stream);
        RandomStream uniform(seed, stream);
        RandomStream symmetric(seed, stream);
        for (int i = 0; i < 200; ++i) {
            const std::uint64_t x = expected.Next();
            ASSERT_EQ(x, bits.NextBits()) << "seed " << seed << " stream " << stream;
            // The top 53 bits over 2^53: exact in a double.
            const double u = std::ldexp(static_cast<double>(x >> 11), -53);
            ASSERT_TRUE(BitEqual(u, uniform.Uniform())) << "seed " << seed << " stream " << stream;
            ASSERT_TRUE(BitEqual(2.0 * u - 1.0, symmetric.Symmetric()))
                << "seed " << seed << " stream " << stream;
        }
    }
}

// Box-Muller pairs from the reference's uniforms, computed in long double: the
// stream's doubles agree within 16 eps times the radius (at least 1). The
// angle 2 pi u, below 2 pi, rounds in double to within about 4 eps, which the
// sine and cosine pass on as an absolute error; the radius's logarithm and
// root and the last product add an ulp or two each.
TEST(RandomStream, NormalsAreBoxMullerOfTheReferencesUniforms)
{
    Xoshiro256StarStar expected = ReferenceStream(7, 2);
    RandomStream actual(7, 2);
    for (int i = 0; i < 500; ++i) {
        const long double u1 = std::ldexp(static_cast<long double>(expected.Next() >> 11), -53);
        const long double u2 = std::ldexp(static_cast<long double>(expected.Next() >> 11), -53);
        const long double radius = std::sqrt(-2.0L * std::log(1.0L - u1));
        const long double angle = 2.0L * std::numbers::pi_v<long double> * u2;
        for (const long double value : {radius * std::cos(angle), radius * std::sin(angle)}) {
            const double tolerance = 16.0 * std::numeric_limits<double>::epsilon() *
                                     std::max(1.0, static_cast<double>(radius));
            ASSERT_TRUE(
                AbsolutelyClose(static_cast<double>(value), actual.StandardNormal(), tolerance))
                << "pair " << i;
        }
    }
}

constexpr int kDraws = 200000;

TEST(RandomStream, SameKeysSameStreamOtherKeysOther)
{
    RandomStream a(5, 3);
    RandomStream b(5, 3);
    RandomStream otherStream(5, 4);
    RandomStream otherSeed(6, 3);
    int sameAsOtherStream = 0;
    int sameAsOtherSeed = 0;
    for (int i = 0; i < 100; ++i) {
        const std::uint64_t x = a.NextBits();
        EXPECT_EQ(x, b.NextBits());
        sameAsOtherStream += x == otherStream.NextBits();
        sameAsOtherSeed += x == otherSeed.NextBits();
    }
    EXPECT_EQ(sameAsOtherStream, 0);
    EXPECT_EQ(sameAsOtherSeed, 0);
}

// Uniform on [-1, 1): mean 0, variance 1/3, and never outside.
TEST(RandomStream, SymmetricHasTheMomentsOfUniform)
{
    RandomStream random(1, 0);
    double sum = 0.0;
    double sumSquares = 0.0;
    for (int i = 0; i < kDraws; ++i) {
        const double x = random.Symmetric();
        ASSERT_GE(x, -1.0);
        ASSERT_LT(x, 1.0);
        sum += x;
        sumSquares += x * x;
    }
    const double mean = sum / kDraws;
    // Standard errors: sqrt(1/3 / n) for the mean, sqrt(4/45 / n) for the
    // second moment (its variance is E x^4 - (E x^2)^2 = 1/5 - 1/9).
    EXPECT_TRUE(AbsolutelyClose(0.0, mean, 5.0 * std::sqrt(1.0 / 3.0 / kDraws)));
    EXPECT_TRUE(
        AbsolutelyClose(1.0 / 3.0, sumSquares / kDraws, 5.0 * std::sqrt(4.0 / 45.0 / kDraws)));
}

// Standard normal: mean 0, variance 1, and 68.27 % within one sigma.
TEST(RandomStream, StandardNormalHasTheMomentsOfTheNormal)
{
    RandomStream random(2, 0);
    double sum = 0.0;
    double sumSquares = 0.0;
    int withinOne = 0;
    for (int i = 0; i < kDraws; ++i) {
        const double x = random.StandardNormal();
        sum += x;
        sumSquares += x * x;
        withinOne += std::fabs(x) < 1.0;
    }
    // Standard errors: 1/sqrt(n), sqrt(2/n) (E x^4 = 3), sqrt(p(1-p)/n).
    const double p = std::erf(1.0 / std::sqrt(2.0));
    EXPECT_TRUE(AbsolutelyClose(0.0, sum / kDraws, 5.0 / std::sqrt(kDraws)));
    EXPECT_TRUE(AbsolutelyClose(1.0, sumSquares / kDraws, 5.0 * std::sqrt(2.0 / kDraws)));
    EXPECT_TRUE(AbsolutelyClose(p, static_cast<double>(withinOne) / kDraws,
                                5.0 * std::sqrt(p * (1.0 - p) / kDraws)));
}

} // namespace
