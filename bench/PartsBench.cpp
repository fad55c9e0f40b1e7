// SPDX-License-Identifier: GPL-3.0-or-later
// Time of the part fits and of the figures they rest on: the `best` resistor
// fit with E96 over every combination of neighbours (N = 12: 4,096 networks,
// target 20 ms) and by local search beyond, the `pairs` fit, one exact minimum
// of a built network, and the fewest sections for a target.
#include "Design.h"
#include "MatchedRejection.h"
#include "PartsFit.h"
#include "SectionCount.h"

#include <benchmark/benchmark.h>

// DoNotOptimize is only given const values here: with GCC 12 and benchmark 1.7
// its writable form ("+m,r") left a double result unset in this file.

namespace {

struct Band
{
    double low;
    double high;
    double capacitanceNf;
};

// The window's default band, and the audio band.
constexpr Band kTelephone{300.0, 3000.0, 22.0};
constexpr Band kAudio{20.0, 20000.0, 10.0};

void FitBench(benchmark::State& state, Band band, analysis::ResistorFit fit)
{
    const int sections = static_cast<int>(state.range(0));
    const analysis::Design design =
        analysis::MakeDesign(sections, band.low, band.high, band.capacitanceNf);
    analysis::PartsRequest request;
    request.resistors = analysis::Series::E96;
    request.fit = fit;
    analysis::PartsFitResult result;
    for (auto _ : state) {
        result = analysis::FitParts(design, request);
        benchmark::ClobberMemory();
    }
    state.counters["minimum_dB"] = result.minimum.db;
    state.counters["design_dB"] = analysis::DesignRejectionDb(band.low, band.high, sections);
}

void BM_BestFitE96(benchmark::State& state)
{
    FitBench(state, kTelephone, analysis::ResistorFit::Best);
}

void BM_BestFitE96Audio(benchmark::State& state)
{
    FitBench(state, kAudio, analysis::ResistorFit::Best);
}

void BM_PairsFitE96(benchmark::State& state)
{
    FitBench(state, kTelephone, analysis::ResistorFit::Pairs);
}

void BM_MinimumMatchedRejection(benchmark::State& state)
{
    const int sections = static_cast<int>(state.range(0));
    const analysis::Design design = analysis::MakeDesign(sections, 300.0, 3000.0, 22.0);
    for (auto _ : state) {
        const auto minimum =
            analysis::MinimumMatchedRejection(design.lowHz, design.highHz, design.sectionHz);
        benchmark::DoNotOptimize(minimum);
    }
}

void BM_FewestSections(benchmark::State& state)
{
    for (auto _ : state) {
        const auto sections = analysis::FewestSections(1.0, 1.0e4, 500.0);
        benchmark::DoNotOptimize(sections);
    }
}

} // namespace

BENCHMARK(BM_BestFitE96)->Arg(4)->Arg(8)->Arg(12)->Arg(24)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BestFitE96Audio)->Arg(12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PairsFitE96)->Arg(12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MinimumMatchedRejection)->Arg(12)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FewestSections)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
