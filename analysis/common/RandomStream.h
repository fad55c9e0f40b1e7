// SPDX-License-Identifier: GPL-3.0-or-later
// A fully specified random stream for the Monte-Carlo runs: the same seed
// gives the same numbers on every platform and standard library, which the
// std:: distributions do not promise.
#pragma once

#include <cstdint>

namespace analysis {

// xoshiro256** (Blackman and Vigna, 2018), its state filled by SplitMix64 as
// its authors recommend. Independent streams are keyed by (seed, stream): the
// SplitMix64 start is seed XOR the SplitMix64 finaliser of the stream index,
// so streams of one seed never share a starting state.
class RandomStream
{
public:
    RandomStream(std::uint64_t seed, std::uint64_t stream);

    std::uint64_t NextBits();

    // Uniform on [0, 1) with 53 random bits.
    double Uniform();

    // Uniform on [-1, 1).
    double Symmetric();

    // Standard normal by the Box-Muller transform; the second value of each
    // pair is kept for the next call.
    double StandardNormal();

private:
    std::uint64_t m_state[4];
    double m_spareNormal = 0.0;
    bool m_hasSpare = false;
};

} // namespace analysis
