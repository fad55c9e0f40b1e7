// SPDX-License-Identifier: GPL-3.0-or-later
// The network as built: N sections in cascade, each with its own eight parts,
// the order in which the sections are wired, and how the network is driven and
// loaded.
//
// Layer 0 is the input, layer j the output of section j; each layer has four
// nodes, phases k = 0..3. Section j's resistor k joins node (j-1, k) to node
// (j, k); its capacitor k joins node (j-1, (k+1) mod 4) to node (j, k).
//
// Drive, every source in series with sourceOhm (0 means ideal sources):
//   push-pull: an EMF of +1/2 V feeds input nodes 0 and 1 tied together, an
//     EMF of -1/2 V nodes 2 and 3 tied together;
//   single-ended: an EMF of 1 V feeds nodes 0 and 1 tied, nodes 2 and 3 tied
//     return to ground (through their sourceOhm);
//   quadrature: four sources, one into each input node; the desired input
//     V_k = 1/2 (-j)^k, the image input 1/2 (+j)^k.
// Load: every output node to ground through loadOhm, loadFarad, both in
// parallel, or neither (open).
#pragma once

#include "Design.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace analysis {

// Nodes per layer, parts of each kind per section.
inline constexpr std::size_t kPhases = 4;

// One section's parts, indexed by phase k.
using PhaseValues = std::array<double, kPhases>;

// Ascending puts the design's section 1 (lowest frequency, highest
// resistance) at the input; descending puts the last section there.
enum class SectionOrder { Ascending, Descending };

enum class Drive { PushPull, SingleEnded, Quadrature };

struct Termination
{
    double sourceOhm = 0.0;
    std::optional<double> loadOhm;
    std::optional<double> loadFarad;
    Drive drive = Drive::PushPull;
};

struct BuiltSection
{
    PhaseValues resistorOhm{};
    PhaseValues capacitorFarad{};
};

struct BuiltNetwork
{
    std::vector<BuiltSection> sections; // design order: [0] = design section 1
    SectionOrder order = SectionOrder::Ascending;
    Termination termination;
};

// A network whose section j has all four resistors resistorOhm[j] and all four
// capacitors capacitorFarad[j] (design order). Throws std::invalid_argument
// when the two lists differ in length.
BuiltNetwork MatchedNetwork(std::span<const double> resistorOhm,
                            std::span<const double> capacitorFarad, SectionOrder order,
                            Termination termination);

// The design's ideal parts: R_j for every resistor of section j, the common C
// for every capacitor.
BuiltNetwork DesignNetwork(const Design& design, SectionOrder order, Termination termination);

// True when, in every section, the four resistors are equal and the four
// capacitors are equal (an empty network is matched).
bool IsMatched(const BuiltNetwork& network);

} // namespace analysis
