// SPDX-License-Identifier: GPL-3.0-or-later
#include "AllpassMonteCarlo.h"

#include "AllpassResponse.h"
#include "Maths.h"
#include "MonteCarloTrials.h"
#include "Sweep.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <span>

namespace analysis {

ToleranceResult RunAllpassMonteCarlo(const AllpassNetwork& nominal, double lowHz, double highHz,
                                     const TolerancePlan& plan, double gainResistorPct,
                                     std::optional<double> targetDb,
                                     const std::function<void(double fraction)>& progress,
                                     const std::atomic<bool>* cancel)
{
    const auto makeTrial = [&](std::span<const double> hz) -> TrialFunction {
        auto trial = std::make_shared<AllpassNetwork>(nominal);
        return [&nominal, &plan, gainResistorPct, trial, hz](RandomStream& random,
                                                             std::span<double> rejectionDb) {
            const auto deviated = [&](double value, double pct) {
                return value * (1.0 + DrawDeviation(random, pct, plan.distribution));
            };
            for (std::size_t n = 0; n < nominal.sections.size(); ++n) {
                const AllpassSection& part = nominal.sections[n];
                AllpassSection& drawn = trial->sections[n];
                drawn.resistorOhm = deviated(part.resistorOhm, plan.resistorPct);
                drawn.capacitorFarad = deviated(part.capacitorFarad, plan.capacitorPct);
                drawn.inputGainOhm = deviated(part.inputGainOhm, gainResistorPct);
                drawn.feedbackGainOhm = deviated(part.feedbackGainOhm, gainResistorPct);
            }
            for (std::size_t i = 0; i < hz.size(); ++i)
                rejectionDb[i] = AllpassRejectionDb(*trial, hz[i]);
        };
    };
    return RunTrials(lowHz, highHz, plan, targetDb, makeTrial, progress, cancel);
}

ToleranceResult RunAllpassMonteCarlo(const AllpassNetwork& nominal, double lowHz, double highHz,
                                     const TolerancePlan& plan, std::optional<double> targetDb,
                                     const std::function<void(double fraction)>& progress,
                                     const std::atomic<bool>* cancel)
{
    return RunAllpassMonteCarlo(nominal, lowHz, highHz, plan, plan.resistorPct, targetDb, progress,
                                cancel);
}

/*
 * AllpassQuickToleranceEstimateDb: to first order in the relative deviations
 * of one section's parts, with x = omega R C,
 *   R and C move x by d = dR + dC, and ln H by -2 j x / (1 + x^2) d (phase
 *   only);
 *   the gain resistors move rho = R_g2 / R_g1 by dRg2 - dRg1, and ln H by
 *   (x^2 - j x) / (1 + x^2) (dRg2 - dRg1), of size x / sqrt(1 + x^2) times it.
 * -j B / A = g e^(j e) moves by the difference of the chains' changes, and the
 * unwanted sideband relative to the wanted one by half its size. With the
 * parts independent, its mean square at frequency f is
 *   sum_n [4 x^2 / (1 + x^2)^2 (sR^2 + sC^2) + 2 x^2 / (1 + x^2) sG^2] / 4,
 * s the relative standard deviations of RelativeSigma. Gain-resistor
 * mismatch grows towards the top of the band, where most sections are past
 * their poles; the estimate takes the worst frequency.
 */
double AllpassQuickToleranceEstimateDb(const AllpassNetwork& nominal, double designDb, double lowHz,
                                       double highHz, double resistorPct, double capacitorPct,
                                       double gainResistorPct, Distribution distribution,
                                       int points)
{
    const double sR = RelativeSigma(resistorPct, distribution);
    const double sC = RelativeSigma(capacitorPct, distribution);
    const double sG = RelativeSigma(gainResistorPct, distribution);
    const double poleVariance = sR * sR + sC * sC;
    const double gainVariance = 2.0 * sG * sG;
    double worstSquare = 0.0;
    for (double hz : LogSweep(lowHz, highHz, std::max(points, 2))) {
        double square = 0.0;
        for (const AllpassSection& section : nominal.sections) {
            const double x =
                2.0 * std::numbers::pi * hz * section.resistorOhm * section.capacitorFarad;
            const double share = 1.0 / (1.0 + 1.0 / (x * x)); // x^2 / (1 + x^2)
            square += 4.0 * share / (1.0 + x * x) * poleVariance + share * gainVariance;
        }
        worstSquare = std::max(worstSquare, square / 4.0);
    }
    if (worstSquare == 0.0)
        return designDb;
    return -20.0 * maths::Log10(maths::Pow(10.0, -designDb / 20.0) + std::sqrt(worstSquare));
}

} // namespace analysis
