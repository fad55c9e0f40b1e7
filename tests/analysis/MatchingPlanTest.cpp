// SPDX-License-Identifier: GPL-3.0-or-later
// The matching plans of the ring's Monte Carlo against a loop written here
// from the model alone: per section in design order, the resistors' factors
// then the capacitors'; a kind drawn on its own takes four deviations, a
// sorted kind one common deviation and four around it within the smaller of
// M and its tolerance (none when that is 0). Each trial's network is solved
// by the public Response, and its minimum over the sweep compared with the
// engine's worst and yield. And the early stop against the Wilson interval
// computed here over the same trials' figures.
#include "Design.h"
#include "MonteCarloTrials.h"
#include "NumericCompare.h"
#include "RandomStream.h"
#include "polyphase/MonteCarlo.h"
#include "polyphase/Response.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using analysis::Distribution;
using analysis::Matching;
using analysis::TolerancePlan;
using testing_support::AbsolutelyClose;

constexpr double kLowHz = 300.0;
constexpr double kHighHz = 3000.0;
constexpr double kTargetDb = 40.0;
// The loop's parts are R * factor where the engine divides 1/R by it: the
// figures agree to rounding, some 1e-13 dB at these depths; a wrong draw
// moves them by tenths of a dB or more.
constexpr double kSameFigureDb = 1e-9;

double Deviation(analysis::RandomStream& random, double pct, Distribution distribution)
{
    return distribution == Distribution::Uniform ? pct / 100.0 * random.Symmetric()
                                                 : pct / 300.0 * random.StandardNormal();
}

std::array<double, 4> Factors(analysis::RandomStream& random, bool sorted, double pct,
                              const TolerancePlan& plan)
{
    std::array<double, 4> factors{};
    if (!sorted) {
        for (double& f : factors)
            f = 1.0 + Deviation(random, pct, plan.distribution);
        return factors;
    }
    const double common = 1.0 + Deviation(random, pct, plan.distribution);
    const double spread = std::min(plan.matchPct, pct);
    for (double& f : factors)
        f = spread > 0.0 ? common * (1.0 + Deviation(random, spread, plan.distribution)) : common;
    return factors;
}

// Every trial's minimum rejection over the study's sweep, in trial order.
std::vector<double> LoopFigures(const analysis::BuiltNetwork& nominal, const TolerancePlan& plan)
{
    const std::vector<double> hz = analysis::LogSweep(kLowHz, kHighHz, plan.points);
    const bool sortsR = plan.matching == Matching::Resistors || plan.matching == Matching::Both;
    const bool sortsC = plan.matching == Matching::Capacitors || plan.matching == Matching::Both;
    std::vector<double> figures;
    for (int first = 0; first < plan.trials; first += analysis::kTrialsPerBlock) {
        analysis::RandomStream random(
            plan.seed, static_cast<std::uint64_t>(first / analysis::kTrialsPerBlock));
        const int last = std::min(first + analysis::kTrialsPerBlock, plan.trials);
        for (int t = first; t < last; ++t) {
            analysis::BuiltNetwork network = nominal;
            for (analysis::BuiltSection& section : network.sections) {
                const auto r = Factors(random, sortsR, plan.resistorPct, plan);
                const auto c = Factors(random, sortsC, plan.capacitorPct, plan);
                for (std::size_t k = 0; k < 4; ++k) {
                    section.resistorOhm[k] *= r[k];
                    section.capacitorFarad[k] *= c[k];
                }
            }
            double figure = std::numeric_limits<double>::infinity();
            for (const analysis::ResponsePoint& point : analysis::Response(network, hz))
                figure = std::min(figure, point.rejectionDb);
            figures.push_back(figure);
        }
    }
    return figures;
}

struct PlanCase
{
    const char* what;
    Matching matching;
    double matchPct;
    double resistorPct;
    double capacitorPct;
    Distribution distribution;
};

// Every plan, both distributions, identical parts (M = 0: the matched draw,
// one resistor and one capacitor deviation per section), and a match wider
// than the resistors' tolerance.
constexpr PlanCase kPlans[] = {
    {"none", Matching::None, 0.5, 1.0, 5.0, Distribution::Uniform},
    {"resistors to 0.5 %", Matching::Resistors, 0.5, 1.0, 5.0, Distribution::Uniform},
    {"capacitors to 0.5 %, normal", Matching::Capacitors, 0.5, 1.0, 5.0, Distribution::Normal},
    {"both identical", Matching::Both, 0.0, 1.0, 5.0, Distribution::Uniform},
    {"both to 1 %, resistors of 0.3 %", Matching::Both, 1.0, 0.3, 5.0, Distribution::Normal},
};

TEST(MatchingPlan, EveryPlanDrawsItsPartsAsTheModelSays)
{
    const analysis::BuiltNetwork nominal = analysis::DesignNetwork(
        analysis::MakeDesign(5, kLowHz, kHighHz, 22.0), analysis::SectionOrder::Descending, {});
    for (const PlanCase& row : kPlans) {
        SCOPED_TRACE(row.what);
        TolerancePlan plan;
        plan.resistorPct = row.resistorPct;
        plan.capacitorPct = row.capacitorPct;
        plan.distribution = row.distribution;
        plan.matching = row.matching;
        plan.matchPct = row.matchPct;
        plan.trials = 200; // three full blocks and a short one
        plan.seed = 77;
        const std::vector<double> figures = LoopFigures(nominal, plan);
        const analysis::ToleranceResult result =
            analysis::RunMonteCarlo(nominal, kLowHz, kHighHz, plan, kTargetDb);
        EXPECT_TRUE(AbsolutelyClose(*std::min_element(figures.begin(), figures.end()), result.worst,
                                    kSameFigureDb));
        const auto near = std::count_if(figures.begin(), figures.end(), [](double f) {
            return std::fabs(f - kTargetDb) < kSameFigureDb;
        });
        ASSERT_EQ(near, 0) << "a figure at the target leaves the yield to rounding";
        const auto above =
            std::count_if(figures.begin(), figures.end(), [](double f) { return f >= kTargetDb; });
        ASSERT_TRUE(result.yield);
        EXPECT_EQ(static_cast<double>(above) / plan.trials, *result.yield);
    }
}

// The Wilson score interval at 99 % (z the 0.995 normal quantile, from
// Boost's erf_inv at 50 digits: 2.5758293035489004).
bool Decided(std::int64_t successes, std::int64_t n, double goal)
{
    const double z = 2.5758293035489004;
    const double p = static_cast<double>(successes) / static_cast<double>(n);
    const double denominator = 1.0 + z * z / static_cast<double>(n);
    const double centre = (p + z * z / (2.0 * static_cast<double>(n))) / denominator;
    const double half = z *
                        std::sqrt(p * (1.0 - p) / static_cast<double>(n) +
                                  z * z / (4.0 * static_cast<double>(n) * static_cast<double>(n))) /
                        denominator;
    return centre - half > goal || centre + half < goal;
}

// The run stops at the first boundary (the pilot's 16 blocks, then every 16
// blocks) where the interval over the trials so far is clear of the goal, and
// its yield is theirs. Resistors sorted leave about 67 % at 6 sections (clear
// of 90 % early); a goal near the yield runs on longer.
TEST(MatchingPlan, TheEarlyStopFallsAtTheFirstClearBoundary)
{
    const analysis::BuiltNetwork nominal = analysis::DesignNetwork(
        analysis::MakeDesign(6, kLowHz, kHighHz, 22.0), analysis::SectionOrder::Ascending, {});
    for (const double goal : {0.9, 0.7}) {
        SCOPED_TRACE(goal);
        TolerancePlan plan;
        plan.resistorPct = 1.0;
        plan.capacitorPct = 5.0;
        plan.matching = Matching::Resistors;
        plan.trials = 6000;
        plan.seed = 5;
        plan.stopAtYield = goal;
        const std::vector<double> figures = LoopFigures(nominal, plan);
        std::int64_t expectedDone = plan.trials;
        std::int64_t above = 0;
        for (std::int64_t t = 0; t < plan.trials; ++t) {
            const std::int64_t boundary = 16 * analysis::kTrialsPerBlock;
            if (t > 0 && t % boundary == 0 && Decided(above, t, goal)) {
                expectedDone = t;
                break;
            }
            above += figures[static_cast<std::size_t>(t)] >= kTargetDb ? 1 : 0;
        }
        const analysis::ToleranceResult result =
            analysis::RunMonteCarlo(nominal, kLowHz, kHighHz, plan, kTargetDb);
        EXPECT_EQ(expectedDone, result.trialsDone);
        EXPECT_EQ(expectedDone < plan.trials, result.stoppedEarly);
        EXPECT_FALSE(result.cancelled);
        ASSERT_TRUE(result.yield);
        EXPECT_EQ(static_cast<double>(above) / static_cast<double>(expectedDone), *result.yield);
    }
}

} // namespace
