// SPDX-License-Identifier: GPL-3.0-or-later
// Recordings made by the tests' own model of the ring from the program's test
// signal, late, noisy and through two inputs that differ: the rejection read
// back agrees with the model's, once the loop recording has taken the inputs'
// difference out.
#include "MeasuredPoints.h"
#include "RingModel.h"
#include "ToneReading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <iomanip>
#include <numbers>

namespace {

using measure_test::RecordingConditions;

measure::RecordingReading Read(const std::string& file, const measure::StimulusPlan& plan)
{
    const auto recording = measure::ReadStereoWav(file, plan.sampleRateHz);
    EXPECT_TRUE(std::holds_alternative<measure::StereoRecording>(recording));
    const auto reading = measure::ReadTones(std::get<measure::StereoRecording>(recording), plan);
    EXPECT_TRUE(std::holds_alternative<measure::RecordingReading>(reading));
    return std::get<measure::RecordingReading>(reading);
}

measure::StimulusPlan Plan(int rate, int tones)
{
    return *measure::PlanStimulus(300.0, 3000.0, rate, tones).plan;
}

// Inputs that differ by 2 % in gain and 3 microseconds in delay (0.4 degrees at
// the highest tone): alone, they cap a measurement near 40 dB.
RecordingConditions Mismatched(double lateS, unsigned seed)
{
    RecordingConditions when;
    when.lateS = lateS;
    when.rightGain = std::polar(1.02, 0.0);
    when.rightDelayS = 3e-6;
    when.seed = seed;
    return when;
}

// The figure the issue holds a measurement to: 0.3 dB of the model's
// rejection wherever the figure is not a lower bound. The recording's noise
// (-94 dBFS over 8192 samples or more) moves the deepest rejection read here
// by far less.
constexpr double kAgreementDb = 0.3;

TEST(Recording, CalibratedRejectionAgreesWithTheModel)
{
    const analysis::BuiltNetwork ring = measure_test::TestRing(5);
    struct Case
    {
        int rate;
        double lateS;
        bool asFloat;
    };
    for (const Case c :
         {Case{48000, 1.37, false}, Case{44100, 0.0, true}, Case{96000, 1.99, false}}) {
        const measure::StimulusPlan plan = Plan(c.rate, 40);
        RecordingConditions loop = Mismatched(c.lateS + 0.21, 2);
        loop.loop = true;
        const measure::RecordingReading measured =
            Read(measure_test::RecordThrough(ring, plan, Mismatched(c.lateS, 1), c.asFloat), plan);
        const measure::RecordingReading looped =
            Read(measure_test::RecordThrough(ring, plan, loop, c.asFloat), plan);
        EXPECT_NEAR(measured.startS, c.lateS, 0.003) << c.rate;
        ASSERT_EQ(measured.tones.size(), plan.tones.size()) << c.rate;
        const std::vector<measure::OutputPair> outputs =
            measure::CalibratedOutputs(measured, looped);
        ASSERT_EQ(outputs.size(), plan.tones.size());
        int exact = 0;
        for (const measure::OutputPair& pair : outputs) {
            const measure::MeasuredPoint point = measure::FiguresOf(pair);
            const double model = measure_test::ModelRejectionDb(ring, point.hz);
            if (point.lowerBound) {
                EXPECT_LE(point.rejectionDb, model + kAgreementDb)
                    << std::setprecision(17) << point.hz;
                continue;
            }
            ++exact;
            EXPECT_NEAR(point.rejectionDb, model, kAgreementDb)
                << std::setprecision(17) << c.rate << " Hz " << point.hz;
        }
        EXPECT_GT(exact, 30) << c.rate;
    }
}

TEST(Recording, WithoutTheLoopTheInputsMismatchShows)
{
    const analysis::BuiltNetwork ring = measure_test::TestRing(5);
    const measure::StimulusPlan plan = Plan(48000, 30);
    const measure::RecordingReading measured =
        Read(measure_test::RecordThrough(ring, plan, Mismatched(0.5, 3)), plan);
    double worst = 0.0;
    for (const measure::OutputPair& pair : measure::OutputsOf(measured)) {
        const measure::MeasuredPoint point = measure::FiguresOf(pair);
        if (point.hz >= 300.0 && point.hz <= 3000.0)
            worst =
                std::max(worst, measure_test::ModelRejectionDb(ring, point.hz) - point.rejectionDb);
    }
    EXPECT_GT(worst, 5.0);
}

TEST(Recording, FiguresOfOnePointFollowTheirDefinitions)
{
    // I = 1, Q = -j (1 + e) e^{j d}: a ratio error e and a phase error d give
    // the image (I - jQ) = 1 - (1 + e) e^{j d}.
    const double e = 0.01, d = 0.5 * std::numbers::pi / 180.0;
    const std::complex<double> q = std::complex<double>(0.0, -1.0) * (1.0 + e) * std::polar(1.0, d);
    const measure::MeasuredPoint point = measure::FiguresOf({1000.0, 1.0, q, 1e-9, 1e-9});
    const double expected = 20.0 * std::log10(std::abs(1.0 + (1.0 + e) * std::polar(1.0, d)) /
                                              std::abs(1.0 - (1.0 + e) * std::polar(1.0, d)));
    EXPECT_NEAR(point.rejectionDb, expected, 1e-12);
    EXPECT_NEAR(point.ratioDb, 20.0 * std::log10(1.0 + e), 1e-12);
    EXPECT_NEAR(point.phaseErrorDeg, -0.5, 1e-12);
    EXPECT_FALSE(point.lowerBound);
    // An image below three times its noise is a bound.
    const measure::MeasuredPoint bound = measure::FiguresOf({1000.0, 1.0, {0.0, -1.0}, 1e-3, 1e-3});
    EXPECT_TRUE(bound.lowerBound);
    EXPECT_NEAR(bound.rejectionDb, 20.0 * std::log10(2.0 / (3.0 * std::sqrt(2.0) * 1e-3)), 1e-12);
}

TEST(Recording, NoToneInSilenceOrNoise)
{
    const measure::StimulusPlan plan = Plan(48000, 5);
    const analysis::BuiltNetwork ring = measure_test::TestRing(3);
    for (const double noise : {1e-12, 0.1}) {
        // A recording of the right length with no signal in it.
        measure::StimulusPlan silent = plan;
        for (measure::Tone& tone : silent.tones)
            tone.hz = 0.0;
        RecordingConditions when;
        when.noise = noise;
        const std::string file = measure_test::RecordThrough(ring, silent, when);
        const auto recording = measure::ReadStereoWav(file, 48000);
        const auto reading =
            measure::ReadTones(std::get<measure::StereoRecording>(recording), plan);
        ASSERT_TRUE(std::holds_alternative<measure::ToneProblem>(reading)) << noise;
    }
}

} // namespace
