// SPDX-License-Identifier: GPL-3.0-or-later
// Monte Carlo over tolerances: the physics it must reproduce (matching the
// parts of a section recovers rejection; the independent median follows the
// published small-mismatch rule), the yield, and the engine's promises
// (progress, cancellation, the curves for any thread count). What every form
// shares (no tolerance gives the nominal figure; the same seed the same bits
// for any thread count) runs for each form in tests/forms. Fixed seeds.
#include "polyphase/MonteCarlo.h"
#include "Design.h"
#include "MonteCarloTrials.h"
#include "NumericCompare.h"
#include "QuadratureNetwork.h"
#include "QuantileHistogram.h"
#include "RandomStream.h"
#include "SameToleranceResults.h"
#include "polyphase/Response.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using analysis::Distribution;
using analysis::TolerancePlan;
using analysis::ToleranceResult;
using testing_support::AbsolutelyClose;
using testing_support::BitEqual;
using testing_support::ExpectSameResults;

constexpr double kLowHz = 300.0;
constexpr double kHighHz = 3000.0;
constexpr double kCapacitanceNf = 22.0;

analysis::BuiltNetwork DesignedNetwork(int sections)
{
    return analysis::DesignNetwork(analysis::MakeDesign(sections, kLowHz, kHighHz, kCapacitanceNf),
                                   analysis::SectionOrder::Ascending, {});
}

// The calculator's own figure for the design (its suppression).
double DesignFigureDb(int sections)
{
    CQuadratureNetwork calculator;
    std::vector<double> hz(static_cast<std::size_t>(sections));
    std::vector<double> kOhm(hz.size());
    return calculator.Calculate(sections, kLowHz, kHighHz, kCapacitanceNf, hz.data(), kOhm.data());
}

TolerancePlan Plan(double resistorPct, double capacitorPct, Distribution distribution, bool matched,
                   int trials)
{
    TolerancePlan plan;
    plan.resistorPct = resistorPct;
    plan.capacitorPct = capacitorPct;
    plan.distribution = distribution;
    if (matched) { // identical parts in each section
        plan.matching = analysis::Matching::Both;
        plan.matchPct = 0.0;
    }
    plan.trials = trials;
    plan.seed = 20240611;
    return plan;
}

// Matching the four parts of each section leaves only the spread of the
// section frequencies, which moves the nulls but keeps every section's
// sequences apart; independent parts leak the image directly. 1 % resistors
// and 5 % capacitors on the 63.7 dB, 6-section design: matching must be worth
// at least 10 dB of median (the physics; about 17.7 dB measured).
TEST(MonteCarlo, MatchingEachSectionRecoversRejection)
{
    const analysis::BuiltNetwork network = DesignedNetwork(6);
    const ToleranceResult independent = analysis::RunMonteCarlo(
        network, kLowHz, kHighHz, Plan(1.0, 5.0, Distribution::Uniform, false, 2000), {});
    const ToleranceResult matched = analysis::RunMonteCarlo(
        network, kLowHz, kHighHz, Plan(1.0, 5.0, Distribution::Uniform, true, 2000), {});
    EXPECT_GE(matched.p50 - independent.p50, 10.0)
        << "matched " << matched.p50 << " dB, independent " << independent.p50 << " dB";
}

struct RuleCase
{
    int sections;
    double resistorPct;
    double capacitorPct;
    Distribution distribution;
};

// Expected: the published small-mismatch rule, image rejection 20 log10(4 / sigma)
// with sigma^2 = sigma_R^2 + sigma_C^2 (sigma = t / sqrt(3) uniform, t / 3
// normal), combined with the design figure by adding the image amplitudes
// (the band minimum sits where the design's residual peaks, and the mismatch
// image adds to it): -20 log10(10^(-D/20) + 10^(-M/20)). Rows where mismatch
// dominates the design's residual, the rule's domain.
const RuleCase kRuleCases[] = {
    {6, 1.0, 5.0, Distribution::Uniform}, // the 63.7 dB design with common parts
    {6, 1.0, 5.0, Distribution::Normal},  {6, 2.0, 2.0, Distribution::Uniform},
    {6, 5.0, 5.0, Distribution::Normal},  {8, 1.0, 5.0, Distribution::Uniform},
};

// The median of 4000 trials has a standard error near 0.06 dB; 1.5 dB is the
// rule's own accuracy.
TEST(MonteCarlo, IndependentMedianFollowsTheSmallMismatchRule)
{
    constexpr double kRuleAccuracyDb = 1.5;
    for (const RuleCase& c : kRuleCases) {
        const double sigmaR = analysis::RelativeSigma(c.resistorPct, c.distribution);
        const double sigmaC = analysis::RelativeSigma(c.capacitorPct, c.distribution);
        const double mismatchDb = 20.0 * std::log10(4.0 / std::hypot(sigmaR, sigmaC));
        const double designDb = DesignFigureDb(c.sections);
        const double ruleDb = -20.0 * std::log10(std::pow(10.0, -designDb / 20.0) +
                                                 std::pow(10.0, -mismatchDb / 20.0));
        const ToleranceResult result = analysis::RunMonteCarlo(
            DesignedNetwork(c.sections), kLowHz, kHighHz,
            Plan(c.resistorPct, c.capacitorPct, c.distribution, false, 4000), {});
        EXPECT_TRUE(AbsolutelyClose(ruleDb, result.p50, kRuleAccuracyDb))
            << "N = " << c.sections << ", " << c.resistorPct << " % / " << c.capacitorPct << " %"
            << (c.distribution == Distribution::Uniform ? " uniform" : " normal");
    }
}

// Yield counts trials at or above the target: every trial clears minus
// infinity, none plus infinity, and about 90 % clear the 10th percentile
// (within one bin's share of the trials plus one trial).
TEST(MonteCarlo, YieldIsTheShareAtOrAboveTheTarget)
{
    const analysis::BuiltNetwork network = DesignedNetwork(6);
    const TolerancePlan plan = Plan(1.0, 5.0, Distribution::Uniform, false, 2000);
    const double infinity = std::numeric_limits<double>::infinity();
    const ToleranceResult all = analysis::RunMonteCarlo(network, kLowHz, kHighHz, plan, -infinity);
    const ToleranceResult none = analysis::RunMonteCarlo(network, kLowHz, kHighHz, plan, infinity);
    ASSERT_TRUE(all.yield && none.yield);
    EXPECT_EQ(*all.yield, 1.0);
    EXPECT_EQ(*none.yield, 0.0);
    const ToleranceResult atP10 = analysis::RunMonteCarlo(network, kLowHz, kHighHz, plan, all.p10);
    ASSERT_TRUE(atP10.yield);
    EXPECT_TRUE(AbsolutelyClose(0.9, *atP10.yield, 0.01));
    EXPECT_FALSE(analysis::RunMonteCarlo(network, kLowHz, kHighHz, plan, {}).yield);
}

// 1000 trials end in a short block; both solvers and both distributions,
// sorted parts, and a run that stops early at its yield.
TEST(MonteCarlo, SameSeedGivesTheSameBitsForAnyThreadCount)
{
    const analysis::BuiltNetwork network = DesignedNetwork(6);
    TolerancePlan sorted = Plan(1.0, 5.0, Distribution::Normal, false, 1000);
    sorted.matching = analysis::Matching::Capacitors;
    TolerancePlan stopping = Plan(1.0, 5.0, Distribution::Uniform, false, 5000);
    stopping.matching = analysis::Matching::Resistors;
    stopping.stopAtYield = 0.9;
    const TolerancePlan plans[] = {Plan(1.0, 5.0, Distribution::Uniform, false, 1000),
                                   Plan(1.0, 5.0, Distribution::Normal, true, 1000), sorted,
                                   stopping};
    for (const TolerancePlan& base : plans) {
        TolerancePlan plan = base;
        plan.threads = 1;
        const ToleranceResult one = analysis::RunMonteCarlo(network, kLowHz, kHighHz, plan, 40.0);
        EXPECT_EQ(one.trialsDone == plan.trials, !one.stoppedEarly);
        for (int threads : {2, 3}) {
            SCOPED_TRACE(testing::Message()
                         << threads << " threads, plan " << static_cast<int>(plan.matching)
                         << ", M " << plan.matchPct << (plan.stopAtYield ? ", stopping" : ""));
            plan.threads = threads;
            ExpectSameResults(one, analysis::RunMonteCarlo(network, kLowHz, kHighHz, plan, 40.0));
        }
    }
}

TEST(MonteCarlo, DifferentSeedsDrawDifferentParts)
{
    const analysis::BuiltNetwork network = DesignedNetwork(6);
    TolerancePlan plan = Plan(1.0, 5.0, Distribution::Uniform, false, 200);
    const ToleranceResult first = analysis::RunMonteCarlo(network, kLowHz, kHighHz, plan, {});
    plan.seed += 1;
    const ToleranceResult second = analysis::RunMonteCarlo(network, kLowHz, kHighHz, plan, {});
    EXPECT_NE(first.mean, second.mean);
}

TEST(MonteCarlo, ProgressRisesToOneOnTheCallingThread)
{
    const analysis::BuiltNetwork network = DesignedNetwork(4);
    TolerancePlan plan = Plan(1.0, 5.0, Distribution::Uniform, false, 3000);
    plan.threads = 2;
    std::vector<double> fractions;
    const std::thread::id caller = std::this_thread::get_id();
    bool elsewhere = false;
    const ToleranceResult result =
        analysis::RunMonteCarlo(network, kLowHz, kHighHz, plan, {}, [&](double fraction) {
            fractions.push_back(fraction);
            elsewhere = elsewhere || std::this_thread::get_id() != caller;
        });
    EXPECT_FALSE(result.cancelled);
    EXPECT_FALSE(elsewhere);
    ASSERT_GE(fractions.size(), 2u);
    EXPECT_EQ(fractions.back(), 1.0);
    for (std::size_t i = 0; i < fractions.size(); ++i) {
        EXPECT_GT(fractions[i], 0.0);
        if (i > 0) {
            EXPECT_GT(fractions[i], fractions[i - 1]);
        }
    }
}

TEST(MonteCarlo, CancelledBeforeStartDoesNothing)
{
    const std::atomic<bool> cancel{true};
    bool reported = false;
    const ToleranceResult result = analysis::RunMonteCarlo(
        DesignedNetwork(4), kLowHz, kHighHz, Plan(1.0, 5.0, Distribution::Uniform, false, 1000),
        40.0, [&](double) { reported = true; }, &cancel);
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.trialsDone, 0);
    EXPECT_TRUE(std::isnan(result.mean));
    EXPECT_TRUE(std::isnan(result.p50));
    EXPECT_FALSE(result.yield);
    EXPECT_FALSE(reported);
}

// Cancelled at the first progress report: the blocks under way finish, the
// statistics cover them, and the run says so.
TEST(MonteCarlo, CancelledMidwayReportsTheTrialsDone)
{
    TolerancePlan plan = Plan(1.0, 5.0, Distribution::Uniform, false, 20000);
    plan.threads = 2;
    std::atomic<bool> cancel{false};
    const ToleranceResult result = analysis::RunMonteCarlo(
        DesignedNetwork(6), kLowHz, kHighHz, plan, 40.0, [&](double) { cancel.store(true); },
        &cancel);
    EXPECT_TRUE(result.cancelled);
    EXPECT_GT(result.trialsDone, 0);
    EXPECT_LT(result.trialsDone, plan.trials);
    EXPECT_TRUE(std::isfinite(result.mean));
    EXPECT_TRUE(std::isfinite(result.p50));
    EXPECT_TRUE(result.yield);
}

TEST(MonteCarlo, AnExceptionInTheProgressCallbackReachesTheCaller)
{
    TolerancePlan plan = Plan(1.0, 5.0, Distribution::Uniform, false, 20000);
    plan.threads = 2;
    EXPECT_THROW(analysis::RunMonteCarlo(DesignedNetwork(6), kLowHz, kHighHz, plan, {},
                                         [](double) { throw std::runtime_error("stop"); }),
                 std::runtime_error);
}

// A synthetic trial spreading every point uniformly over 1000 dB: on the
// widest sweep, far wider than the fine bins kept per point, so most points'
// curves are counted again. One uniform number per trial, the value at point
// i a fixed shift of it, so the test can replay the draws.
double SpreadDb(double u, std::size_t i)
{
    const double shifted = u + 0.6180339887498949 * static_cast<double>(i);
    return -100.0 + 1000.0 * (shifted - std::floor(shifted));
}

// Every point's curves against the histogram of all its values, and the same
// bits for 1, 2 and 64 threads.
TEST(MonteCarlo, WideCurvesKeepTheirFineBinsForAnyThreadCount)
{
    TolerancePlan plan =
        Plan(0.0, 0.0, Distribution::Uniform, false, 70 * analysis::kTrialsPerBlock);
    plan.points = 10001;
    std::atomic<std::int64_t> calls{0};
    const analysis::TrialFactory makeTrial = [&](std::span<const double>) {
        return [&](analysis::RandomStream& random, std::span<double> rejectionDb) {
            const double u = random.Uniform();
            for (std::size_t i = 0; i < rejectionDb.size(); ++i)
                rejectionDb[i] = SpreadDb(u, i);
            calls.fetch_add(1);
        };
    };
    std::vector<ToleranceResult> results;
    for (int threads : {1, 2, 64}) {
        plan.threads = threads;
        calls = 0;
        results.push_back(analysis::RunTrials(kLowHz, kHighHz, plan, {}, makeTrial));
        // The curves were counted again: the case under test.
        EXPECT_GT(calls.load(), plan.trials);
    }
    for (std::size_t k = 1; k < results.size(); ++k)
        ExpectSameResults(results[0], results[k]);

    std::vector<double> draws;
    for (int block = 0; block < plan.trials / analysis::kTrialsPerBlock; ++block) {
        analysis::RandomStream random(plan.seed, static_cast<std::uint64_t>(block));
        for (int t = 0; t < analysis::kTrialsPerBlock; ++t)
            draws.push_back(random.Uniform());
    }
    for (std::size_t i = 0; i < 10001; i += 37) {
        analysis::QuantileHistogram all(analysis::kLowestDb, analysis::kHighestDb,
                                        analysis::kCurveBinDb, 7);
        for (const double u : draws)
            all.Add(SpreadDb(u, i));
        EXPECT_TRUE(BitEqual(results[0].p50Db[i], all.Quantile(0.5))) << "p50 at point " << i;
        EXPECT_TRUE(BitEqual(results[0].p10Db[i], all.Quantile(0.1))) << "p10 at point " << i;
    }
}

// Trials whose rejection is NaN at one frequency have no figure: they are
// counted apart, by a brute-force count of the same draws, and the
// statistics are none rather than the lowest counted value.
TEST(MonteCarlo, TrialsWithoutAFigureAreCountedApartAndLeaveNoStatistics)
{
    constexpr double kNoFigureBelow = 0.25; // draws below give NaN at point 1
    TolerancePlan plan = Plan(0.0, 0.0, Distribution::Uniform, false, 640);
    plan.points = 5;
    const analysis::TrialFactory makeTrial = [](std::span<const double>) {
        return [](analysis::RandomStream& random, std::span<double> rejectionDb) {
            const double u = random.Uniform();
            for (double& db : rejectionDb)
                db = 40.0 + u;
            if (u < kNoFigureBelow)
                rejectionDb[1] = std::numeric_limits<double>::quiet_NaN();
        };
    };
    int expected = 0;
    for (int block = 0; block < plan.trials / analysis::kTrialsPerBlock; ++block) {
        analysis::RandomStream random(plan.seed, static_cast<std::uint64_t>(block));
        for (int t = 0; t < analysis::kTrialsPerBlock; ++t)
            expected += random.Uniform() < kNoFigureBelow ? 1 : 0;
    }
    ASSERT_GT(expected, 0);
    for (int threads : {1, 2}) {
        plan.threads = threads;
        const ToleranceResult result = analysis::RunTrials(kLowHz, kHighHz, plan, 40.5, makeTrial);
        EXPECT_EQ(result.trialsDone, plan.trials);
        EXPECT_EQ(result.trialsWithoutFigure, expected) << "threads " << threads;
        EXPECT_TRUE(std::isnan(result.mean)) << result.mean;
        EXPECT_TRUE(std::isnan(result.p50)) << result.p50;
        EXPECT_TRUE(std::isnan(result.worst)) << result.worst;
        EXPECT_FALSE(result.yield.has_value());
        EXPECT_TRUE(result.p50Db.empty());
        EXPECT_TRUE(result.p10Db.empty());
    }
}

TEST(MonteCarlo, EveryTrialWithAFigureLeavesNoneApart)
{
    TolerancePlan plan = Plan(0.0, 0.0, Distribution::Uniform, false, 128);
    plan.points = 3;
    const analysis::TrialFactory makeTrial = [](std::span<const double>) {
        return [](analysis::RandomStream&, std::span<double> rejectionDb) {
            std::fill(rejectionDb.begin(), rejectionDb.end(), 42.0);
        };
    };
    const ToleranceResult result = analysis::RunTrials(kLowHz, kHighHz, plan, {}, makeTrial);
    EXPECT_EQ(result.trialsWithoutFigure, 0);
    EXPECT_NEAR(result.worst, 42.0, 0.0) << "the exact minimum of identical trials";
}

TEST(MonteCarlo, FewerThanTwoPointsMeansTheTwoBandEdges)
{
    TolerancePlan plan = Plan(1.0, 5.0, Distribution::Uniform, false, 10);
    plan.points = 1;
    const ToleranceResult result =
        analysis::RunMonteCarlo(DesignedNetwork(3), kLowHz, kHighHz, plan, {});
    EXPECT_EQ(result.hz, (std::vector<double>{kLowHz, kHighHz}));
    EXPECT_EQ(result.p50Db.size(), 2u);
}

} // namespace
