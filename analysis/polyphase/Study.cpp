// SPDX-License-Identifier: GPL-3.0-or-later
#include "Study.h"

#include "SectionCount.h"

#include <cstddef>

namespace analysis {

Study RunStudy(const StudyRequest& request)
{
    const Design& design = request.design;
    Study study;
    study.fit = FitParts(design, request.parts);

    std::vector<double> resistors;
    std::vector<double> capacitors;
    for (const FittedSection& section : study.fit.sections) {
        resistors.push_back(section.resistor.ohm);
        capacitors.push_back(section.capacitorFarad);
    }
    study.built = MatchedNetwork(resistors, capacitors, request.order, request.termination);

    const int sections = static_cast<int>(design.sectionHz.size());
    study.designDb = DesignRejectionDb(design.lowHz, design.highHz, sections);
    const std::vector<double> sweep = LogSweep(
        design.lowHz / kSweepBandFactor, design.highHz * kSweepBandFactor, request.responsePoints);
    study.design = Response(DesignNetwork(design, request.order, request.termination), sweep);
    study.response = Response(study.built, sweep);
    if (request.targetDb)
        study.minSections = FewestSections(design.lowHz, design.highHz, *request.targetDb);
    return study;
}

std::optional<double> ToleranceEstimateDb(const Study& study, const TolerancePlan& plan)
{
    if (plan.matching != Matching::None)
        return std::nullopt;
    return QuickToleranceEstimateDb(study.fit.minimum.db, plan.resistorPct, plan.capacitorPct,
                                    plan.distribution);
}

ToleranceStudy RunToleranceStudy(const Study& study, const Design& design,
                                 const TolerancePlan& plan, std::optional<double> targetDb,
                                 const std::function<void(double fraction)>& progress,
                                 const std::atomic<bool>* cancel)
{
    return {
        ToleranceEstimateDb(study, plan),
        RunMonteCarlo(study.built, design.lowHz, design.highHz, plan, targetDb, progress, cancel)};
}

} // namespace analysis
