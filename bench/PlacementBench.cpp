// SPDX-License-Identifier: GPL-3.0-or-later
// The placement of a stock of 200 measured parts for a 6-section ring (5 %
// capacitors, 1 % resistors, drawn from a fixed seed): its time, and as
// counters the minimum rejection it reaches against the median of random
// placements of the same parts (each section's parts drawn at random from
// those within a factor of two of its values). And a large stock, 2,000 parts
// for a 50-section ring, whose time the search's work bound holds down.
#include "StockTestParts.h"
#include "polyphase/Placement.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

constexpr int kSections = 6;
constexpr int kRandomPlacements = 1001;

analysis::Stock DrawStock(const analysis::Design& design, testing_support::PartDrawer& draw)
{
    analysis::Stock stock;
    // Per section 4 capacitors and 12 resistors around its values, then 4
    // capacitors more of the design's value: 6 * 16 + 104 = 200 parts.
    for (std::size_t j = 0; j < design.resistanceOhm.size(); ++j) {
        draw.Add(stock, analysis::StockKind::Resistor, design.resistanceOhm[j], 1.0, 12);
        draw.Add(stock, analysis::StockKind::Capacitor, design.capacitanceFarad, 5.0, 4);
    }
    draw.Add(stock, analysis::StockKind::Capacitor, design.capacitanceFarad, 5.0, 104);
    return stock;
}

// A random placement: each section's four capacitors and four resistors drawn
// without repeats from the parts that fit it.
double RandomPlacementDb(const analysis::Design& design, const analysis::Stock& stock,
                         testing_support::PartDrawer& draw)
{
    std::vector<bool> used(stock.parts.size(), false);
    std::vector<std::array<std::size_t, analysis::kPhases>> r(design.sectionHz.size());
    std::vector<std::array<std::size_t, analysis::kPhases>> c(design.sectionHz.size());
    const auto pick = [&](analysis::StockKind kind, double wanted) {
        std::vector<std::size_t> fit;
        for (std::size_t i = 0; i < stock.parts.size(); ++i)
            if (!used[i] && stock.parts[i].kind == kind && stock.parts[i].value >= wanted / 2 &&
                stock.parts[i].value <= wanted * 2)
                fit.push_back(i);
        const std::size_t chosen = fit[draw.Next() % fit.size()];
        used[chosen] = true;
        return chosen;
    };
    for (std::size_t j = 0; j < design.sectionHz.size(); ++j)
        for (std::size_t k = 0; k < analysis::kPhases; ++k) {
            r[j][k] = pick(analysis::StockKind::Resistor, design.resistanceOhm[j]);
            c[j][k] = pick(analysis::StockKind::Capacitor, design.capacitanceFarad);
        }
    const auto network =
        analysis::PlacedNetwork(stock, r, c, analysis::SectionOrder::Ascending, {});
    return analysis::MinimumBuiltRejection(network, design.lowHz, design.highHz).db;
}

// Places the stock as often as the benchmark asks; the minimum rejection of
// the placement found.
double TimedPlacementDb(benchmark::State& state, const analysis::Design& design,
                        const analysis::Stock& stock)
{
    double placedDb = 0.0;
    for (auto _ : state) {
        const auto placed =
            analysis::PlaceStock(design, stock, {}, analysis::SectionOrder::Ascending, {});
        benchmark::DoNotOptimize(placed.unused.data());
        placedDb = placed.minimum.db;
    }
    return placedDb;
}

void BM_PlaceStock(benchmark::State& state)
{
    const analysis::Design design = analysis::MakeDesign(kSections, 300.0, 3000.0, 10.0);
    testing_support::PartDrawer draw(2024);
    const analysis::Stock stock = DrawStock(design, draw);
    const double placedDb = TimedPlacementDb(state, design, stock);
    std::vector<double> random;
    for (int i = 0; i < kRandomPlacements; ++i)
        random.push_back(RandomPlacementDb(design, stock, draw));
    std::sort(random.begin(), random.end());
    state.counters["parts"] = static_cast<double>(stock.parts.size());
    state.counters["placed_db"] = placedDb;
    state.counters["random_median_db"] = random[random.size() / 2];
    state.counters["random_best_db"] = random.back();
    state.counters["design_db"] =
        analysis::MinimumMatchedRejection(design.lowHz, design.highHz, design.sectionHz).db;
}
BENCHMARK(BM_PlaceStock)->Unit(benchmark::kMillisecond);

// 50 sections over 20 Hz to 20 kHz: per section 16 resistors (1 %) around its
// value, and 1,200 capacitors (5 %) of the design's value.
void BM_PlaceLargeStock(benchmark::State& state)
{
    const analysis::Design design = analysis::MakeDesign(50, 20.0, 20000.0, 10.0);
    testing_support::PartDrawer draw(2026);
    analysis::Stock stock;
    for (const double ohm : design.resistanceOhm)
        draw.Add(stock, analysis::StockKind::Resistor, ohm, 1.0, 16);
    draw.Add(stock, analysis::StockKind::Capacitor, design.capacitanceFarad, 5.0, 1200);
    const double placedDb = TimedPlacementDb(state, design, stock);
    state.counters["parts"] = static_cast<double>(stock.parts.size());
    state.counters["placed_db"] = placedDb;
    state.counters["design_db"] =
        analysis::MinimumMatchedRejection(design.lowHz, design.highHz, design.sectionHz).db;
}
BENCHMARK(BM_PlaceLargeStock)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
