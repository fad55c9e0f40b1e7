// SPDX-License-Identifier: GPL-3.0-or-later
#include "AllpassStudy.h"

#include "AllpassResponse.h"
#include "SectionCount.h"

namespace analysis {

// Fits parts to the design's poles, rebuilds both chains from the fitted values, and evaluates
// them beside the ideal design on one shared sweep. The finished study then feeds the two
// tolerance functions, which read its built pair and the fit's minimum, so it has to come first
// and be passed on with the design it was made from.
AllpassStudy RunAllpassStudy(const AllpassStudyRequest& request)
{
    const AllpassDesign& design = request.design;
    AllpassStudy study;
    study.fit = FitAllpassParts(design, request.parts, request.opAmpGbwHz);

    std::vector<double> resistors;
    std::vector<double> capacitors;
    for (const AllpassFittedSection& section : study.fit.sections) {
        resistors.push_back(section.resistor.ohm);
        capacitors.push_back(section.capacitorFarad);
    }
    // The fit judged its pair with kDefaultGainOhm, yet its minimum holds for this one: a
    // section's response depends on its two gain resistors only through their ratio, 1 for any
    // gainOhm.
    study.built = AllpassChains(resistors, capacitors, request.gainOhm);
    study.built.opAmpGbwHz = request.opAmpGbwHz;

    const int sections = static_cast<int>(design.poleHz.size());
    study.designDb = DesignRejectionDb(design.lowHz, design.highHz, sections);
    const std::vector<double> sweep = LogSweep(
        design.lowHz / kSweepBandFactor, design.highHz * kSweepBandFactor, request.responsePoints);
    AllpassNetwork ideal = DesignAllpassNetwork(design, request.gainOhm);
    // The design curve gets the same op-amps as the built one, so the two differ only by the
    // fitted parts.
    ideal.opAmpGbwHz = request.opAmpGbwHz;
    study.design = AllpassResponse(ideal, sweep);
    study.response = AllpassResponse(study.built, sweep);
    study.gainDb =
        FigureExtremes(design.lowHz, design.highHz, sections, [&](std::span<const double> hz) {
            std::vector<double> gain;
            for (const ResponsePoint& p : AllpassResponse(study.built, hz))
                gain.push_back(p.gainDb);
            return gain;
        });
    if (request.targetDb)
        study.minSections = FewestSections(design.lowHz, design.highHz, *request.targetDb);
    return study;
}

std::optional<double> AllpassToleranceEstimateDb(const AllpassStudy& study,
                                                 const AllpassDesign& design,
                                                 const TolerancePlan& plan)
{
    // resistorPct goes in twice, the second time as the gain resistors' tolerance.
    return AllpassQuickToleranceEstimateDb(study.built, study.fit.minimum.db, design.lowHz,
                                           design.highHz, plan.resistorPct, plan.capacitorPct,
                                           plan.resistorPct, plan.distribution, plan.points);
}

ToleranceStudy RunAllpassToleranceStudy(const AllpassStudy& study, const AllpassDesign& design,
                                        const TolerancePlan& plan, std::optional<double> targetDb,
                                        const std::function<void(double fraction)>& progress,
                                        const std::atomic<bool>* cancel)
{
    // Braced initialisers are evaluated left to right, so the quick estimate is done before the
    // long run starts.
    return {AllpassToleranceEstimateDb(study, design, plan),
            RunAllpassMonteCarlo(study.built, design.lowHz, design.highHz, plan, targetDb, progress,
                                 cancel)};
}

} // namespace analysis
