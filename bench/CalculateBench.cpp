// SPDX-License-Identifier: GPL-3.0-or-later
// Time of one Calculate for the window's default design (N = 4) and for the
// largest section count (N = 50), and the same for a 1:10^9 band. Also counts
// heap allocations made inside Calculate, which should be none: the caller owns
// the arrays.
#include "QuadratureNetwork.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

void RunCalculate(benchmark::State& state, double lowFreq, double highFreq)
{
    const int nSections = static_cast<int>(state.range(0));
    CQuadratureNetwork network;
    double freqs[50];
    double resistances[50];
    const long before = g_allocations.load();
    for (auto _ : state) {
        double suppression =
            network.Calculate(nSections, lowFreq, highFreq, 22.0, freqs, resistances);
        benchmark::DoNotOptimize(suppression);
        benchmark::DoNotOptimize(freqs);
        benchmark::ClobberMemory();
    }
    state.counters["allocations"] = static_cast<double>(g_allocations.load() - before);
}

void BM_Calculate(benchmark::State& state)
{
    RunCalculate(state, 300.0, 3000.0);
}

// A band past CQuadratureNetwork::kWideBandRatio, placed by the nome form;
// with 50 sections both products overflow and the suppression is summed
// from logarithms.
void BM_CalculateWideBand(benchmark::State& state)
{
    RunCalculate(state, 1.0, 1e9);
}

} // namespace

BENCHMARK(BM_Calculate)->Arg(4)->Arg(50);
BENCHMARK(BM_CalculateWideBand)->Arg(4)->Arg(50);
BENCHMARK_MAIN();
