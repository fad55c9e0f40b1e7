// SPDX-License-Identifier: GPL-3.0-or-later
// Measuring a built ring: reading a one-minute 192 kHz recording (the WAV
// parsed, the start found, every tone's amplitude fitted on both channels)
// and fitting a 10-section ring to what was read. The goal: both within 2 s.
#include "MeasuredPoints.h"
#include "RingFit.h"
#include "Stimulus.h"
#include "ToneReading.h"
#include "Wav.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>

namespace {

constexpr int kRate = 192000;
constexpr int kSections = 10;

analysis::BuiltNetwork Ring()
{
    constexpr double kFarad = 10e-9;
    analysis::BuiltNetwork network;
    for (int k = 0; k < kSections; ++k) {
        const double hz = 200.0 * std::pow(20.0, (k + 0.5) / kSections);
        analysis::BuiltSection section;
        section.resistorOhm.fill(1.0 / (2.0 * std::numbers::pi * hz * kFarad));
        section.capacitorFarad.fill(kFarad);
        network.sections.push_back(section);
    }
    return network;
}

// A minute of the test signal, a second late, with noise: on the right a
// sample later and a little louder, figures to read rather than a ring's.
std::string OneMinuteRecording(const measure::StimulusPlan& plan)
{
    const auto frames = static_cast<std::size_t>((plan.totalSeconds + 1.5) * kRate);
    std::vector<double> left(frames), right(frames);
    std::mt19937_64 random(1);
    std::normal_distribution<double> noise(0.0, 1e-5);
    const std::vector<double> s = measure::StimulusSamples(plan);
    const std::size_t late = kRate;
    for (std::size_t n = 0; n < frames; ++n) {
        left[n] = noise(random);
        right[n] = noise(random);
    }
    for (std::size_t n = 0; n + 1 < s.size(); ++n) {
        left[late + n] += 0.5 * s[n];
        right[late + n] += 0.5 * 1.001 * s[n + 1];
    }
    return measure::StereoWav(left, right, kRate, false);
}

void ReadOneMinuteRecording(benchmark::State& state)
{
    const measure::StimulusPlan plan = *measure::PlanStimulus(200.0, 4000.0, kRate).plan;
    const std::string file = OneMinuteRecording(plan);
    for (auto _ : state) {
        const auto recording = measure::ReadStereoWav(file, kRate);
        const auto reading =
            measure::ReadTones(std::get<measure::StereoRecording>(recording), plan);
        benchmark::DoNotOptimize(reading);
    }
    state.counters["seconds"] = plan.totalSeconds;
    state.counters["tones"] = static_cast<double>(plan.tones.size());
}
BENCHMARK(ReadOneMinuteRecording)->Unit(benchmark::kMillisecond);

void FitTenSectionRing(benchmark::State& state)
{
    const analysis::BuiltNetwork meant = Ring();
    analysis::BuiltNetwork built = meant;
    for (double& ohm : built.sections[4].resistorOhm)
        ohm *= 0.97;
    const measure::StimulusPlan plan = *measure::PlanStimulus(200.0, 4000.0, kRate).plan;
    std::vector<double> hz;
    for (const measure::Tone& tone : plan.tones)
        hz.push_back(tone.hz);
    std::vector<measure::OutputPair> outputs;
    const std::vector<std::complex<double>> rho = measure::ModelImageRatios(built, hz);
    for (std::size_t k = 0; k < hz.size(); ++k)
        outputs.push_back(
            {hz[k], 1.0 + rho[k], std::complex<double>(0.0, -1.0) * (1.0 - rho[k]), 1e-6, 1e-6});
    for (auto _ : state)
        benchmark::DoNotOptimize(measure::DiagnoseRing(meant, outputs));
    state.counters["points"] = static_cast<double>(hz.size());
}
BENCHMARK(FitTenSectionRing)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
