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

// Which parts of a section are sorted to agree: none (each of the 8N parts
// drawn on its own), its four resistors, its four capacitors, or both kinds.
enum class Matching { None, Resistors, Capacitors, Both };

// How closely sorted parts agree unless asked otherwise, in percent.
inline constexpr double kDefaultMatchPct = 0.5;

struct TolerancePlan
{
    double resistorPct = 0.0;
    double capacitorPct = 0.0;
    Distribution distribution = Distribution::Uniform;
    // A sorted kind: per section one draw of the common value from the part
    // tolerance, and each of its four parts within +-matchPct percent of it
    // (uniform, or normal with sigma = matchPct / 3 when the distribution is
    // normal); matchPct = 0 makes the four identical.
    Matching matching = Matching::None;
    double matchPct = kDefaultMatchPct;
    int trials = 10000;
    std::uint64_t seed = 1;
    int points = 65; // log-spaced over [lowHz, highHz], both edges included
    int threads = 0; // 0 = all cores
    // With a target: the trials may stop at a fixed block boundary once the
    // yield's 99 % confidence interval lies wholly above or below this
    // fraction (the yield search's trials, which only ask which side).
    std::optional<double> stopAtYield;

    bool SortsResistors() const
    {
        return matching == Matching::Resistors || matching == Matching::Both;
    }
    bool SortsCapacitors() const
    {
        return matching == Matching::Capacitors || matching == Matching::Both;
    }
    // Every section's four resistors identical, and its four capacitors.
    bool Identical() const { return matching == Matching::Both && matchPct == 0.0; }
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
    bool stoppedEarly = false; // the yield was clear of plan.stopAtYield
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
