// SPDX-License-Identifier: GPL-3.0-or-later
#include "PolyphaseNetlist.h"

#include "TextNumbers.h"

#include <sstream>

namespace testing_support {
namespace {

// Turns a built network into ngspice input text: the sources, a resistor and a capacitor per phase
// of each section, the optional loads, then the control block that sweeps and prints. Elements
// connect only through the names Node returns, and the last layer's nodes are the outputs that are
// loaded and printed.
constexpr int kPhases = 4;

// Node k of layer j: the input pairs are single nodes because they are tied.
std::string Node(std::size_t layer, int k)
{
    // Phases 0 and 1 share ina, 2 and 3 share inb, so layer 1 is fed from two nodes while later
    // layers are fed from four.
    if (layer == 0)
        return k < 2 ? "ina" : "inb";
    std::ostringstream name;
    name << "n" << layer << "_" << k;
    return name.str();
}

} // namespace

std::string SpiceNetlist(const analysis::BuiltNetwork& network, double fromHz, double toHz,
                         int pointsPerDecade)
{
    std::ostringstream out;
    // SPICE takes the first line of a deck as its title, so no element may come before it.
    out << "RC polyphase network as built\n";
    const analysis::Termination& t = network.termination;
    // +1/2 V into pair a, -1/2 V into pair b (the second source is reversed).
    if (t.sourceOhm == 0.0) {
        out << "VA ina 0 DC 0 AC 0.5\nVB 0 inb DC 0 AC 0.5\n";
    } else {
        out << "VA sa 0 DC 0 AC 0.5\nRSA sa ina " << NumberText(t.sourceOhm) << "\n";
        out << "VB 0 sb DC 0 AC 0.5\nRSB sb inb " << NumberText(t.sourceOhm) << "\n";
    }
    const std::size_t count = network.sections.size();
    for (std::size_t layer = 1; layer <= count; ++layer) {
        // Layer 1 holds design section 1 when ascending, section N when descending.
        const std::size_t design =
            network.order == analysis::SectionOrder::Ascending ? layer - 1 : count - layer;
        const analysis::BuiltSection& section = network.sections[design];
        for (int k = 0; k < kPhases; ++k) {
            const auto index = static_cast<std::size_t>(k);
            out << "R" << layer << "_" << k << " " << Node(layer - 1, k) << " " << Node(layer, k)
                << " " << NumberText(section.resistorOhm[index]) << "\n";
            // The capacitor comes from the next phase and wraps round: in layer 1, C1_1 starts at
            // inb and C1_3 back at ina.
            out << "C" << layer << "_" << k << " " << Node(layer - 1, (k + 1) % kPhases) << " "
                << Node(layer, k) << " " << NumberText(section.capacitorFarad[index]) << "\n";
        }
    }
    for (int k = 0; k < kPhases; ++k) {
        if (t.loadOhm)
            out << "RL" << k << " " << Node(count, k) << " 0 " << NumberText(*t.loadOhm) << "\n";
        if (t.loadFarad)
            out << "CL" << k << " " << Node(count, k) << " 0 " << NumberText(*t.loadFarad) << "\n";
    }
    // The wide, long page keeps ngspice from wrapping the value columns or repeating page headers
    // among the rows.
    out << ".control\nset numdgt=17\nset width=1000\nset height=100000\n";
    out << "ac dec " << pointsPerDecade << " " << NumberText(fromHz) << " " << NumberText(toHz)
        << "\n";
    out << "print";
    for (int k = 0; k < kPhases; ++k)
        out << " vr(" << Node(count, k) << ") vi(" << Node(count, k) << ")";
    out << "\nquit\n.endc\n.end\n";
    return out.str();
}

} // namespace testing_support
