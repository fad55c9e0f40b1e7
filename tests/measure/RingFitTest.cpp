// SPDX-License-Identifier: GPL-3.0-or-later
// The fit names the section that is off: recordings of rings built with one
// section's parts off, made by the tests' own model, against the values the
// ring was meant to have.
#include "RingFit.h"
#include "MeasuredPoints.h"
#include "RingModel.h"
#include "ToneReading.h"

#include <gtest/gtest.h>

#include <iomanip>

namespace {

using measure_test::RecordingConditions;

// The calibrated outputs of the built ring recorded through mismatched inputs.
std::vector<measure::OutputPair> Measure(const analysis::BuiltNetwork& built, unsigned seed)
{
    // Both recordings below are read against this one plan, 60 tones at 48000 samples a second, so
    // each tone of the first has its partner in the loop recording.
    const measure::StimulusPlan plan = *measure::PlanStimulus(300.0, 3000.0, 48000, 60).plan;
    RecordingConditions when;
    when.lateS = 0.73;
    when.rightGain = std::polar(0.98, 0.0);
    when.rightDelayS = 2e-6;
    when.seed = seed;
    // The loop recording copies the gain and delay of the first. The two inputs must differ in the
    // same way in both recordings, or the calibration would leave a remainder that the fit could
    // take for a section's error.
    RecordingConditions loop = when;
    loop.loop = true;
    // The noise must differ between the two recordings, as it would in two real takes: seed 11
    // gives the loop seed 111, and the seeds 11 to 14 used below never collide with their loop
    // seeds.
    loop.seed = seed + 100;
    // A recording that cannot be read makes std::get throw, which fails the calling test instead
    // of handing the fit an empty list.
    const auto read = [&](const RecordingConditions& c) {
        const auto recording =
            measure::ReadStereoWav(measure_test::RecordThrough(built, plan, c), 48000);
        return std::get<measure::RecordingReading>(
            measure::ReadTones(std::get<measure::StereoRecording>(recording), plan));
    };
    return measure::CalibratedOutputs(read(when), read(loop));
}

std::string Described(const measure::RingDiagnosis& diagnosis)
{
    std::ostringstream text;
    text << std::setprecision(17) << "residual " << diagnosis.residualDb << " dB, noise "
         << diagnosis.noiseDb << " dB";
    for (const measure::SectionError& section : diagnosis.sections)
        text << "\n section " << section.section << ": " << section.rcErrorPct << " % +- "
             << section.uncertaintyPct;
    return text.str();
}

constexpr int kSections = 6;

TEST(RingFit, TheRingAsDesignedNamesNoSection)
{
    const analysis::BuiltNetwork ring = measure_test::TestRing(kSections);
    const auto diagnosis = measure::DiagnoseRing(ring, Measure(ring, 11));
    ASSERT_TRUE(diagnosis);
    EXPECT_TRUE(diagnosis->fitsRing) << Described(*diagnosis);
    EXPECT_TRUE(diagnosis->Named().empty()) << Described(*diagnosis);
}

TEST(RingFit, ASectionWithEveryResistorThreePercentLowIsNamed)
{
    const analysis::BuiltNetwork meant = measure_test::TestRing(kSections);
    analysis::BuiltNetwork built = meant;
    // All four resistors fall by 3 %, so every RC product of the section does too, and the
    // expected error is -3 % whatever the capacitors are.
    for (double& ohm : built.sections[2].resistorOhm)
        ohm *= 0.97;
    const auto diagnosis = measure::DiagnoseRing(meant, Measure(built, 12));
    ASSERT_TRUE(diagnosis);
    const auto named = diagnosis->Named();
    ASSERT_EQ(named.size(), 1u) << Described(*diagnosis);
    // Sections are reported counting from 1, so the part changed at index 2 comes back as section
    // 3.
    EXPECT_EQ(named[0].section, 3);
    // The figure: within 0.5 % of -3 %.
    EXPECT_NEAR(named[0].rcErrorPct, -3.0, 0.5) << Described(*diagnosis);
}

TEST(RingFit, ASectionWithOneCapacitorTenPercentHighIsNamed)
{
    const analysis::BuiltNetwork meant = measure_test::TestRing(kSections);
    analysis::BuiltNetwork built = meant;
    // One capacitor of four rises by 10 %, which lifts the mean of the section's RC products by
    // 2.5 %. The fit reports one figure for the section, so below just its sign is held.
    built.sections[4].capacitorFarad[1] *= 1.10;
    const auto diagnosis = measure::DiagnoseRing(meant, Measure(built, 13));
    ASSERT_TRUE(diagnosis);
    const auto named = diagnosis->Named();
    ASSERT_EQ(named.size(), 1u) << Described(*diagnosis);
    EXPECT_EQ(named[0].section, 5) << Described(*diagnosis);
    EXPECT_GT(named[0].rcErrorPct, 0.0) << Described(*diagnosis);
}

TEST(RingFit, OutputsSwappedDoNotBehaveLikeTheRing)
{
    const analysis::BuiltNetwork ring = measure_test::TestRing(kSections);
    std::vector<measure::OutputPair> outputs = Measure(ring, 14);
    // Negating Q exchanges I + jQ and I - jQ, so the rejection in decibels changes its sign. No
    // small error of the parts does that, and the diagnosis has to refuse the fit and name no
    // section.
    for (measure::OutputPair& pair : outputs)
        pair.q = -pair.q; // Q's difference amplifier wired the wrong way round
    const auto diagnosis = measure::DiagnoseRing(ring, outputs);
    ASSERT_TRUE(diagnosis);
    EXPECT_FALSE(diagnosis->fitsRing) << Described(*diagnosis);
    EXPECT_TRUE(diagnosis->Named().empty());
}

} // namespace
