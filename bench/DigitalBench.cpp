// SPDX-License-Identifier: GPL-3.0-or-later
// The digital all-pass pair: the design with its exact minimum for 17
// sections, and the search for the fewest coefficient bits.
#include "DigitalResponse.h"

#include <benchmark/benchmark.h>

namespace {

// 20 Hz to 20 kHz at 48 kHz, 17 sections: an audio-band pair.
void DesignAndMinimum(benchmark::State& state)
{
    for (auto _ : state) {
        const analysis::DigitalDesign design =
            analysis::MakeDigitalDesign(17, 48000.0, 20.0, 20000.0);
        const analysis::DigitalPair pair = analysis::MakeDigitalPair(design, std::nullopt);
        benchmark::DoNotOptimize(analysis::MinimumDigitalRejection(pair, design));
    }
}
BENCHMARK(DesignAndMinimum)->Unit(benchmark::kMicrosecond);

// The same pair, the fewest bits for a target 0.5 dB below the design's
// minimum (22 bits: 20 failing counts before it), and for a target no count
// reaches below the design's minimum (a target 0.001 dB below: every count
// up to 53 is tried until one keeps it).
void FewestBits(benchmark::State& state)
{
    const analysis::DigitalDesign design = analysis::MakeDigitalDesign(17, 48000.0, 20.0, 20000.0);
    const double target =
        analysis::DigitalDesignRejectionDb(design) - static_cast<double>(state.range(0)) / 1000.0;
    for (auto _ : state)
        benchmark::DoNotOptimize(analysis::FewestCoefficientBits(design, target));
}
BENCHMARK(FewestBits)->Arg(500)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
