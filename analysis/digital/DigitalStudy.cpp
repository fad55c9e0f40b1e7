// SPDX-License-Identifier: GPL-3.0-or-later
#include "DigitalStudy.h"

namespace analysis {

// Runs one whole analysis in order of need: the design comes first, the ideal and the built pair
// are made from it, and the responses, minimum and costs are then read from these. Both responses
// use one frequency list, so they compare point by point. The target figures stay empty unless the
// request carries a target.
DigitalStudy RunDigitalStudy(const DigitalStudyRequest& request)
{
    DigitalStudy study;
    study.design =
        MakeDigitalDesign(request.sections, request.sampleHz, request.lowHz, request.highHz);
    study.ideal = MakeDigitalPair(study.design, std::nullopt);
    study.built = MakeDigitalPair(study.design, request.bits);
    study.sectionQuantized = SectionCoefficients(study.design, study.built);
    study.designDb = DigitalDesignRejectionDb(study.design);
    study.minimum = MinimumDigitalRejection(study.built, study.design);
    const std::vector<double> hz =
        DigitalSweep(request.sampleHz, request.lowHz, request.highHz, request.responsePoints);
    study.designResponse = DigitalResponse(study.ideal, request.sampleHz, hz);
    study.response = DigitalResponse(study.built, request.sampleHz, hz);
    if (request.targetDb) {
        study.minSections = FewestDigitalSections(request.sampleHz, request.lowHz, request.highHz,
                                                  *request.targetDb, kMaxDigitalSections);
        // Sought for the design with request.sections, not with minSections, so it can be empty
        // while minSections has a value.
        study.fewestBits = FewestCoefficientBits(study.design, *request.targetDb);
        if (study.minSections) {
            study.fewestCost = {*study.minSections,
                                DesignMultiplies(*study.minSections, study.design.symmetric)};
            study.cheapestCost =
                CheapestSections(*study.minSections, study.design.symmetric, kMaxDigitalSections);
        }
    }
    study.multiplies = MultipliesPerSample(study.built);
    study.marginal = MarginalSections(study.built);
    return study;
}

SectionsCost CheapestSections(int fewest, bool symmetric, int maxSections)
{
    SectionsCost best{fewest, DesignMultiplies(fewest, symmetric)};
    // The strict comparison keeps the smaller count on a tie: if counts 6, 7 and 8 cost 6, 3 and
    // 3, the answer is 7. With fewest at or above maxSections the loop does not run and fewest
    // itself is returned.
    for (int n = fewest + 1; n <= maxSections; ++n)
        if (DesignMultiplies(n, symmetric) < best.multiplies)
            best = {n, DesignMultiplies(n, symmetric)};
    return best;
}

} // namespace analysis
