// SPDX-License-Identifier: GPL-3.0-or-later
// The test signal's plan: its tones cover the response's range, fit in a
// minute, and each lasts long enough to be read.
#include "Stimulus.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using measure::PlanStimulus;

TEST(Stimulus, TonesSpanHalfTheLowerEdgeToTwiceTheUpperWithinAMinute)
{
    for (const int rate : measure::kStimulusRates) {
        const auto planned = PlanStimulus(300.0, 3000.0, rate);
        ASSERT_TRUE(planned.plan) << rate;
        const measure::StimulusPlan& plan = *planned.plan;
        EXPECT_EQ(plan.sampleRateHz, rate);
        // The step below reads the first two tones, so a shorter plan has to stop the test here.
        ASSERT_GE(plan.tones.size(), 2u);
        EXPECT_DOUBLE_EQ(plan.tones.front().hz, 150.0);
        EXPECT_DOUBLE_EQ(plan.tones.back().hz, 6000.0);
        EXPECT_LE(plan.totalSeconds, 60.0);
        // Evenly spaced in log f: every step the same ratio.
        const double step = plan.tones[1].hz / plan.tones[0].hz;
        for (std::size_t k = 1; k < plan.tones.size(); ++k)
            EXPECT_NEAR(plan.tones[k].hz / plan.tones[k - 1].hz, step, 1e-12) << k;
        for (const measure::Tone& tone : plan.tones) {
            const measure::ReadWindow window = measure::ToneReadWindow(tone);
            // The window must hold enough samples for the reading and enough cycles of the tone.
            // One sample of slack allows for a window that does not end on a sample; the slack in
            // cycles covers rounding.
            EXPECT_GE(window.seconds * rate, measure::kWindowSamples - 1.0);
            EXPECT_GE(window.seconds * tone.hz, measure::kWindowCycles - 1e-9);
        }
    }
}

TEST(Stimulus, TheHighestToneStaysBelowTheRatesLimit)
{
    const auto planned = PlanStimulus(1000.0, 30000.0, 44100);
    ASSERT_TRUE(planned.plan);
    // Twice the upper edge would be 60000 Hz, beyond what 44100 samples a second can carry, so the
    // last tone is held to 0.45 of the rate, 19845 Hz.
    EXPECT_DOUBLE_EQ(planned.plan->tones.back().hz, 0.45 * 44100);
}

TEST(Stimulus, CountGivenIsKept)
{
    const auto planned = PlanStimulus(300.0, 3000.0, 48000, 7);
    ASSERT_TRUE(planned.plan);
    EXPECT_EQ(planned.plan->tones.size(), 7u);
}

TEST(Stimulus, RefusesWhatCannotBePlayed)
{
    // Each call has one thing wrong. In the last, even half the lower edge, 50000 Hz, lies above
    // 0.45 * 96000 = 43200 Hz, so no tone would fit.
    EXPECT_EQ(PlanStimulus(300.0, 3000.0, 22050).problem, measure::StimulusProblem::Rate);
    EXPECT_EQ(PlanStimulus(300.0, 3000.0, 48000, 1).problem, measure::StimulusProblem::ToneCount);
    EXPECT_EQ(PlanStimulus(100000.0, 120000.0, 96000).problem,
              measure::StimulusProblem::BandAboveRate);
}

TEST(Stimulus, SamplesStayAtMinusSixDbfsAndFadeToSilence)
{
    const auto planned = PlanStimulus(300.0, 3000.0, 48000, 3);
    const std::vector<double> s = measure::StimulusSamples(*planned.plan);
    double peak = 0.0;
    for (const double v : s)
        peak = std::max(peak, std::fabs(v));
    // An amplitude of 0.5 is -6.02 dBFS. The lower bound on the peak shows that the tones reach
    // their full level between the fades. The first sample has to be exactly zero, while the last
    // one need only be close to it.
    EXPECT_LE(peak, 0.5);
    EXPECT_GT(peak, 0.499);
    EXPECT_EQ(s.front(), 0.0);
    EXPECT_LT(std::fabs(s.back()), 1e-3);
}

} // namespace
