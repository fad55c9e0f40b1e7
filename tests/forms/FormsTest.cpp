// SPDX-License-Identifier: GPL-3.0-or-later
// What every registered form of the network must give through the one
// interface, whatever its parts: one test per behaviour, run for each form.
#include "AnalysisJson.h"
#include "Registry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace {

class EveryForm : public testing::TestWithParam<const forms::NetworkForm*>
{
protected:
    const forms::NetworkForm& Form() const { return *GetParam(); }

    // 300-3000 Hz, 5 sections, 22 nF with E96 resistors: an ordinary design.
    std::shared_ptr<const forms::FormStudy> Run(forms::Choices choices = {}) const
    {
        choices.form = Form().Name();
        choices.parts.resistors = analysis::Series::E96;
        return Form().Run({5, 300.0, 3000.0, 22.0}, choices);
    }
};

std::string FormName(const testing::TestParamInfo<const forms::NetworkForm*>& info)
{
    return std::string(info.param->Name());
}

INSTANTIATE_TEST_SUITE_P(Registered, EveryForm,
                         testing::ValuesIn(forms::AllForms().begin(), forms::AllForms().end()),
                         FormName);

TEST_P(EveryForm, IsFoundByItsNameAndOwnsItsParametersAlone)
{
    EXPECT_EQ(forms::FindForm(Form().Name()), &Form());
    for (const forms::Parameter& own : Form().OwnParameters()) {
        EXPECT_EQ(forms::FindParameter(own.key), &own) << own.key;
        EXPECT_TRUE(forms::Applies(Form(), own)) << own.key;
        for (const forms::NetworkForm* other : forms::AllForms()) {
            if (other != &Form()) {
                EXPECT_FALSE(forms::Applies(*other, own)) << own.key << " in " << other->Name();
            }
        }
    }
}

TEST_P(EveryForm, GivesARowPerSectionWithEveryColumnItNames)
{
    const auto study = Run();
    const forms::PartsTable& parts = study->Parts();
    ASSERT_EQ(parts.rows.size(), 5u);
    for (const auto& row : parts.rows)
        EXPECT_EQ(row.size(), parts.columns.size());
    for (const std::size_t c : parts.json)
        EXPECT_LT(c, parts.columns.size());
    for (const forms::Shown& shown : parts.table)
        EXPECT_LT(shown.column, parts.columns.size());
    for (const forms::Shown& shown : parts.window)
        EXPECT_LT(shown.column, parts.columns.size());
    EXPECT_FALSE(parts.json.empty());
    EXPECT_FALSE(parts.table.empty());
    EXPECT_FALSE(parts.window.empty());
}

TEST_P(EveryForm, ResponseSpansTheSweepAndTheMinimumLiesInTheBand)
{
    forms::Choices choices;
    choices.responsePoints = 17;
    const auto study = Run(choices);
    const forms::Figures& figures = study->Shown();
    ASSERT_EQ(figures.response.size(), 17u);
    ASSERT_EQ(figures.design.size(), 17u);
    EXPECT_DOUBLE_EQ(figures.response.front().hz, 300.0 / analysis::kSweepBandFactor);
    EXPECT_DOUBLE_EQ(figures.response.back().hz, 3000.0 * analysis::kSweepBandFactor);
    EXPECT_GE(figures.built.hz, 300.0);
    EXPECT_LE(figures.built.hz, 3000.0);
    // Standard parts cannot beat the design they approximate by much, nor
    // fall far below it with E96 resistors (about 1 % steps).
    EXPECT_TRUE(std::isfinite(figures.built.db));
    EXPECT_LT(figures.built.db, figures.designDb + 1.0);
    EXPECT_GT(figures.built.db, figures.designDb - 20.0);
}

TEST_P(EveryForm, ToleranceRunIsTheSameForTheSameSeedOnAnyThreads)
{
    const auto study = Run();
    analysis::TolerancePlan plan;
    plan.resistorPct = 1.0;
    plan.capacitorPct = 2.0;
    plan.trials = 500;
    plan.seed = 7;
    plan.threads = 1;
    const analysis::ToleranceStudy one = study->RunTolerance(plan, 30.0);
    plan.threads = 3;
    const analysis::ToleranceStudy three = study->RunTolerance(plan, 30.0);
    EXPECT_EQ(one.result.trialsDone, 500);
    EXPECT_EQ(one.result.p50, three.result.p50);
    EXPECT_EQ(one.result.worst, three.result.worst);
    EXPECT_EQ(one.result.yield, three.result.yield);
}

TEST_P(EveryForm, AnalysisJsonEndsWithItsName)
{
    const auto study = Run();
    const std::string json = forms::AnalysisJson(Form(), *study, std::nullopt, std::nullopt);
    const std::string end = ",\"topology\":\"" + std::string(Form().Name()) + "\"}";
    ASSERT_GE(json.size(), end.size());
    EXPECT_EQ(json.substr(json.size() - end.size()), end);
    EXPECT_EQ(json.find("nan"), std::string::npos);
}

TEST(Registry, NamesAndParameterKeysAreUnique)
{
    std::set<std::string_view> names;
    std::set<std::string_view> keys;
    for (const forms::Parameter& shared : forms::SharedParameters())
        EXPECT_TRUE(keys.insert(shared.key).second) << shared.key;
    for (const forms::NetworkForm* form : forms::AllForms()) {
        EXPECT_TRUE(names.insert(form->Name()).second) << form->Name();
        for (const forms::Parameter& own : form->OwnParameters())
            EXPECT_TRUE(keys.insert(own.key).second) << own.key;
    }
    EXPECT_EQ(forms::FindForm("no such form"), nullptr);
    EXPECT_EQ(forms::FindParameter("no-such-option"), nullptr);
}

} // namespace
