// SPDX-License-Identifier: GPL-3.0-or-later
#include "Design.h"
#include "polyphase/Study.h"

#include "NumericCompare.h"

#include <numbers>

using testing_support::RelativelyClose;

// R_j C 2 pi F_j = 1 is the definition of the section's resistance; the
// conversion from kOhm must keep it.
TEST(Design, ResistanceAndFrequencyAreReciprocalThroughTheCapacitor)
{
    const analysis::Design design = analysis::MakeDesign(6, 200.0, 4000.0, 22.0);
    ASSERT_EQ(design.sectionHz.size(), 6u);
    EXPECT_DOUBLE_EQ(design.capacitanceFarad, 22e-9);
    for (std::size_t j = 0; j < 6; ++j) {
        const double product =
            2.0 * std::numbers::pi * design.sectionHz[j] * design.resistanceOhm[j] * 22e-9;
        EXPECT_TRUE(RelativelyClose(1.0, product, 1e-14)) << "section " << j + 1;
    }
}

// A study with exact parts builds the design itself: its response is the
// design's, and its minimum is the design's figure from the elliptic relation.
TEST(Study, ExactPartsReproduceTheDesign)
{
    analysis::StudyRequest request;
    request.design = analysis::MakeDesign(6, 200.0, 4000.0, 22.0);
    request.parts.resistors = std::nullopt;
    request.targetDb = 60.0;
    const analysis::Study study = analysis::RunStudy(request);
    ASSERT_EQ(study.response.size(), std::size_t{analysis::kDefaultResponsePoints});
    EXPECT_DOUBLE_EQ(study.response.front().hz, 100.0);
    EXPECT_DOUBLE_EQ(study.response.back().hz, 8000.0);
    for (std::size_t i = 0; i < study.response.size(); ++i)
        EXPECT_TRUE(
            RelativelyClose(study.design[i].rejectionDb, study.response[i].rejectionDb, 1e-12));
    // Exact minimum of an equiripple design sits at the design figure.
    EXPECT_TRUE(RelativelyClose(study.designDb, study.fit.minimum.db, 1e-6));
    ASSERT_TRUE(study.minSections.has_value());
    EXPECT_GE(*study.minSections, 7);
}
