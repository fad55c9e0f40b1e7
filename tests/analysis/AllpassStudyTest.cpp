// SPDX-License-Identifier: GPL-3.0-or-later
// The all-pass study as the command line and window run it: exact parts give
// back the design, a standard-value build is what its parts make, and the
// tolerance study runs on the built pair.
#include "AllpassStudy.h"

#include "AllpassResponse.h"
#include "SectionCount.h"

#include "NumericCompare.h"

#include <cmath>
#include <vector>

namespace {

using testing_support::AbsolutelyClose;
using testing_support::RelativelyClose;

analysis::AllpassStudyRequest Request(std::optional<analysis::Series> resistors)
{
    analysis::AllpassStudyRequest request;
    request.design = analysis::MakeAllpassDesign(6, 200.0, 4000.0, 22.0);
    request.gainOhm = 4700.0;
    request.parts.resistors = resistors;
    request.targetDb = 60.0;
    return request;
}

// Exact parts: the built response is the design's, over the sweep a factor
// two beyond the band; the minimum is the design's elliptic figure; the
// fewest sections follow the polyphase law; every section carries its chain
// and the chosen gain resistors.
TEST(AllpassStudy, ExactPartsReproduceTheDesign)
{
    const analysis::AllpassStudy study = analysis::RunAllpassStudy(Request(std::nullopt));
    ASSERT_EQ(study.response.size(), std::size_t{analysis::kDefaultResponsePoints});
    EXPECT_DOUBLE_EQ(study.response.front().hz, 200.0 / analysis::kSweepBandFactor);
    EXPECT_DOUBLE_EQ(study.response.back().hz, 4000.0 * analysis::kSweepBandFactor);
    for (std::size_t i = 0; i < study.response.size(); ++i)
        EXPECT_TRUE(
            RelativelyClose(study.design[i].rejectionDb, study.response[i].rejectionDb, 1e-12))
            << "f = " << study.response[i].hz;
    EXPECT_TRUE(AbsolutelyClose(study.designDb, study.fit.minimum.db, 1e-9));
    EXPECT_EQ(analysis::FewestSections(200.0, 4000.0, 60.0), study.minSections);
    ASSERT_EQ(study.built.sections.size(), 6u);
    for (std::size_t n = 0; n < 6; ++n) {
        EXPECT_EQ(4700.0, study.built.sections[n].inputGainOhm);
        EXPECT_EQ(4700.0, study.built.sections[n].feedbackGainOhm);
        EXPECT_EQ(analysis::ChainOfSection(static_cast<int>(n + 1)), study.fit.sections[n].chain);
    }
}

// E12 resistors: the build is the fitted parts, its response the pair those
// parts make, its minimum that response's lowest in the band or lower.
TEST(AllpassStudy, StandardValueBuildIsWhatItsPartsMake)
{
    const analysis::AllpassStudy study = analysis::RunAllpassStudy(Request(analysis::Series::E12));
    for (std::size_t n = 0; n < study.built.sections.size(); ++n) {
        EXPECT_EQ(study.fit.sections[n].resistor.ohm, study.built.sections[n].resistorOhm);
        EXPECT_EQ(study.fit.sections[n].capacitorFarad, study.built.sections[n].capacitorFarad);
    }
    for (const analysis::ResponsePoint& point : study.response) {
        EXPECT_EQ(analysis::EvaluateAllpass(study.built, point.hz).rejectionDb, point.rejectionDb);
        if (point.hz >= 200.0 && point.hz <= 4000.0) {
            EXPECT_LE(study.fit.minimum.db, point.rejectionDb) << "f = " << point.hz;
        }
    }
    EXPECT_LT(study.fit.minimum.db, study.designDb);
}

// The tolerance study runs on the built pair with an estimate beside it; no
// tolerance leaves the build's figure.
TEST(AllpassStudy, ToleranceStudyRunsOnTheBuild)
{
    const analysis::AllpassStudyRequest request = Request(analysis::Series::E24);
    const analysis::AllpassStudy study = analysis::RunAllpassStudy(request);
    analysis::TolerancePlan plan;
    plan.trials = 200;
    plan.seed = 5;
    const analysis::ToleranceStudy exact =
        analysis::RunAllpassToleranceStudy(study, request.design, plan, 40.0);
    ASSERT_TRUE(exact.estimateDb.has_value());
    EXPECT_EQ(study.fit.minimum.db, *exact.estimateDb);
    EXPECT_EQ(200, exact.result.trialsDone);
    // The trials' figure is the minimum over 65 points, at or above the exact one.
    EXPECT_GE(exact.result.worst, study.fit.minimum.db - 1e-9);
    plan.resistorPct = 1.0;
    plan.capacitorPct = 2.0;
    const analysis::ToleranceStudy loose =
        analysis::RunAllpassToleranceStudy(study, request.design, plan, 40.0);
    ASSERT_TRUE(loose.estimateDb.has_value());
    EXPECT_LT(*loose.estimateDb, study.fit.minimum.db);
    EXPECT_LT(loose.result.p50, exact.result.p50);
}

} // namespace
