// SPDX-License-Identifier: GPL-3.0-or-later
// Measured parts from the builder's stock placed into the 8N positions of the
// ring (four resistors and four capacitors a section) so that the built
// network's minimum rejection over the band, with every part at its measured
// value, is as high as the search finds; each stock part used at most once.
//
// The search starts from several placements and keeps the best of where each
// leads, so it never ends below any of them:
//  - each section takes the four capacitors of the stock closest to its
//    capacitor (on a log scale), then the four resistors closest to
//    1 / (2 pi F_j C), the sections with the fewest candidates choosing first;
//  - the capacitors closest to the section capacitor, sorted and dealt out in
//    consecutive fours (the most alike share a section), ascending or
//    descending along the sections; then for each section in turn the four
//    resistors closest to its own resistance, or to 1 / (2 pi F_j C) for the
//    mean of the capacitors it was dealt.
// In every start the largest resistor of a section goes with its smallest
// capacitor, so that every phase's R C comes near 1 / (2 pi F_j). From each
// start, passes of moves rated by the exact response of the whole network:
// putting into a position a part left in the stock, or swapping it with a
// placed one, among the parts nearest the value that position's partner
// asks for; a move is kept only when the network's minimum rejection rises.
// Most moves are turned down at once by the incumbent's ripple minima used as
// probes (a rival whose rejection at one of them is no higher cannot beat it).
// The passes end when one finds nothing better. Then a few kicks out of the
// best local optimum: two random moves taken whatever they do (from a fixed
// seed, so a stock always places the same way), the passes again, the end
// kept when it is better. All stops when the search has spent its work
// (kPlacementWork), so that a large stock places in bounded time.
#pragma once

#include "BuiltMinimum.h"
#include "Design.h"
#include "Network.h"
#include "StockFile.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace analysis {

// A part may go where the value wanted is within this factor of it.
inline constexpr double kPlacementValueFactor = 2.0;

// The passes of moves stop after this many even if one still improved.
inline constexpr int kMaxPlacementPasses = 100;

// A position's moves try at most this many parts left in the stock and this
// many placed parts, those nearest the value it asks for.
inline constexpr std::size_t kPlacementNeighbours = 6;

// The work the passes may spend in all, in rejections of one section at one
// frequency: about a few seconds on a desktop core whatever the stock's size.
inline constexpr double kPlacementWork = 3e8;

struct StockPlacement
{
    // Per section in design order, per phase: the index of the stock part.
    std::vector<std::array<std::size_t, kPhases>> resistorPart;
    std::vector<std::array<std::size_t, kPhases>> capacitorPart;
    std::vector<std::size_t> unused; // the stock's parts left, in the stock's order
    BuiltNetwork built;              // the placed values, wired and terminated
    RejectionMinimum minimum;        // of the built network over the band
};

// The stock cannot fill a section: fewer than four parts of a kind left
// within kPlacementValueFactor of the value the section wants.
class StockShortfall : public std::runtime_error
{
public:
    StockShortfall(int section, StockKind kind, double wanted, std::size_t found);
    int section;
    StockKind kind;
    double wanted; // ohm or farad
    std::size_t found;
};

// The search was given up because its cancel flag was set.
class PlacementCancelled : public std::runtime_error
{
public:
    PlacementCancelled();
};

// sectionCapacitorsFarad: each section's capacitor (design order), or empty
// for the design's. Throws StockShortfall; throws PlacementCancelled when
// cancel is set before the search ends (it looks before every move, so it
// gives up within one rating of the network). progress, if given, hears the
// share of the work spent, from 0 to 1.
StockPlacement PlaceStock(const Design& design, const Stock& stock,
                          std::span<const double> sectionCapacitorsFarad, SectionOrder order,
                          const Termination& termination, const std::atomic<bool>* cancel = nullptr,
                          const std::function<void(double fraction)>& progress = {});

// The network the placement builds from the stock.
BuiltNetwork PlacedNetwork(const Stock& stock,
                           std::span<const std::array<std::size_t, kPhases>> resistorPart,
                           std::span<const std::array<std::size_t, kPhases>> capacitorPart,
                           SectionOrder order, const Termination& termination);

} // namespace analysis
