// SPDX-License-Identifier: GPL-3.0-or-later
// The Monte-Carlo machinery every kind of network shares: trials dealt in
// blocks over threads, each block drawing from its own reproducible random
// stream, the rejection of each trial gathered into fixed-memory statistics.
// A network kind supplies only its trial: how it draws its parts and computes
// its rejection.
#pragma once

#include "RandomStream.h"
#include "Tolerance.h"
#include "TolerancePlan.h"

#include <atomic>
#include <functional>
#include <optional>
#include <span>

namespace analysis {

// Trials per block: the unit of random streams, of work sharing and of
// cancellation. Block b holds trials [b * kTrialsPerBlock, (b + 1) *
// kTrialsPerBlock) and draws them in order from RandomStream(seed, b).
inline constexpr int kTrialsPerBlock = 64;

// One trial: draws a network's parts from random, in a fixed order, and
// writes its rejection in dB at each frequency of the sweep into rejectionDb
// (as long as the sweep).
using TrialFunction = std::function<void(RandomStream& random, std::span<double> rejectionDb)>;

// Makes the trial of one worker thread for the sweep hz (in hertz): each
// worker has its own, so a trial may keep scratch space between calls.
using TrialFactory = std::function<TrialFunction(std::span<const double> hz)>;

// A part's relative deviation from its nominal value for a tolerance of
// tolerancePct percent: uniform within +-t, or normal with sigma = t / 3
// (untruncated). One or two numbers of random per call (see RandomStream).
double DrawDeviation(RandomStream& random, double tolerancePct, Distribution distribution);

// Runs plan.trials trials of makeTrial over plan.points frequencies from
// lowHz to highHz (log-spaced, both edges included; fewer than two points are
// taken as two) and gathers their statistics as RunMonteCarlo describes: the
// same blocks, random streams, statistics, progress, cancellation and
// exception handling. Only plan's trials, seed, points, threads and
// stopAtYield are read here; the tolerances are the trial's business. With
// stopAtYield and a target, the yield is judged after the pilot's blocks and
// then every 16 blocks, in block order, and the run ends at the first such
// boundary where its 99 % Wilson interval lies wholly above or below the goal
// (stoppedEarly; the statistics are those of the trials done), so the trials
// counted are the same for any thread count. A trial with a rejection that is
// NaN has no figure: it is counted in trialsWithoutFigure and the statistics
// are none (TolerancePlan.h). Values outside [kLowestDb, kHighestDb] count at
// the nearer end.
ToleranceResult RunTrials(double lowHz, double highHz, const TolerancePlan& plan,
                          std::optional<double> targetDb, const TrialFactory& makeTrial,
                          const std::function<void(double fraction)>& progress = {},
                          const std::atomic<bool>* cancel = nullptr);

} // namespace analysis
