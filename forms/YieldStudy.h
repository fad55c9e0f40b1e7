// SPDX-License-Identifier: GPL-3.0-or-later
// What to build for a yield: the fewest sections whose network, its parts
// fitted for that count, reaches the target in at least the goal's share of
// builds, for each matching plan the form offers; the plans side by side with
// the least sorting that reaches the goal; and how many parts to buy for the
// sorting. Form-neutral: each count of sections is the form's own study of the
// calculator's design for it, with every other choice kept.
#pragma once

#include "NetworkForm.h"
#include "Placement.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace forms {

// The most sections the search tries; and the gain in yield over three more
// sections below which more sections are taken to stop helping.
inline constexpr int kMaxYieldSections = 50;
inline constexpr double kYieldGainOverThree = 0.01;

// The figures of one count of sections: its design's and its built network's
// minimum rejection, and the Monte Carlo's p50, p10 and yield (of the trials
// run: a yield clear of the goal stops early, see TolerancePlan::stopAtYield).
struct YieldRow
{
    int sections = 0;
    double designDb = 0.0;
    double builtDb = 0.0;
    double p50Db = 0.0;
    double p10Db = 0.0;
    double yield = 0.0;
    int trials = 0;
};

// One plan's search from the fewest sections of the ideal design up.
struct PlanSearch
{
    analysis::Matching matching = analysis::Matching::None;
    std::vector<YieldRow> rows;
    std::optional<int> minSections;       // the first count at or above the goal
    std::optional<double> yieldAtCurrent; // at the study's own count of sections
    // No count reached the goal: the yield stopped rising (or the search
    // reached kMaxYieldSections); the best count and its yield.
    bool heldByTolerances = false;
    // No count reached the goal, and some were skipped: the stock cannot fill
    // them.
    bool heldByStock = false;
    int bestSections = 0;
    double bestYield = 0.0;
};

// The parts to buy for sorting: per section, the parts of each of its
// resistor values; for the network, the capacitors. nullopt for a kind whose
// tolerance is 0 (nothing to sort); an entry of nullopt where no count does
// (identical parts, M = 0).
struct PartsToBuy
{
    std::optional<std::vector<std::optional<int>>> resistorsPerSection;
    std::optional<std::optional<int>> capacitors;
};

struct Recommendation
{
    analysis::Matching matching;
    int sections;
};

// A stock of measured parts, placed at every count of sections tried, that
// cannot fill the network at this count (the search skips every such count):
// the fewest such sections and why.
struct StockLimit
{
    int sections = 0;
    analysis::StockShortfall shortfall;
};

struct YieldStudy
{
    double goal = 0.0; // a fraction
    double targetDb = 0.0;
    double matchPct = 0.0;
    int currentSections = 0;
    analysis::Matching inUse = analysis::Matching::None;
    // The plans the form offers, in the order none, resistors, capacitors,
    // both; the plan in use is searched first.
    std::vector<PlanSearch> plans;
    std::optional<Recommendation> recommended;
    PartsToBuy buy;
    std::optional<StockLimit> stockLimit;
    bool cancelled = false;

    const PlanSearch* InUse() const;
};

// The parts to buy for the sets of a study with a tolerance plan's
// tolerances, distribution and M (whatever plan it names).
PartsToBuy BuyForSorting(const SortingSets& sets, const analysis::TolerancePlan& plan);

// The search for choices.targetDb at choices.yieldPct, from the design's band
// and capacitor, with the current study (of design.sections) reused. update,
// if given, receives the study so far after every count tried; setting
// *cancel ends it after the run under way (cancelled). The same seed gives the
// same study for any thread count.
YieldStudy RunYieldStudy(const NetworkForm& form, const DesignInput& design, const Choices& choices,
                         const std::shared_ptr<const FormStudy>& current,
                         const std::function<void(const YieldStudy& sofar)>& update = {},
                         const std::atomic<bool>* cancel = nullptr);

} // namespace forms
