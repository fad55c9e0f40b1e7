// SPDX-License-Identifier: GPL-3.0-or-later
#include "Design.h"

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
        const double product = 2.0 * std::numbers::pi * design.sectionHz[j] * design.resistanceOhm[j] * 22e-9;
        EXPECT_TRUE(RelativelyClose(1.0, product, 1e-14)) << "section " << j + 1;
    }
}
