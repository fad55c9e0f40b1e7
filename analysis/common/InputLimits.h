// SPDX-License-Identifier: GPL-3.0-or-later
// The limits of an analysis's inputs, shared by the command line and the
// analysis window so that both accept the same values. The largest counts
// bound the work and memory of one run (the Monte-Carlo runs: the tolerance
// study's memory grows with its points, not with its trials or threads).
#pragma once

#include <cstdint>

namespace analysis {

// Source, load and gain resistance, ohm.
inline constexpr double kMaxOhm = 1e9;
// Load capacitance, nF.
inline constexpr double kMaxLoadNf = 1e6;
// An op-amp's gain-bandwidth, Hz: far beyond any made.
inline constexpr double kMaxOpAmpGbwHz = 1e12;
// Part tolerance, percent: half of the 100 % that could make a part zero or
// negative, so every uniform draw stays positive and a normal one (sigma =
// t / 3) six sigma away from zero.
inline constexpr double kMaxTolerancePct = 50.0;
// How closely sorted parts agree, percent: up to 10 %, looser than any
// sorting a builder would do by hand.
inline constexpr double kMaxMatchPct = 10.0;
// The yield goal of the fewest-sections search, percent: at least half the
// builds, at most 99.9 % (beyond that no affordable run of trials tells).
inline constexpr double kMinYieldPct = 50.0;
inline constexpr double kMaxYieldPct = 99.9;
// Fewest Monte-Carlo trials.
inline constexpr int kMinTrials = 1;
// Most Monte-Carlo trials in one run.
inline constexpr int kMaxTrials = 10'000'000;
// Highest rejection target, dB.
inline constexpr double kMaxTargetDb = 300.0;
// Largest seed: the largest integer every JSON reader takes back exactly, 2^53 - 1.
inline constexpr std::uint64_t kMaxSeed = (std::uint64_t{1} << 53) - 1;
// Fewest response points, the band's two edges.
inline constexpr int kMinResponsePoints = 2;
// Most response points in one run.
inline constexpr int kMaxResponsePoints = 10'001;
// Fewest frequencies of the tolerance study, the band's two edges.
inline constexpr int kMinTolerancePoints = 2;
// Most frequencies of the tolerance study in one run.
inline constexpr int kMaxTolerancePoints = 10'001;
// Fewest threads of the tolerance study.
inline constexpr int kMinThreads = 1;
// Most threads of the tolerance study.
inline constexpr int kMaxThreads = 64;

} // namespace analysis
