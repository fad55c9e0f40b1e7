// SPDX-License-Identifier: GPL-3.0-or-later
// What to build for a yield: the fewest sections whose network, its parts
// fitted for that count, reaches the target in at least the goal's share of
// builds, for each matching plan the form offers; the plans side by side with
// the least sorting that reaches the goal; and how many parts to buy for the
// sorting. Form-neutral: each count of sections is the form's own study of the
// calculator's design for it, with every other choice kept.
#pragma once

#include "NetworkForm.h"
#include "polyphase/Placement.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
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

// The parts to buy for a plan's sorting at a count of sections: per section,
// the parts of each of its resistor values; for the network, the
// capacitors, the sections sharing a value sorted from one pool. nullopt for
// a kind the plan does not sort or whose tolerance is 0 (nothing to sort); an
// entry of nullopt where no count does (identical parts, M = 0).
struct PartsToBuy
{
    analysis::Matching matching = analysis::Matching::None; // the plan the counts are for
    int sections = 0;                                       // and its count of sections
    std::optional<std::vector<std::optional<int>>> resistorsPerSection;
    std::optional<std::optional<int>> capacitors;
    // The capacitor values sorted, each from parts of its own: one for a
    // common capacitor, more where the sections' values differ (a taper, or
    // a capacitor chosen for each section), which makes the count larger.
    int capacitorValues = 0;
    bool tapered = false; // the values differ because of the taper
};

// One plan's search from the fewest sections of the ideal design up.
struct PlanSearch
{
    analysis::Matching matching = analysis::Matching::None;
    std::vector<YieldRow> rows;
    std::optional<int> minSections;       // the first count at or above the goal
    std::optional<double> yieldAtCurrent; // at the study's own count of sections
    // The parts to buy for the plan's sorting at minSections, when it sorts
    // something and reached the goal.
    std::optional<PartsToBuy> buy;
    // No count reached the goal: the yield stopped rising (or the search
    // reached kMaxYieldSections); the best count and its yield.
    bool heldByTolerances = false;
    // No count reached the goal, and some were skipped: the stock cannot fill
    // them.
    bool heldByStock = false;
    int bestSections = 0;
    double bestYield = 0.0;
};

// The tolerance grades a builder can buy, loosest first, in percent.
inline constexpr double kToleranceGrades[] = {5.0, 2.0, 1.0, 0.5, 0.1};

enum class PartKind { Resistors, Capacitors };

// One kind bought to a tighter grade instead of sorted: the search without
// sorting with that kind's tolerance, and how many parts of the kind its
// fewest sections take (nothing sorted, so no more than the network holds).
struct GradeSearch
{
    double tolerancePct = 0.0;
    PlanSearch search; // matching None
    std::optional<int> parts;
};

// Tighter parts beside sorting. The kind that limits the yield: at the
// study's own count of sections, without sorting, each kind alone is
// tightened to its next grade, and the kind whose yield rises more limits
// (on equal yields the looser kind, then the capacitors); a kind at 0 or at
// the tightest grade cannot be tightened. Its grades tighter than its
// tolerance are searched loosest first, ending at the first whose fewest
// sections are the fewest whose built network reaches the target with its
// nominal parts (a tighter grade cannot need fewer).
struct TighterParts
{
    PartKind kind = PartKind::Capacitors;
    double tolerancePct = 0.0; // the kind's tolerance now
    // The yields at the study's count with each kind at its next grade; none
    // for a kind that cannot be tightened.
    std::optional<double> resistorsNextYield;
    std::optional<double> capacitorsNextYield;
    std::vector<GradeSearch> grades;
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
    // The parts to buy for the plan in use at the study's own count of
    // sections (the counts a bill of materials of it gives).
    PartsToBuy buy;
    // Tighter parts of the limiting kind; none when neither kind can be
    // tightened or the form sorts nothing.
    std::optional<TighterParts> tighter;
    std::optional<StockLimit> stockLimit;
    bool cancelled = false;

    const PlanSearch* InUse() const;
    // The recommended plan's search; nullptr without a recommendation.
    const PlanSearch* Recommended() const;
    // The recommendation is the plan in use at the study's count of sections.
    bool RecommendationInForce() const
    {
        return recommended && recommended->matching == inUse &&
               recommended->sections == currentSections;
    }
};

// The parts to buy for the sets of a study of sections sections with a
// tolerance plan: the kinds the plan sorts, with its tolerances,
// distribution and M.
PartsToBuy BuyForSorting(const SortingSets& sets, const analysis::TolerancePlan& plan, int sections,
                         bool tapered);

// The loosest grade tighter than tolerancePct (the next a builder can buy);
// none at 0 or at the tightest grade.
std::optional<double> NextGrade(double tolerancePct);

// The command line's options that give a grade's figures: "-n 5 --match none
// --tolerance-c 2" (the count its search found, or the study's own).
std::string GradeOptions(const TighterParts& tighter, const GradeSearch& grade,
                         int currentSections);

// The command line's options that give the recommendation from the study's
// choices: "-n 5 --match capacitors --match-pct 0.5"; "" without one.
std::string RecommendedOptions(const YieldStudy& study);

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
