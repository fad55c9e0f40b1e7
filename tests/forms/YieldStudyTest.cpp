// SPDX-License-Identifier: GPL-3.0-or-later
// The yield search against direct tolerance studies run here, each to its
// last trial: the fewest sections of a plan reach the goal and one section
// fewer does not; a plan with no count reaches it nowhere it was tried; the
// recommendation is the first plan, in the order of least sorting, that
// reaches the goal, with its count. And the same study for any thread count.
#include "YieldStudy.h"
#include "Registry.h"
#include "SectionCount.h"

#include <gtest/gtest.h>

#include <memory>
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
