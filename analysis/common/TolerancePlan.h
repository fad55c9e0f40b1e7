// SPDX-License-Identifier: GPL-3.0-or-later
// What a tolerance study asks and what it gives, for every form of the
// network: the plan of the Monte-Carlo run, its statistics, and the quick
// estimate beside them.
#pragma once

#include "Tolerance.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace analysis {

struct TolerancePlan
{
    double resistorPct = 0.0;
    double capacitorPct = 0.0;
    Distribution distribution = Distribution::Uniform;
    // Matched: per section one draw shared by its four resistors and one by
    // its four capacitors. Independent: each of the 8N parts drawn on its own.
    bool matched = false;
    int trials = 10000;
    std::uint64_t seed = 1;
    int points = 65; // log-spaced over [lowHz, highHz], both edges included
    int threads = 0; // 0 = all cores
};

// Statistics of the trials' figure (its minimum rejection over the points, in
// dB): mean; p50, p10 and p1, the values that 50 %, 10 % and 1 % of trials
// fall at or below; worst, the smallest. yield is the share of trials at or
// above the target, when one is given. p50Db and p10Db give the same
// quantiles of the rejection at each frequency of hz. A trial whose rejection
// is NaN at some frequency has no figure: such trials are counted in
// trialsWithoutFigure, and when there is one the statistics are none (NaN,
// no yield, no curves) rather than figures made up for them.
struct ToleranceResult
{
    double mean;
    double p50;
    double p10;
    double p1;
    double worst;
    std::optional<double> yield;
    std::vector<double> hz;
    std::vector<double> p50Db;
    std::vector<double> p10Db;
    int trialsDone;
    bool cancelled;
    int trialsWithoutFigure = 0;
};

// Resolution of the reported quantiles: the figure's quantiles lie within
// half of kFigureBinDb of the exact order statistic, the per-frequency curves
// within half of kCurveBinDb; the mean within kMeanQuantumDb. Values are
// counted within [kLowestDb, kHighestDb] (outside values count at the nearer
// end; worst is exact).
inline constexpr double kFigureBinDb = 0.001;
inline constexpr double kCurveBinDb = 0.01;
inline constexpr double kMeanQuantumDb = 0x1.0p-20;
inline constexpr double kLowestDb = -200.0;
inline constexpr double kHighestDb = 1000.0;

// A tolerance study with the quick estimate beside it (none where the
// estimate does not hold, as for matched parts).
struct ToleranceStudy
{
    std::optional<double> estimateDb;
    ToleranceResult result;
};

} // namespace analysis
