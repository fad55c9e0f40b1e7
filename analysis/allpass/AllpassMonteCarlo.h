// SPDX-License-Identifier: GPL-3.0-or-later
// Monte Carlo over the all-pass pair's part tolerances, with the statistics of
// the shared trial engine, and a quick estimate to show while it runs.
#pragma once

#include "AllpassNetwork.h"
#include "TolerancePlan.h"

#include <atomic>
#include <functional>
#include <optional>

namespace analysis {

// Draws plan.trials pairs around nominal and gathers their rejection over
// plan.points frequencies from lowHz to highHz, as RunMonteCarlo does (the
// same blocks, random streams, statistics, determinism for any thread count,
// progress, cancellation and errors). Every part deviates on its own, drawn
// per section in design order: R (resistorPct), C (capacitorPct), R_g1 and
// R_g2 (gainResistorPct). The pair has no matched sets, so plan.matching is not
// read.
ToleranceResult RunAllpassMonteCarlo(const AllpassNetwork& nominal, double lowHz, double highHz,
                                     const TolerancePlan& plan, double gainResistorPct,
                                     std::optional<double> targetDb,
                                     const std::function<void(double fraction)>& progress = {},
                                     const std::atomic<bool>* cancel = nullptr);

// The same with the gain resistors drawn with the resistor tolerance.
ToleranceResult RunAllpassMonteCarlo(const AllpassNetwork& nominal, double lowHz, double highHz,
                                     const TolerancePlan& plan, std::optional<double> targetDb,
                                     const std::function<void(double fraction)>& progress = {},
                                     const std::atomic<bool>* cancel = nullptr);

// The rejection to expect once every part deviates independently (see
// AllpassMonteCarlo.cpp): the designed leakage 10^(-designDb / 20) plus the
// root-mean-square leakage the deviations add at the worst of `points`
// log-spaced frequencies over the band, in amplitude. Zero tolerances give
// designDb back.
double AllpassQuickToleranceEstimateDb(const AllpassNetwork& nominal, double designDb, double lowHz,
                                       double highHz, double resistorPct, double capacitorPct,
                                       double gainResistorPct, Distribution distribution,
                                       int points);

} // namespace analysis
