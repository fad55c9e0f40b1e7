// SPDX-License-Identifier: GPL-3.0-or-later
// The yield search against direct tolerance studies run here, each to its
// last trial: the fewest sections of a plan reach the goal and one section
// fewer does not; a plan with no count reaches it nowhere it was tried; the
// recommendation is the first plan, in the order of least sorting, that
// reaches the goal, with its count. And the same study for any thread count.
// The parts to buy against counts made here from each plan's definition; the
// tighter grades' yields against a Monte Carlo of the ring written here.
#include "YieldStudy.h"
#include "Design.h"
#include "PartsToBuy.h"
#include "Registry.h"
#include "SectionCount.h"
#include "Sweep.h"
#include "polyphase/Network.h"
#include "polyphase/Response.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <memory>
#include <random>
#include <string>

namespace {

constexpr forms::DesignInput kDesign{6, 300.0, 3000.0, 22.0};
constexpr double kTargetDb = 40.0;
constexpr double kYieldPct = 90.0;

// 1 % resistors and 5 % capacitors on 300-3000 Hz: the independent parts'
// yield levels off near 70 %, sorted capacitors reach 90 %.
forms::Choices Fixture(int threads)
{
    forms::Choices choices;
    choices.parts.resistors = analysis::Series::E96;
    choices.tolerance.resistorPct = 1.0;
    choices.tolerance.capacitorPct = 5.0;
    choices.tolerance.trials = 2048;
    choices.tolerance.seed = 3;
    choices.tolerance.threads = threads;
    choices.targetDb = kTargetDb;
    choices.yieldPct = kYieldPct;
    return choices;
}

// The full study's yield of the plan at sections.
double DirectYield(const forms::Choices& choices, analysis::Matching matching, int sections)
{
    const forms::NetworkForm& form = *forms::FindForm("polyphase");
    forms::DesignInput design = kDesign;
    design.sections = sections;
    analysis::TolerancePlan plan = choices.tolerance;
    plan.matching = matching;
    return form.Run(design, choices)->RunTolerance(plan, kTargetDb).result.yield.value();
}

forms::YieldStudy Study(const forms::Choices& choices)
{
    const forms::NetworkForm& form = *forms::FindForm("polyphase");
    return forms::RunYieldStudy(form, kDesign, choices, form.Run(kDesign, choices));
}

TEST(YieldStudy, FewestSectionsAndTheRecommendationFollowDirectStudies)
{
    const forms::Choices choices = Fixture(2);
    const forms::YieldStudy study = Study(choices);
    const analysis::Matching order[] = {analysis::Matching::None, analysis::Matching::Resistors,
                                        analysis::Matching::Capacitors, analysis::Matching::Both};
    ASSERT_EQ(study.plans.size(), std::size(order));
    const int first = analysis::FewestSections(300.0, 3000.0, kTargetDb).value();
    std::optional<forms::Recommendation> expected;
    for (std::size_t p = 0; p < std::size(order); ++p) {
        const forms::PlanSearch& plan = study.plans[p];
        SCOPED_TRACE(static_cast<int>(order[p]));
        EXPECT_EQ(order[p], plan.matching);
        ASSERT_FALSE(plan.rows.empty());
        EXPECT_EQ(first, plan.rows.front().sections);
        if (plan.minSections) {
            const int n = *plan.minSections;
            EXPECT_GE(DirectYield(choices, plan.matching, n), 0.9) << n << " sections";
            if (n > first) {
                EXPECT_LT(DirectYield(choices, plan.matching, n - 1), 0.9) << n - 1 << " sections";
            }
            if (!expected)
                expected = forms::Recommendation{plan.matching, n};
        } else {
            for (const forms::YieldRow& row : plan.rows)
                EXPECT_LT(DirectYield(choices, plan.matching, row.sections), 0.9)
                    << row.sections << " sections";
            const std::size_t count = plan.rows.size();
            ASSERT_GE(count, 4u);
            EXPECT_LT(plan.rows[count - 1].yield - plan.rows[count - 4].yield, 0.01);
        }
        ASSERT_TRUE(plan.yieldAtCurrent);
    }
    // The fixture: sorting the resistors alone does not lift the floor,
    // sorting the capacitors does.
    EXPECT_FALSE(study.plans[0].minSections);
    EXPECT_FALSE(study.plans[1].minSections);
    ASSERT_TRUE(expected);
    ASSERT_TRUE(study.recommended);
    EXPECT_EQ(analysis::Matching::Capacitors, study.recommended->matching);
    EXPECT_EQ(expected->matching, study.recommended->matching);
    EXPECT_EQ(expected->sections, study.recommended->sections);
}

TEST(YieldStudy, SameSeedGivesTheSameStudyForAnyThreadCount)
{
    const forms::YieldStudy one = Study(Fixture(1));
    for (const int threads : {2, 3}) {
        SCOPED_TRACE(threads);
        const forms::YieldStudy other = Study(Fixture(threads));
        ASSERT_EQ(one.plans.size(), other.plans.size());
        for (std::size_t p = 0; p < one.plans.size(); ++p) {
            const auto& a = one.plans[p];
            const auto& b = other.plans[p];
            ASSERT_EQ(a.rows.size(), b.rows.size());
            for (std::size_t r = 0; r < a.rows.size(); ++r) {
                const forms::YieldRow& x = a.rows[r];
                const forms::YieldRow& y = b.rows[r];
                SCOPED_TRACE(testing::Message() << "plan " << p << " row " << r);
                EXPECT_EQ(x.sections, y.sections);
                EXPECT_EQ(x.trials, y.trials);
                for (const auto field :
                     {&forms::YieldRow::designDb, &forms::YieldRow::builtDb,
                      &forms::YieldRow::p50Db, &forms::YieldRow::p10Db, &forms::YieldRow::yield})
                    EXPECT_EQ(x.*field, y.*field); // the same bits: none is NaN here
            }
            EXPECT_EQ(a.minSections, b.minSections);
            EXPECT_EQ(a.yieldAtCurrent, b.yieldAtCurrent);
        }
    }
}

// Each plan that reaches the goal buys for its own fewest sections, and only
// the kinds it sorts: a resistor's set of four per section (as many sets as
// parts make the resistor), the capacitors of the one common value in one
// pool of N sets. The plan in use, none here, buys nothing.
TEST(YieldStudy, PartsToBuyAreThoseOfTheirPlanAndCount)
{
    const forms::Choices choices = Fixture(2);
    const forms::YieldStudy study = Study(choices);
    EXPECT_EQ(analysis::Matching::None, study.buy.matching);
    EXPECT_EQ(kDesign.sections, study.buy.sections);
    EXPECT_FALSE(study.buy.resistorsPerSection);
    EXPECT_FALSE(study.buy.capacitors);
    const forms::NetworkForm& form = *forms::FindForm("polyphase");
    const analysis::TolerancePlan& plan = choices.tolerance;
    int bought = 0;
    for (const forms::PlanSearch& search : study.plans) {
        SCOPED_TRACE(static_cast<int>(search.matching));
        if (!search.minSections || search.matching == analysis::Matching::None) {
            EXPECT_FALSE(search.buy);
            continue;
        }
        ASSERT_TRUE(search.buy);
        const forms::PartsToBuy& buy = *search.buy;
        const int n = *search.minSections;
        EXPECT_EQ(search.matching, buy.matching);
        EXPECT_EQ(n, buy.sections);
        const bool sortsR = search.matching != analysis::Matching::Capacitors;
        const bool sortsC = search.matching != analysis::Matching::Resistors;
        ASSERT_EQ(sortsR, buy.resistorsPerSection.has_value());
        ASSERT_EQ(sortsC, buy.capacitors.has_value());
        if (sortsR) {
            forms::DesignInput design = kDesign;
            design.sections = n;
            const std::vector<int> parts =
                form.Run(design, choices)->Sets().resistorPartsPerSection;
            const int perSet =
                analysis::PartsForSets(1, plan.resistorPct, plan.matchPct, plan.distribution)
                    .value();
            ASSERT_EQ(static_cast<std::size_t>(n), buy.resistorsPerSection->size());
            for (int j = 0; j < n; ++j)
                EXPECT_EQ(perSet * parts[static_cast<std::size_t>(j)],
                          (*buy.resistorsPerSection)[static_cast<std::size_t>(j)])
                    << "section " << j + 1;
        }
        if (sortsC) {
            EXPECT_EQ(
                analysis::PartsForSets(n, plan.capacitorPct, plan.matchPct, plan.distribution),
                *buy.capacitors);
            EXPECT_EQ(1, buy.capacitorValues);
            EXPECT_FALSE(buy.tapered);
        }
        ++bought;
    }
    EXPECT_GE(bought, 1);
}

// With the taper every section has a capacitor of its own, each sorted from
// a pool of one set: more parts than the common capacitor's one pool of N
// sets, and the count says so.
TEST(YieldStudy, TaperedCapacitorsAreSortedValueByValue)
{
    const forms::NetworkForm& form = *forms::FindForm("polyphase");
    forms::Choices choices = Fixture(2);
    choices.targetDb.reset(); // the counts of the plan in use need no search
    choices.tolerance.matching = analysis::Matching::Capacitors;
    forms::SetValue(choices, "taper", forms::ChoiceIndex{1}); // optimal
    const forms::YieldStudy tapered =
        forms::RunYieldStudy(form, kDesign, choices, form.Run(kDesign, choices));
    const analysis::TolerancePlan& plan = choices.tolerance;
    const int oneSet =
        analysis::PartsForSets(1, plan.capacitorPct, plan.matchPct, plan.distribution).value();
    const int onePool = analysis::PartsForSets(kDesign.sections, plan.capacitorPct, plan.matchPct,
                                               plan.distribution)
                            .value();
    EXPECT_EQ(analysis::Matching::Capacitors, tapered.buy.matching);
    EXPECT_FALSE(tapered.buy.resistorsPerSection);
    EXPECT_EQ(kDesign.sections, tapered.buy.capacitorValues);
    EXPECT_TRUE(tapered.buy.tapered);
    ASSERT_TRUE(tapered.buy.capacitors);
    EXPECT_EQ(kDesign.sections * oneSet, *tapered.buy.capacitors);
    EXPECT_GT(*tapered.buy.capacitors, onePool);
}

// A Monte Carlo of the ring written here, apart from the program's: its own
// random engine, every part of every section drawn on its own, uniform
// within its tolerance; the share of networks whose lowest rejection over
// the study's sweep reaches the target.
double LoopYield(int sections, double resistorPct, double capacitorPct, int trials)
{
    const analysis::BuiltNetwork nominal = analysis::DesignNetwork(
        analysis::MakeDesign(sections, kDesign.lowHz, kDesign.highHz, kDesign.capacitanceNf),
        analysis::SectionOrder::Ascending, {});
    const std::vector<double> hz =
        analysis::LogSweep(kDesign.lowHz, kDesign.highHz, analysis::TolerancePlan{}.points);
    std::mt19937_64 engine(20261217);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    int reached = 0;
    for (int t = 0; t < trials; ++t) {
        analysis::BuiltNetwork network = nominal;
        for (analysis::BuiltSection& section : network.sections)
            for (std::size_t k = 0; k < 4; ++k) {
                section.resistorOhm[k] *= 1.0 + resistorPct / 100.0 * unit(engine);
                section.capacitorFarad[k] *= 1.0 + capacitorPct / 100.0 * unit(engine);
            }
        double lowest = INFINITY;
        for (const analysis::ResponsePoint& point : analysis::Response(network, hz))
            lowest = std::min(lowest, point.rejectionDb);
        reached += lowest >= kTargetDb ? 1 : 0;
    }
    return static_cast<double>(reached) / trials;
}

// Two yields of trialsA and trialsB trials agree within four standard errors
// of their difference (a binomial's, from their mean, at least that of one
// trial in the smaller run, so that yields of 0 or 1 still allow a miss).
void ExpectSameYield(double a, int trialsA, double b, int trialsB)
{
    const double p = std::clamp((a + b) / 2.0, 1.0 / std::min(trialsA, trialsB),
                                1.0 - 1.0 / std::min(trialsA, trialsB));
    const double error = std::sqrt(p * (1.0 - p) * (1.0 / trialsA + 1.0 / trialsB));
    EXPECT_LE(std::fabs(a - b), 4.0 * error)
        << std::setprecision(17) << "program " << a << ", loop " << b;
}

// Exact resistors of 1 % and capacitors of 5 %: the capacitors limit. Each
// tighter grade's yield at the study's count, and at its fewest sections,
// agree with the loop's; one section fewer falls short in the loop too.
TEST(YieldStudy, TighterGradesAgreeWithAMonteCarloWrittenHere)
{
    forms::Choices choices = Fixture(2);
    choices.parts.resistors.reset();
    const forms::NetworkForm& form = *forms::FindForm("polyphase");
    const forms::YieldStudy study = Study(choices);
    ASSERT_TRUE(study.tighter);
    const forms::TighterParts& tighter = *study.tighter;
    EXPECT_EQ(forms::PartKind::Capacitors, tighter.kind);
    EXPECT_EQ(5.0, tighter.tolerancePct);
    // The fewest trials a run of the search ends at: the program's yields
    // rest on at least these.
    constexpr int kProgramTrials = 1024;
    constexpr int kLoopTrials = 3000;
    ASSERT_TRUE(tighter.resistorsNextYield);
    ASSERT_TRUE(tighter.capacitorsNextYield);
    const double loopR = LoopYield(kDesign.sections, 0.5, 5.0, kLoopTrials);
    const double loopC = LoopYield(kDesign.sections, 1.0, 2.0, kLoopTrials);
    ExpectSameYield(*tighter.resistorsNextYield, kProgramTrials, loopR, kLoopTrials);
    ExpectSameYield(*tighter.capacitorsNextYield, kProgramTrials, loopC, kLoopTrials);
    EXPECT_GT(loopC, loopR) << "the loop finds the capacitors limit too";

    const int fewest = analysis::FewestSections(300.0, 3000.0, kTargetDb).value();
    ASSERT_FALSE(tighter.grades.empty());
    double previous = 5.0;
    for (const forms::GradeSearch& grade : tighter.grades) {
        SCOPED_TRACE(grade.tolerancePct);
        EXPECT_LT(grade.tolerancePct, previous) << "loosest first";
        previous = grade.tolerancePct;
        ASSERT_TRUE(grade.search.yieldAtCurrent);
        ExpectSameYield(*grade.search.yieldAtCurrent, kProgramTrials,
                        LoopYield(kDesign.sections, 1.0, grade.tolerancePct, kLoopTrials),
                        kLoopTrials);
        if (!grade.search.minSections)
            continue;
        const int n = *grade.search.minSections;
        const double atFewest = LoopYield(n, 1.0, grade.tolerancePct, kLoopTrials);
        ExpectSameYield(grade.search.rows.back().yield, grade.search.rows.back().trials, atFewest,
                        kLoopTrials);
        EXPECT_EQ(4 * n, grade.parts) << "four capacitors a section, nothing sorted";
        if (n > fewest) {
            EXPECT_LT(LoopYield(n - 1, 1.0, grade.tolerancePct, kLoopTrials), study.goal + 0.02)
                << n - 1 << " sections";
        }
    }
    // The list ends where a grade needs no more sections than the nominal
    // built network, or at the tightest grade.
    int floor = fewest;
    while (form.Run({floor, 300.0, 3000.0, 22.0}, choices)->Shown().built.db < kTargetDb)
        ++floor;
    const forms::GradeSearch& last = tighter.grades.back();
    EXPECT_TRUE(last.search.minSections == floor || last.tolerancePct == 0.1);
    for (std::size_t g = 0; g + 1 < tighter.grades.size(); ++g)
        EXPECT_NE(floor, tighter.grades[g].search.minSections);
}

// The pair has no sets of four: one plan, nothing to buy.
TEST(YieldStudy, ThePairSearchesWithoutSorting)
{
    const forms::NetworkForm& form = *forms::FindForm("allpass");
    forms::Choices choices = Fixture(2);
    choices.form = "allpass";
    const forms::YieldStudy study =
        forms::RunYieldStudy(form, kDesign, choices, form.Run(kDesign, choices));
    ASSERT_EQ(1u, study.plans.size());
    EXPECT_EQ(analysis::Matching::None, study.plans[0].matching);
    EXPECT_FALSE(study.buy.resistorsPerSection);
    EXPECT_FALSE(study.buy.capacitors);
    EXPECT_FALSE(study.tighter);
}

} // namespace

// A stock of measured parts that fills the design's five sections and no
// more (twenty capacitors): the search skips the counts it cannot fill and
// says from which count and why, instead of refusing the whole study.
TEST(YieldStudy, CountsTheStockCannotFillAreSkippedWithTheReason)
{
    constexpr forms::DesignInput kFive{5, 300.0, 3000.0, 10.0};
    const analysis::Design design =
        analysis::MakeDesign(kFive.sections, kFive.lowHz, kFive.highHz, kFive.capacitanceNf);
    auto stock = std::make_shared<analysis::Stock>();
    for (std::size_t j = 0; j < design.resistanceOhm.size(); ++j)
        for (std::size_t k = 0; k < 4; ++k) {
            const double step = 1.0 + 0.002 * (static_cast<double>(k) - 1.5);
            stock->parts.push_back({"r" + std::to_string(4 * j + k), analysis::StockKind::Resistor,
                                    design.resistanceOhm[j] * step});
            stock->parts.push_back({"c" + std::to_string(4 * j + k), analysis::StockKind::Capacitor,
                                    design.capacitanceFarad * step});
        }
    forms::Choices choices = Fixture(2);
    choices.tolerance.trials = 256;
    choices.stock = stock;
    const forms::NetworkForm& form = *forms::FindForm("polyphase");
    const forms::YieldStudy study =
        forms::RunYieldStudy(form, kFive, choices, form.Run(kFive, choices));

    // Six sections ask 24 capacitors of a stock of 20: the first count short.
    ASSERT_TRUE(study.stockLimit);
    EXPECT_EQ(6, study.stockLimit->sections);
    EXPECT_EQ(analysis::StockKind::Capacitor, study.stockLimit->shortfall.kind);
    EXPECT_LE(study.stockLimit->shortfall.section, 6);
    for (const forms::PlanSearch& plan : study.plans) {
        SCOPED_TRACE(static_cast<int>(plan.matching));
        for (const forms::YieldRow& row : plan.rows)
            EXPECT_LE(row.sections, kFive.sections);
        EXPECT_TRUE(plan.yieldAtCurrent);
        EXPECT_EQ(!plan.minSections, plan.heldByStock);
        EXPECT_FALSE(plan.heldByTolerances);
    }
}
