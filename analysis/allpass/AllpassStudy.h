// SPDX-License-Identifier: GPL-3.0-or-later
// One analysis of an all-pass design as the command line and the analysis
// window run it, the counterpart of the polyphase network's study: parts fitted to the poles, the
// chains they make, the design's and the build's responses, the build's exact
// minimum rejection, and what a target needs. The tolerance study is run
// apart, as for the polyphase network.
#pragma once

#include "AllpassDesign.h"
#include "AllpassMonteCarlo.h"
#include "AllpassNetwork.h"
#include "AllpassPartsFit.h"
#include "BandExtremes.h"
#include "Sweep.h"
#include "TolerancePlan.h"

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

namespace analysis {

struct AllpassStudyRequest
{
    AllpassDesign design;
    double gainOhm = kDefaultGainOhm; // both gain resistors of every section
    std::optional<double> opAmpGbwHz; // every op-amp's gain-bandwidth; none: ideal
    PartsRequest parts;
    int responsePoints = kDefaultResponsePoints;
    std::optional<double> targetDb;
};

struct AllpassStudy
{
    AllpassPartsFit fit;   // per section in design order with its chain, and the minimum
    AllpassNetwork built;  // the fitted parts with the gain resistors
    double designDb = 0.0; // the ideal design's minimum rejection (elliptic relation)
    std::vector<ResponsePoint> design;   // the ideal design's response
    std::vector<ResponsePoint> response; // the built pair's response
    BandExtremes gainDb;                 // chain A's gain over the band
    std::optional<int> minSections;      // fewest sections for the target
};

// Everything but the tolerance study. The response sweep is Sweep.h's: from
// lowHz / kSweepBandFactor to highHz * kSweepBandFactor, responsePoints
// log-spaced. The fewest sections follow the polyphase law: M all-pass
// sections reject as M polyphase sections do.
AllpassStudy RunAllpassStudy(const AllpassStudyRequest& request);

// The quick estimate alone (AllpassQuickToleranceEstimateDb on the built pair,
// gain resistors with the resistor tolerance), shown while the Monte-Carlo run
// is still going. Every part of the pair is independent, so plan.matching does
// not matter.
std::optional<double> AllpassToleranceEstimateDb(const AllpassStudy& study,
                                                 const AllpassDesign& design,
                                                 const TolerancePlan& plan);

// The tolerance study of the built pair over the design's band: R, C and both
// gain resistors of every section, the gain resistors with the resistor
// tolerance (RunAllpassMonteCarlo), with the quick estimate beside it.
ToleranceStudy RunAllpassToleranceStudy(const AllpassStudy& study, const AllpassDesign& design,
                                        const TolerancePlan& plan, std::optional<double> targetDb,
                                        const std::function<void(double fraction)>& progress = {},
                                        const std::atomic<bool>* cancel = nullptr);

} // namespace analysis
