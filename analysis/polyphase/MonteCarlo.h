// SPDX-License-Identifier: GPL-3.0-or-later
// Monte Carlo over part tolerances: how much rejection survives real parts.
#pragma once

#include "Network.h"
#include "TolerancePlan.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace analysis {

// Draws plan.trials networks around nominal and gathers their figures over
// plan.points frequencies from lowHz to highHz (fewer than two points are
// taken as two).
//
// Trials are dealt in fixed blocks; block b draws from the random stream
// (plan.seed, b) in a fixed order, and every statistic is a count, an integer
// sum or a minimum, so the same seed gives bit-identical results for any
// thread count. Each trial perturbs every part by a relative deviation,
// uniform within +-t or normal with sigma = t/3 (untruncated); the kinds a
// plan sorts draw a common value per section and each part around it
// (TolerancePlan). A matched nominal network with identical sorted parts
// stays matched and is solved by sequences; everything else by block
// elimination.
//
// progress, if given, is called on the calling thread with the fraction of
// trials done, ending with 1 unless cancelled. Setting *cancel stops the run
// after the blocks under way; the result then covers the trials done and says
// cancelled. An exception in any worker (the progress callback's included)
// stops the others and is rethrown here.
//
// The statistics are shared by the workers, which hand their counts over
// under a lock, so memory does not grow with the number of trials, and each
// thread adds only its trial's scratch and one trial's values (about 0.5 MiB
// at 10001 points). The figure's histogram: pages of about 1 dB (4 KiB) where
// values fall, at most 4.7 MiB. The curves: a count per dB of [kLowestDb,
// kHighestDb] per point (4.7 KiB), and the fine bins of a few windows of 1 dB
// per point (64 MiB shared by the points, 4 to 64 dB each), placed where the
// first trials (the pilot, at most 16 MiB of values) put the median and the
// low quantile. A point whose quantile falls outside its windows is counted
// again over the same trials with windows on the bins that hold it, which
// costs a second pass over the trials but leaves the results as if every bin
// had been counted (and if cancelled during that pass, such a point's curve
// is given to its 1 dB bin's centre). Measured peak RSS of quadrature-calc:
// 165 MiB for the largest study (50 sections, 10001 points, 64 threads),
// 132 MiB for it on one or two threads; 12 MiB for 65 points at any number of
// trials from 10^3 to 10^6 on one thread
// (bench/montecarlo-memory.sh). No trials (or a run cancelled before the
// first block) give NaN statistics and no yield.
ToleranceResult RunMonteCarlo(const BuiltNetwork& nominal, double lowHz, double highHz,
                              const TolerancePlan& plan, std::optional<double> targetDb,
                              const std::function<void(double fraction)>& progress = {},
                              const std::atomic<bool>* cancel = nullptr);

} // namespace analysis
