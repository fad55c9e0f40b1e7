// SPDX-License-Identifier: GPL-3.0-or-later
// What every registered form of the network must give through the one
// interface, whatever its parts: one test per behaviour, run for each form.
#include "AnalysisJson.h"
#include "EllipticReference.h"
#include "NumericCompare.h"
#include "Registry.h"
#include "SameToleranceResults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace {

using testing_support::AbsolutelyClose;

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

// The same seed gives the same bits whatever the thread count: 1000 trials
// end in a short block; independent and matched draws (the ring's two
// solvers; the pair has no matched sets), both distributions.
TEST_P(EveryForm, ToleranceRunIsTheSameForTheSameSeedOnAnyThreads)
{
    const auto study = Run();
    for (const bool matched : {false, true}) {
        analysis::TolerancePlan plan;
        plan.resistorPct = 1.0;
        plan.capacitorPct = 5.0;
        plan.distribution =
            matched ? analysis::Distribution::Normal : analysis::Distribution::Uniform;
        plan.matching = matched ? analysis::Matching::Both : analysis::Matching::None;
        plan.matchPct = 0.0;
        plan.trials = 1000;
        plan.seed = 20240611;
        plan.threads = 1;
        const analysis::ToleranceResult one = study->RunTolerance(plan, 40.0).result;
        EXPECT_EQ(one.trialsDone, 1000);
        for (const int threads : {2, 3}) {
            SCOPED_TRACE(testing::Message()
                         << threads << " threads, " << (matched ? "matched" : "independent"));
            plan.threads = threads;
            testing_support::ExpectSameResults(one, study->RunTolerance(plan, 40.0).result);
        }
    }
}

// With no tolerance every trial is the nominal network: exact resistors on
// the design's capacitor build the design, whose rejection in every form is
// the product formula over the polyphase section frequencies (Boost.Math at
// 50 digits; the identity the all-pass design rests on). Every statistic
// within its resolution, by either kind of draw. 1e-9 dB: the forms'
// agreement with the formula below 100 dB (tests/analysis).
TEST_P(EveryForm, WithoutToleranceEveryStatisticIsTheNominalFigure)
{
    constexpr double kLowHz = 300.0;
    constexpr double kHighHz = 3000.0;
    constexpr int kSections = 6;
    constexpr int kPoints = 65;
    constexpr double kIdentityDb = 1e-9;
    if (!Form().HasTolerances())
        GTEST_SKIP() << "nothing of the " << Form().Name() << " form varies";
    forms::Choices choices;
    choices.form = Form().Name();
    const auto study = Form().Run({kSections, kLowHz, kHighHz, 22.0}, choices);

    const std::vector<double> sectionHz =
        testing_support::ReferencePolyphaseHz(kLowHz, kHighHz, kSections);
    const std::vector<double> hz = analysis::LogSweep(kLowHz, kHighHz, kPoints);
    std::vector<double> nominalDb;
    double figure = std::numeric_limits<double>::infinity();
    for (const double f : hz) {
        nominalDb.push_back(analysis::MatchedRejectionDb(f, sectionHz));
        figure = std::min(figure, nominalDb.back());
    }
    for (const bool matched : {false, true}) {
        SCOPED_TRACE(matched ? "matched draws" : "independent draws");
        analysis::TolerancePlan plan;
        plan.matching = matched ? analysis::Matching::Both : analysis::Matching::None;
        plan.matchPct = 0.0;
        plan.trials = 100;
        plan.points = kPoints;
        plan.seed = 20240611;
        const analysis::ToleranceResult r = study->RunTolerance(plan, {}).result;
        EXPECT_TRUE(AbsolutelyClose(figure, r.worst, kIdentityDb));
        EXPECT_TRUE(AbsolutelyClose(figure, r.mean, analysis::kMeanQuantumDb + kIdentityDb));
        for (const double quantile : {r.p50, r.p10, r.p1})
            EXPECT_TRUE(
                AbsolutelyClose(figure, quantile, analysis::kFigureBinDb / 2 + kIdentityDb));
        ASSERT_EQ(r.hz, hz);
        for (std::size_t i = 0; i < hz.size(); ++i) {
            EXPECT_TRUE(
                AbsolutelyClose(nominalDb[i], r.p50Db[i], analysis::kCurveBinDb / 2 + kIdentityDb))
                << "p50 at " << hz[i] << " Hz";
            EXPECT_TRUE(
                AbsolutelyClose(nominalDb[i], r.p10Db[i], analysis::kCurveBinDb / 2 + kIdentityDb))
                << "p10 at " << hz[i] << " Hz";
        }
    }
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
