// SPDX-License-Identifier: GPL-3.0-or-later
// The placement of measured parts: its minimum search against the product
// formula on matched networks and against a dense scan on unmatched ones, the
// placement against every placement of small stocks searched by brute force
// here, against random placements of the same parts, and its refusals.
#include "polyphase/Placement.h"

#include "NumericCompare.h"
#include "StockTestParts.h"
#include "Sweep.h"
#include "polyphase/Response.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <iostream>
#include <limits>
#include <numeric>
#include <vector>

namespace {

using analysis::kPhases;
using analysis::StockKind;
using testing_support::AbsolutelyClose;
using testing_support::PartDrawer;

// The block solver's output is accurate to about 1e-8 dB at 100 dB of
// rejection (BlockSolver.h); the minima compared here are below 100 dB.
constexpr double kSolverDb = 1e-7;

using Slots = std::vector<std::array<std::size_t, kPhases>>;

// The placement's minimum, or -inf as soon as it is known to be floorDb or less.
double MinimumAbove(analysis::BuiltMinimumSearch& search, const analysis::Stock& stock,
                    const Slots& r, const Slots& c, double floorDb)
{
    const auto network =
        analysis::PlacedNetwork(stock, r, c, analysis::SectionOrder::Ascending, {});
    std::vector<double> hz;
    for (const auto& section : network.sections)
        hz.push_back(analysis::SectionHz(section));
    const auto minima = search.RippleMinimaAbove(analysis::MakeCascade(network), hz, floorDb);
    if (!minima)
        return -std::numeric_limits<double>::infinity();
    double lowest = std::numeric_limits<double>::infinity();
    for (const auto& minimum : *minima)
        lowest = std::min(lowest, minimum.db);
    return lowest;
}

// The product formula of a matched network is the reference.
TEST(BuiltMinimum, MatchedNetworksGiveTheProductFormulasMinimum)
{
    const struct
    {
        int n;
        double low;
        double high;
    } rows[] = {{1, 1000.0, 3000.0}, {3, 300.0, 3000.0}, {6, 20.0, 20000.0}, {8, 100.0, 10000.0}};
    for (const auto& row : rows) {
        const analysis::Design design = analysis::MakeDesign(row.n, row.low, row.high, 10.0);
        std::vector<double> ohm = design.resistanceOhm;
        // Off the design by a few percent, so the ripples are uneven.
        for (std::size_t j = 0; j < ohm.size(); ++j)
            ohm[j] *= 1.0 + 0.03 * std::sin(static_cast<double>(j) + 1.0);
        std::vector<double> farad(ohm.size(), design.capacitanceFarad);
        std::vector<double> hz;
        for (const double r : ohm)
            hz.push_back(1.0 / (2.0 * std::numbers::pi * r * design.capacitanceFarad));
        const auto network =
            analysis::MatchedNetwork(ohm, farad, analysis::SectionOrder::Ascending, {});
        const double expected = analysis::MinimumMatchedRejection(row.low, row.high, hz).db;
        const double actual = analysis::MinimumBuiltRejection(network, row.low, row.high).db;
        EXPECT_TRUE(AbsolutelyClose(expected, actual, kSolverDb)) << "N = " << row.n;
    }
}

// An unmatched network against a scan of 200,001 log-spaced frequencies:
// the search may only be lower (the scan misses the exact bottom), and by no
// more than the scan's step can hide (measured far below 1e-6 dB).
TEST(BuiltMinimum, UnmatchedNetworksAgreeWithADenseScan)
{
    PartDrawer draw(7);
    for (const int n : {1, 2, 5}) {
        const analysis::Design design = analysis::MakeDesign(n, 300.0, 3000.0, 10.0);
        analysis::BuiltNetwork network;
        network.sections.resize(static_cast<std::size_t>(n));
        for (std::size_t j = 0; j < network.sections.size(); ++j)
            for (std::size_t k = 0; k < kPhases; ++k) {
                network.sections[j].resistorOhm[k] = draw.Near(design.resistanceOhm[j], 2.0);
                network.sections[j].capacitorFarad[k] = draw.Near(design.capacitanceFarad, 5.0);
            }
        const auto sweep = analysis::LogSweep(design.lowHz, design.highHz, 200001);
        double scanned = std::numeric_limits<double>::infinity();
        for (const auto& point : analysis::Response(network, sweep))
            scanned = std::min(scanned, point.rejectionDb);
        const double found = analysis::MinimumBuiltRejection(network, 300.0, 3000.0).db;
        EXPECT_LE(found, scanned + 1e-9) << "N = " << n;
        EXPECT_TRUE(AbsolutelyClose(scanned, found, 1e-6)) << "N = " << n;
    }
}

// Every ordered choice of `count` of the indices, in a callback.
template <typename Visit>
void EachArrangement(const std::vector<std::size_t>& pool, std::size_t count, Visit&& visit)
{
    std::vector<std::size_t> chosen;
    std::vector<bool> taken(pool.size(), false);
    const auto recurse = [&](const auto& self) -> void {
        if (chosen.size() == count) {
            visit(chosen);
            return;
        }
        for (std::size_t i = 0; i < pool.size(); ++i) {
            if (taken[i])
                continue;
            taken[i] = true;
            chosen.push_back(pool[i]);
            self(self);
            chosen.pop_back();
            taken[i] = false;
        }
    };
    recurse(recurse);
}

Slots ToSlots(const std::vector<std::size_t>& flat)
{
    Slots slots(flat.size() / kPhases);
    for (std::size_t i = 0; i < flat.size(); ++i)
        slots[i / kPhases][i % kPhases] = flat[i];
    return slots;
}

std::vector<std::size_t> OfKind(const analysis::Stock& stock, StockKind kind)
{
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < stock.parts.size(); ++i)
        if (stock.parts[i].kind == kind)
            found.push_back(i);
    return found;
}

// The best of every placement, searched here by brute force. The search is a
// local one, so it may end below the best; it must never claim more than the
// best (that would be a wrong objective), and on these stocks it is measured
// to end within 0.005 dB of it; kSearchGapDb leaves room.
constexpr double kSearchGapDb = 0.02;
constexpr std::uint64_t kDrawersPerRow = 4;

TEST(Placement, ComesCloseToTheBestOfEveryPlacement)
{
    const struct
    {
        int n;
        int resistors;
        int capacitors;
        double resistorPct;
        double capacitorPct;
        std::uint64_t seed;
    } rows[] = {
        // N = 1, twelve parts: 6 * 5 * 4 * 3 placements of each kind.
        {1, 6, 6, 1.0, 5.0, 1},
        {1, 6, 6, 2.0, 2.0, 2},
        {1, 5, 7, 0.5, 10.0, 3},
        // N = 2, the capacitors all one value, eight resistors: 8! placements.
        {2, 8, 0, 1.0, 0.0, 4},
        {2, 8, 0, 3.0, 0.0, 5},
    };
    double sum = 0.0;
    double worst = std::numeric_limits<double>::infinity();
    int count = 0;
    for (const auto& row : rows)
        for (std::uint64_t drawer = 0; drawer < kDrawersPerRow; ++drawer) {
            const std::uint64_t seed = row.seed + 100 * drawer;
            SCOPED_TRACE("N = " + std::to_string(row.n) + ", seed " + std::to_string(seed));
            const analysis::Design design = analysis::MakeDesign(row.n, 1000.0, 3000.0, 10.0);
            analysis::Stock stock;
            PartDrawer draw(seed);
            const double meanOhm =
                std::sqrt(design.resistanceOhm.front() * design.resistanceOhm.back());
            draw.Add(stock, StockKind::Resistor, meanOhm, row.resistorPct, row.resistors);
            if (row.capacitors > 0)
                draw.Add(stock, StockKind::Capacitor, design.capacitanceFarad, row.capacitorPct,
                         row.capacitors);
            else
                for (int i = 0; i < 4 * row.n; ++i)
                    stock.parts.push_back(
                        {"c" + std::to_string(i), StockKind::Capacitor, design.capacitanceFarad});

            double best = -std::numeric_limits<double>::infinity();
            analysis::BuiltMinimumSearch search(design.lowHz, design.highHz);
            const auto resistors = OfKind(stock, StockKind::Resistor);
            const auto capacitors = OfKind(stock, StockKind::Capacitor);
            const auto slots = static_cast<std::size_t>(4 * row.n);
            const auto tryResistors = [&](const std::vector<std::size_t>& c) {
                EachArrangement(resistors, slots, [&](const std::vector<std::size_t>& r) {
                    best =
                        std::max(best, MinimumAbove(search, stock, ToSlots(r), ToSlots(c), best));
                });
            };
            if (row.capacitors > 0)
                EachArrangement(capacitors, slots, tryResistors);
            else
                tryResistors(capacitors);

            const auto placed =
                analysis::PlaceStock(design, stock, {}, analysis::SectionOrder::Ascending, {});
            EXPECT_LE(placed.minimum.db, best + kSolverDb);
            EXPECT_GE(placed.minimum.db, best - kSearchGapDb);
            sum += placed.minimum.db - best;
            worst = std::min(worst, placed.minimum.db - best);
            ++count;
        }
    std::cout << "placed - best over " << count << " stocks: mean " << sum / count << " dB, worst "
              << worst << " dB\n";
}

// The placement a builder makes by hand from a drawer: the 4N capacitors
// closest to the design's, sorted and dealt out in consecutive fours from the
// first section; for each section in turn the four resistors left closest to
// its resistance; in each section the largest resistor with the smallest
// capacitor. Written here apart from the search, as the figure to beat.
double NaivePlacementDb(const analysis::Design& design, const analysis::Stock& stock,
                        const analysis::Termination& termination)
{
    const std::size_t sections = design.sectionHz.size();
    const auto closest = [&](std::vector<std::size_t> pool, double wanted, std::size_t count) {
        std::stable_sort(pool.begin(), pool.end(), [&](std::size_t a, std::size_t b) {
            return std::fabs(std::log(stock.parts[a].value / wanted)) <
                   std::fabs(std::log(stock.parts[b].value / wanted));
        });
        pool.resize(count);
        return pool;
    };
    const auto byValue = [&](bool descending) {
        return [&stock, descending](std::size_t a, std::size_t b) {
            return descending ? stock.parts[a].value > stock.parts[b].value
                              : stock.parts[a].value < stock.parts[b].value;
        };
    };
    std::vector<std::size_t> capacitors =
        closest(OfKind(stock, StockKind::Capacitor), design.capacitanceFarad, 4 * sections);
    std::stable_sort(capacitors.begin(), capacitors.end(), byValue(false));
    std::vector<std::size_t> resistorsLeft = OfKind(stock, StockKind::Resistor);
    Slots r(sections);
    Slots c(sections);
    for (std::size_t j = 0; j < sections; ++j) {
        std::vector<std::size_t> four = closest(resistorsLeft, design.resistanceOhm[j], kPhases);
        for (const std::size_t part : four)
            resistorsLeft.erase(std::find(resistorsLeft.begin(), resistorsLeft.end(), part));
        std::stable_sort(four.begin(), four.end(), byValue(true));
        for (std::size_t k = 0; k < kPhases; ++k) {
            r[j][k] = four[k];
            c[j][k] = capacitors[j * kPhases + k];
        }
    }
    const auto network =
        analysis::PlacedNetwork(stock, r, c, analysis::SectionOrder::Ascending, termination);
    return analysis::MinimumBuiltRejection(network, design.lowHz, design.highHz).db;
}

// A drawer as builders keep one: resistors of the E24 values around each
// section's resistance with 0.4 % scatter, a few more of other values of the
// range, and capacitors of the design's value with 2 % scatter.
analysis::Stock Drawer(const analysis::Design& design, PartDrawer& draw)
{
    // The E24 series (IEC 60063), one decade.
    constexpr double kE24[] = {1.0, 1.1, 1.2, 1.3, 1.5, 1.6, 1.8, 2.0, 2.2, 2.4, 2.7, 3.0,
                               3.3, 3.6, 3.9, 4.3, 4.7, 5.1, 5.6, 6.2, 6.8, 7.5, 8.2, 9.1};
    std::vector<double> series;
    for (const double decade : {1e3, 1e4, 1e5})
        for (const double value : kE24)
            series.push_back(value * decade);
    analysis::Stock stock;
    for (const double ohm : design.resistanceOhm) {
        const auto above = std::lower_bound(series.begin(), series.end(), ohm);
        draw.Add(stock, StockKind::Resistor, *(above - 1), 0.4,
                 3 + static_cast<int>(draw.Next() % 2));
        draw.Add(stock, StockKind::Resistor, *above, 0.4, 3 + static_cast<int>(draw.Next() % 2));
    }
    const auto lowest = std::lower_bound(series.begin(), series.end(), design.resistanceOhm.back());
    const auto highest =
        std::lower_bound(series.begin(), series.end(), design.resistanceOhm.front());
    const auto span = static_cast<std::uint64_t>(highest - lowest + 1);
    while (stock.parts.size() < 36)
        draw.Add(stock, StockKind::Resistor,
                 *(lowest + static_cast<std::ptrdiff_t>(draw.Next() % span)), 0.4, 1);
    draw.Add(stock, StockKind::Capacitor, design.capacitanceFarad, 2.0, 26);
    return stock;
}

// Over many drawers, with the bare ring and with a source and a load, the
// placement is never below the one made by hand.
TEST(Placement, NeverBelowTheHandMadePlacement)
{
    const analysis::Design design = analysis::MakeDesign(5, 300.0, 3000.0, 10.0);
    analysis::Termination loaded;
    loaded.sourceOhm = 600.0;
    loaded.loadOhm = 100e3;
    double sum = 0.0;
    double worst = std::numeric_limits<double>::infinity();
    int count = 0;
    for (const analysis::Termination& termination : {analysis::Termination{}, loaded})
        for (std::uint64_t seed = 1; seed <= 30; ++seed) {
            PartDrawer draw(seed);
            const analysis::Stock stock = Drawer(design, draw);
            const double naive = NaivePlacementDb(design, stock, termination);
            const double placed =
                analysis::PlaceStock(design, stock, {}, analysis::SectionOrder::Ascending,
                                     termination)
                    .minimum.db;
            EXPECT_GE(placed, naive)
                << std::setprecision(17) << "seed " << seed << ", source " << termination.sourceOhm
                << " ohm: naive " << naive << " dB, placed " << placed << " dB";
            sum += placed - naive;
            worst = std::min(worst, placed - naive);
            ++count;
        }
    std::cout << "placed - naive over " << count << " drawers: mean " << sum / count
              << " dB, worst " << worst << " dB\n";
}

// A cancel flag never set changes nothing; one set gives the search up before
// its first move.
TEST(Placement, ACancelFlagGivesUpOrChangesNothing)
{
    const analysis::Design design = analysis::MakeDesign(2, 1000.0, 3000.0, 10.0);
    analysis::Stock stock;
    PartDrawer draw(11);
    for (const double ohm : design.resistanceOhm)
        draw.Add(stock, StockKind::Resistor, ohm, 2.0, 6);
    draw.Add(stock, StockKind::Capacitor, design.capacitanceFarad, 3.0, 12);

    const auto whole =
        analysis::PlaceStock(design, stock, {}, analysis::SectionOrder::Ascending, {});
    const std::atomic<bool> never{false};
    const auto unset =
        analysis::PlaceStock(design, stock, {}, analysis::SectionOrder::Ascending, {}, &never);
    EXPECT_EQ(whole.resistorPart, unset.resistorPart);
    EXPECT_EQ(whole.capacitorPart, unset.capacitorPart);
    EXPECT_EQ(whole.unused, unset.unused);
    EXPECT_EQ(whole.minimum.db, unset.minimum.db);

    const std::atomic<bool> set{true};
    EXPECT_THROW(
        analysis::PlaceStock(design, stock, {}, analysis::SectionOrder::Ascending, {}, &set),
        analysis::PlacementCancelled);
}

} // namespace
