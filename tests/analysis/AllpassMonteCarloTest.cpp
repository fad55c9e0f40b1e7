// SPDX-License-Identifier: GPL-3.0-or-later
// Monte Carlo over the all-pass pair: gain-resistor tolerance alone unbalances
// the chains and costs rejection; the quick estimate follows the trials;
// matched parts change nothing. What every form shares runs for each form in
// tests/forms. Fixed seeds.
#include "AllpassMonteCarlo.h"
#include "AllpassMinimum.h"
#include "AllpassResponse.h"
#include "SectionCount.h"
#include "polyphase/Response.h"

#include "NumericCompare.h"
#include "SameToleranceResults.h"

#include <cmath>
#include <random>
#include <vector>

namespace {

using analysis::AllpassNetwork;
using analysis::Distribution;
using analysis::TolerancePlan;
using analysis::ToleranceResult;
using testing_support::AbsolutelyClose;

constexpr double kLowHz = 300.0;
constexpr double kHighHz = 3000.0;
constexpr int kSections = 6;

AllpassNetwork DesignedPair(int sections = kSections)
{
    return analysis::DesignAllpassNetwork(
        analysis::MakeAllpassDesign(sections, kLowHz, kHighHz, 22.0), 10e3);
}

TolerancePlan Plan(double resistorPct, double capacitorPct, Distribution distribution, int trials)
{
    TolerancePlan plan;
    plan.resistorPct = resistorPct;
    plan.capacitorPct = capacitorPct;
    plan.distribution = distribution;
    plan.trials = trials;
    plan.seed = 20240611;
    return plan;
}

// Gain resistors 1 % apart, R and C exact: far above every pole each section's
// gain is R_g2 / R_g1 (closed form of H), so the chains differ by the sum of
// those ratios in dB, chain B's less chain A's; in the band the chains are
// unbalanced too, and the pair's minimum rejection falls far below the
// design's 63.7 dB.
TEST(AllpassMonteCarlo, GainResistorsAloneUnbalanceTheChains)
{
    AllpassNetwork pair = DesignedPair();
    std::mt19937_64 bits(20240611);
    double expectedDb = 0.0;
    for (std::size_t n = 0; n < pair.sections.size(); ++n) {
        analysis::AllpassSection& s = pair.sections[n];
        s.inputGainOhm *= 1.0 + 0.01 * (static_cast<double>(bits() >> 11) * 0x1.0p-52 - 1.0);
        s.feedbackGainOhm *= 1.0 + 0.01 * (static_cast<double>(bits() >> 11) * 0x1.0p-52 - 1.0);
        const double ratioDb = 20.0 * std::log10(s.feedbackGainOhm / s.inputGainOhm);
        expectedDb += n % 2 == 0 ? -ratioDb : ratioDb;
    }
    EXPECT_TRUE(
        AbsolutelyClose(expectedDb, analysis::EvaluateAllpass(pair, 1e9).amplitudeErrorDb, 1e-9));
    double largest = 0.0;
    for (double hz : analysis::LogSweep(kLowHz, kHighHz, 65))
        largest =
            std::max(largest, std::fabs(analysis::EvaluateAllpass(pair, hz).amplitudeErrorDb));
    EXPECT_GT(largest, 0.01);
    const double design = analysis::DesignRejectionDb(kLowHz, kHighHz, kSections);
    EXPECT_LT(analysis::MinimumAllpassRejection(pair, kLowHz, kHighHz).db, design - 10.0);
}

// The same in the trials: gain resistors of 1 % alone take the median far below
// the design (about 20 dB: a leakage of sqrt(2M) sigma / 2 at the top of the
// band), and ten times tighter ones recover most of it (leakage in proportion
// to the tolerance, until the design's own shows).
TEST(AllpassMonteCarlo, GainResistorToleranceAloneLowersRejection)
{
    const AllpassNetwork pair = DesignedPair();
    const double design = analysis::DesignRejectionDb(kLowHz, kHighHz, kSections);
    const TolerancePlan exactPoles = Plan(0.0, 0.0, Distribution::Uniform, 2000);
    const ToleranceResult loose =
        analysis::RunAllpassMonteCarlo(pair, kLowHz, kHighHz, exactPoles, 1.0, {});
    const ToleranceResult tight =
        analysis::RunAllpassMonteCarlo(pair, kLowHz, kHighHz, exactPoles, 0.1, {});
    EXPECT_LT(loose.p50, design - 10.0);
    EXPECT_LT(loose.worst, loose.p10);
    EXPECT_GT(tight.p50, loose.p50 + 10.0);
    EXPECT_LT(tight.p50, design);
}

struct EstimateRow
{
    int sections;
    double resistorPct;
    double capacitorPct;
    double gainPct;
    Distribution distribution;
};

const EstimateRow kEstimateRows[] = {
    {6, 1.0, 5.0, 1.0, Distribution::Uniform}, {6, 1.0, 5.0, 1.0, Distribution::Normal},
    {6, 1.0, 0.0, 0.0, Distribution::Uniform}, {6, 0.0, 0.0, 1.0, Distribution::Normal},
    {4, 1.0, 5.0, 1.0, Distribution::Uniform}, {10, 0.1, 1.0, 0.1, Distribution::Uniform},
};

// The estimate is the root-mean-square leakage at the worst frequency; the
// median trial's figure differs from it by the spread of a leakage that is
// partly one-dimensional (gain: median 0.67 sigma, +3.4 dB) and by taking the
// worst of 65 frequencies (a dB or two down): measured -3.1 .. +1.8 dB. 4 dB
// keeps the estimate honest without pretending to more.
TEST(AllpassMonteCarlo, QuickEstimateFollowsTheMedianTrial)
{
    constexpr double kEstimateAccuracyDb = 4.0;
    for (const EstimateRow& row : kEstimateRows) {
        const AllpassNetwork pair = DesignedPair(row.sections);
        const TolerancePlan plan = Plan(row.resistorPct, row.capacitorPct, row.distribution, 2000);
        const double design = analysis::DesignRejectionDb(kLowHz, kHighHz, row.sections);
        const double estimate = analysis::AllpassQuickToleranceEstimateDb(
            pair, design, kLowHz, kHighHz, row.resistorPct, row.capacitorPct, row.gainPct,
            row.distribution, plan.points);
        const ToleranceResult result =
            analysis::RunAllpassMonteCarlo(pair, kLowHz, kHighHz, plan, row.gainPct, {});
        EXPECT_TRUE(AbsolutelyClose(result.p50, estimate, kEstimateAccuracyDb))
            << "M = " << row.sections << ", R " << row.resistorPct << " %, C " << row.capacitorPct
            << " %, gain " << row.gainPct << " %";
    }
    const AllpassNetwork pair = DesignedPair();
    EXPECT_EQ(50.0, analysis::AllpassQuickToleranceEstimateDb(pair, 50.0, kLowHz, kHighHz, 0.0, 0.0,
                                                              0.0, Distribution::Uniform, 65));
}

// The pair has no sets of four parts: asking for sorted parts draws the
// same parts and gives the same bits.
TEST(AllpassMonteCarlo, MatchedPartsChangeNothing)
{
    const AllpassNetwork pair = DesignedPair();
    TolerancePlan plan = Plan(1.0, 5.0, Distribution::Normal, 1000);
    const ToleranceResult independent =
        analysis::RunAllpassMonteCarlo(pair, kLowHz, kHighHz, plan, 40.0);
    plan.matching = analysis::Matching::Both;
    plan.matchPct = 0.0;
    testing_support::ExpectSameResults(
        independent, analysis::RunAllpassMonteCarlo(pair, kLowHz, kHighHz, plan, 40.0));
}

} // namespace
