// SPDX-License-Identifier: GPL-3.0-or-later
// Two tolerance studies with the same bits: every statistic, the yield, the
// trials done, how the run ended and the curves, a failure naming what
// differs.
#pragma once

#include "NumericCompare.h"
#include "TolerancePlan.h"

#include <gtest/gtest.h>

namespace testing_support {

inline void ExpectSameResults(const analysis::ToleranceResult& a,
                              const analysis::ToleranceResult& b)
{
    EXPECT_TRUE(BitEqual(a.mean, b.mean));
    EXPECT_TRUE(BitEqual(a.p50, b.p50));
    EXPECT_TRUE(BitEqual(a.p10, b.p10));
    EXPECT_TRUE(BitEqual(a.p1, b.p1));
    EXPECT_TRUE(BitEqual(a.worst, b.worst));
    ASSERT_EQ(a.yield.has_value(), b.yield.has_value());
    if (a.yield) {
        EXPECT_TRUE(BitEqual(*a.yield, *b.yield));
    }
    EXPECT_EQ(a.trialsDone, b.trialsDone);
    EXPECT_EQ(a.cancelled, b.cancelled);
    EXPECT_EQ(a.stoppedEarly, b.stoppedEarly);
    ASSERT_EQ(a.p50Db.size(), b.p50Db.size());
    ASSERT_EQ(a.p10Db.size(), b.p10Db.size());
    for (std::size_t i = 0; i < a.p50Db.size(); ++i) {
        EXPECT_TRUE(BitEqual(a.p50Db[i], b.p50Db[i])) << "p50 at point " << i;
        EXPECT_TRUE(BitEqual(a.p10Db[i], b.p10Db[i])) << "p10 at point " << i;
    }
}

} // namespace testing_support
