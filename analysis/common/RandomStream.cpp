// SPDX-License-Identifier: GPL-3.0-or-later
#include "RandomStream.h"

#include "Maths.h"

#include <cmath>
#include <numbers>

namespace analysis {
namespace {

// Turns a seed and a stream index into a repeatable sequence: the constructor mixes both into four
// state words, NextBits advances them, and the floating-point draws are built on its output. The
// order and kind of calls therefore decide which numbers come next.
constexpr std::uint64_t kGoldenGamma = 0x9E3779B97F4A7C15ULL;

std::uint64_t Finalise(std::uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

std::uint64_t RotateLeft(std::uint64_t x, int k)
{
    return (x << k) | (x >> (64 - k));
}

} // namespace

RandomStream::RandomStream(std::uint64_t seed, std::uint64_t stream)
{
    std::uint64_t splitMix = seed ^ Finalise(stream);
    for (std::uint64_t& word : m_state) {
        splitMix += kGoldenGamma;
        word = Finalise(splitMix);
    }
}

std::uint64_t RandomStream::NextBits()
{
    const std::uint64_t result = RotateLeft(m_state[1] * 5, 7) * 9;
    const std::uint64_t t = m_state[1] << 17;
    m_state[2] ^= m_state[0];
    m_state[3] ^= m_state[1];
    m_state[1] ^= m_state[2];
    m_state[0] ^= m_state[3];
    m_state[2] ^= t;
    m_state[3] = RotateLeft(m_state[3], 45);
    return result;
}

double RandomStream::Uniform()
{
    // Dropping 11 bits leaves 53, which a double holds exactly, so the largest result is 1 - 2^-53
    // and rounding can't produce 1.
    return static_cast<double>(NextBits() >> 11) * 0x1.0p-53;
}

double RandomStream::Symmetric()
{
    return 2.0 * Uniform() - 1.0;
}

double RandomStream::StandardNormal()
{
    if (m_hasSpare) {
        m_hasSpare = false;
        return m_spareNormal;
    }
    // 1 - Uniform() lies in (0, 1], so the logarithm is finite.
    const double radius = std::sqrt(-2.0 * maths::Log(1.0 - Uniform()));
    // Drawn in a separate statement after the radius, which fixes which uniform serves which
    // purpose.
    const double angle = 2.0 * std::numbers::pi * Uniform();
    m_spareNormal = radius * maths::Sin(angle);
    m_hasSpare = true;
    return radius * maths::Cos(angle);
}

} // namespace analysis
