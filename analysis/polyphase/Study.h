// SPDX-License-Identifier: GPL-3.0-or-later
// One analysis of a design as the command line and the analysis window run
// it: parts fitted to the design, the network they make, its response and
// exact minimum rejection, and what a target needs. The tolerance study
// (Monte Carlo) is run apart, on the built network, since the window runs it
// off the interface thread.
#pragma once

#include "BandExtremes.h"
#include "Design.h"
#include "MonteCarlo.h"
#include "Network.h"
#include "PartsFit.h"
#include "Placement.h"
#include "Response.h"
#include "Sweep.h"
#include "Taper.h"
#include "TolerancePlan.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace analysis {

struct StudyRequest
{
    Design design;
    PartsRequest parts;
    SectionOrder order = SectionOrder::Ascending;
    Termination termination;
    // Optimal: each section its own capacitor for the least loss (Taper.h),
    // taken to the capacitor series when there is one, in place of the
    // builder's capacitors.
    Taper taper = Taper::None;
    int responsePoints = kDefaultResponsePoints;
    std::optional<double> targetDb;
    // Measured parts to place instead of fitting values (Placement.h).
    std::shared_ptr<const Stock> stock;
    // When set, the placement gives up (PlaceStock throws PlacementCancelled).
    const std::atomic<bool>* cancel = nullptr;
    // When set, hears how far the placement has come (PlaceStock's progress).
    std::function<void(double fraction)> progress;
};

struct Study
{
    PartsFitResult fit;                  // per section in design order, and the minimum
    BuiltNetwork built;                  // the fitted parts, wired and terminated
    double designDb = 0.0;               // the ideal design's minimum rejection (elliptic relation)
    std::vector<ResponsePoint> design;   // the ideal design's response
    std::vector<ResponsePoint> response; // the built network's response
    BandExtremes gainDb;                 // the built network's gain over the band
    BandExtremes noiseFigureDb;          // its noise figure over the band (NaN without Rs)
    std::optional<int> minSections;      // fewest sections for the target
    // With a stock: where its parts go. `built` then holds the placed values,
    // and each section of `fit` the geometric means of its four resistors and
    // of its four capacitors, with the placed network's minimum.
    std::optional<StockPlacement> placement;
};

// Everything but the tolerance study. Fast for ordinary designs: the fit is
// the slowest part (see FitParts), or the placement of a stock (PlaceStock,
// which throws StockShortfall, and PlacementCancelled when request.cancel is
// set).
Study RunStudy(const StudyRequest& request);

// The quick estimate alone: shown while the Monte-Carlo run is still going.
std::optional<double> ToleranceEstimateDb(const Study& study, const TolerancePlan& plan);

ToleranceStudy RunToleranceStudy(const Study& study, const Design& design,
                                 const TolerancePlan& plan, std::optional<double> targetDb,
                                 const std::function<void(double fraction)>& progress = {},
                                 const std::atomic<bool>* cancel = nullptr);

} // namespace analysis
