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
// minimum and for one 0.001 dB below it. The widths are judged from 53 bits
// down until one misses: every width that keeps the target (and rounds
// differently from the one above) costs a whole search of the minimum, the
// one that misses usually a pass over the grid.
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
