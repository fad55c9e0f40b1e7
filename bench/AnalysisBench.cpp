// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis engine's speed. Targets: the response of a matched 8-section
// network at 1,000 frequencies within 0.2 ms; a 10,000-trial tolerance study
// (independent parts, N = 6, 65 points, both cores) well under a second (see
// also montecarlo-vs-ngspice.sh). The all-pass pair: its response (8
// sections) at 1,000 frequencies within 0.3 ms; its 10,000-trial study (N = 6,
// 65 points, both cores) well under a second; `best` over every combination
// of 12 sections within 20 ms. Also counts heap allocations per call.
#include "AllpassMonteCarlo.h"
#include "AllpassPartsFit.h"
#include "AllpassResponse.h"
#include "Design.h"
#include "polyphase/MonteCarlo.h"
#include "polyphase/Network.h"
#include "polyphase/Response.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Times the response and the tolerance study of the ring and of the all-pass pair, and the pair's
// parts fit, with Google Benchmark. Networks and plans are made before each timing loop, so the
// loops hold the analysis calls alone. The replaced operator new adds to this counter throughout
// the program, and the response benchmarks report its growth over their loop as an average per
// iteration. The registrations at the end supply the arguments that each function reads through
// state.range.
std::atomic<long> g_allocations{0};
}

// Replaces the allocator of the whole program. The default array form calls this one and is
// counted too; the overloads for over-aligned types are not replaced and go uncounted.
void* operator new(std::size_t size)
{
    // Relaxed order is enough, as the counter guards no other data; the addition itself is still
    // atomic across the worker threads.
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

// Has to be replaced along with operator new, because memory from malloc must go back through
// free. A null pointer is harmless to free.
void operator delete(void* p) noexcept
{
    std::free(p);
}

// The sized form, which compilers may call when they know the size; free does not need it.
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

constexpr double kLowHz = 300.0;
constexpr double kHighHz = 3000.0;
constexpr double kCapacitanceNf = 22.0;

analysis::BuiltNetwork Designed(int sections)
{
    return analysis::DesignNetwork(analysis::MakeDesign(sections, kLowHz, kHighHz, kCapacitanceNf),
                                   analysis::SectionOrder::Ascending, {600.0, 10e3, {}});
}

// range(0) = 1: every part of the first section nudged apart, so the network
// is solved by block elimination instead of by sequences.
void BM_Response(benchmark::State& state)
{
    analysis::BuiltNetwork network = Designed(8);
    // The factors are 1, 1.001, 1.002 and 1.003, so no two resistors of the section stay equal.
    if (state.range(0) == 1)
        for (std::size_t k = 0; k < 4; ++k)
            network.sections[0].resistorOhm[k] *= 1.0 + 0.001 * static_cast<double>(k);
    // Three decades, 30 Hz to 30 kHz, one on each side of the band and one across it.
    const std::vector<double> hz = analysis::LogSweep(kLowHz / 10.0, kHighHz * 10.0, 1000);
    // Read after the network and the sweep exist, so their allocations stay out of the count.
    const long before = g_allocations.load();
    for (auto _ : state) {
        // Created and destroyed within the iteration, so the result's allocation and release are
        // part of the time.
        std::vector<analysis::ResponsePoint> response = analysis::Response(network, hz);
        benchmark::DoNotOptimize(response.data());
        benchmark::ClobberMemory();
    }
    // The right side is evaluated before the counter's map entry is made, so that entry does not
    // count itself.
    state.counters["allocations"] = benchmark::Counter(
        static_cast<double>(g_allocations.load() - before), benchmark::Counter::kAvgIterations);
}

// range(0) = 1 for matched draws; range(1) threads.
void BM_MonteCarlo(benchmark::State& state)
{
    const analysis::BuiltNetwork network = Designed(6);
    analysis::TolerancePlan plan;
    plan.resistorPct = 1.0;
    plan.capacitorPct = 5.0;
    if (state.range(0) == 1) {
        plan.matching = analysis::Matching::Both;
        plan.matchPct = 0.0;
    }
    plan.trials = 10000;
    plan.points = 65;
    plan.threads = static_cast<int>(state.range(1));
    for (auto _ : state) {
        const analysis::ToleranceResult result =
            analysis::RunMonteCarlo(network, kLowHz, kHighHz, plan, 40.0);
        // Using one figure of the result is enough to keep the compiler from dropping the run.
        benchmark::DoNotOptimize(result.p50);
    }
    // Total trials over elapsed time: 20 iterations of 10,000 trials in 4 s show as 50,000
    // trials/s.
    state.counters["trials/s"] = benchmark::Counter(static_cast<double>(plan.trials) *
                                                        static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate);
}

// Uses the same band and capacitance as Designed, so the pair's timings can be set beside the
// ring's.
analysis::AllpassNetwork DesignedPair(int sections)
{
    return analysis::DesignAllpassNetwork(
        analysis::MakeAllpassDesign(sections, kLowHz, kHighHz, kCapacitanceNf),
        analysis::kDefaultGainOhm);
}

void BM_AllpassResponse(benchmark::State& state)
{
    const analysis::AllpassNetwork pair = DesignedPair(8);
    const std::vector<double> hz = analysis::LogSweep(kLowHz / 10.0, kHighHz * 10.0, 1000);
    const long before = g_allocations.load();
    for (auto _ : state) {
        std::vector<analysis::ResponsePoint> response = analysis::AllpassResponse(pair, hz);
        benchmark::DoNotOptimize(response.data());
        benchmark::ClobberMemory();
    }
    state.counters["allocations"] = benchmark::Counter(
        static_cast<double>(g_allocations.load() - before), benchmark::Counter::kAvgIterations);
}

// range(0) threads.
void BM_AllpassMonteCarlo(benchmark::State& state)
{
    const analysis::AllpassNetwork pair = DesignedPair(6);
    // Matching is left at the plan's default; between the registered runs just the thread count
    // differs.
    analysis::TolerancePlan plan;
    plan.resistorPct = 1.0;
    plan.capacitorPct = 5.0;
    plan.trials = 10000;
    plan.points = 65;
    plan.threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const analysis::ToleranceResult result =
            analysis::RunAllpassMonteCarlo(pair, kLowHz, kHighHz, plan, 40.0);
        benchmark::DoNotOptimize(result.p50);
    }
    state.counters["trials/s"] = benchmark::Counter(static_cast<double>(plan.trials) *
                                                        static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate);
}

// `best` over every combination of range(0) sections (E24 resistors).
void BM_AllpassBestFit(benchmark::State& state)
{
    // Has its own band, three decades from 15 Hz to 15 kHz, instead of the single decade of the
    // other benchmarks.
    const analysis::AllpassDesign design = analysis::MakeAllpassDesign(
        static_cast<int>(state.range(0)), 15.0, 15000.0, kCapacitanceNf);
    analysis::PartsRequest request;
    request.resistors = analysis::Series::E24;
    request.fit = analysis::ResistorFit::Best;
    for (auto _ : state) {
        const analysis::AllpassPartsFit fit = analysis::FitAllpassParts(design, request);
        benchmark::DoNotOptimize(fit.minimum.db);
    }
}

} // namespace

BENCHMARK(BM_Response)->ArgName("mismatched")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
// Each Args list follows ArgNames: matched first, then threads. Wall-clock time is used because
// the main thread's CPU time would leave out the work done on other threads.
BENCHMARK(BM_MonteCarlo)
    ->ArgNames({"matched", "threads"})
    ->Args({0, 2})
    ->Args({0, 1})
    ->Args({1, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_AllpassResponse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AllpassMonteCarlo)
    ->ArgName("threads")
    ->Arg(2)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_AllpassBestFit)->ArgName("sections")->Arg(8)->Arg(12)->Unit(benchmark::kMillisecond);
// Supplies main. The registrations above are static initialisers, so they have run by the time it
// starts.
BENCHMARK_MAIN();
