// SPDX-License-Identifier: GPL-3.0-or-later
#include "Cascade.h"

namespace analysis {

// Turns a built network from design order into the wiring-order form the solvers read. FillCascade
// sends each section through WiringPosition, which mirrors the index when descending: of three
// sections, design index 0 lands at position 2.
std::size_t WiringPosition(std::size_t designIndex, std::size_t sectionCount, SectionOrder order)
{
    return order == SectionOrder::Ascending ? designIndex : sectionCount - 1 - designIndex;
}

void FillCascade(const BuiltNetwork& network, Cascade& cascade)
{
    const std::size_t count = network.sections.size();
    // Resizing leaves old values in place, which is harmless because the loop below writes every
    // position exactly once.
    cascade.conductance.resize(count);
    cascade.capacitance.resize(count);
    for (std::size_t j = 0; j < count; ++j) {
        const BuiltSection& section = network.sections[j];
        const std::size_t p = WiringPosition(j, count, network.order);
        for (std::size_t k = 0; k < kPhases; ++k) {
            cascade.conductance[p][k] = 1.0 / section.resistorOhm[k];
            cascade.capacitance[p][k] = section.capacitorFarad[k];
        }
    }
    const Termination& t = network.termination;
    cascade.drive = t.drive;
    cascade.sourceOhm = t.sourceOhm;
    // An absent load becomes zero admittance, the same as an open output.
    cascade.loadSiemens = t.loadOhm ? 1.0 / *t.loadOhm : 0.0;
    cascade.loadFarad = t.loadFarad.value_or(0.0);
}

Cascade MakeCascade(const BuiltNetwork& network)
{
    Cascade cascade;
    FillCascade(network, cascade);
    return cascade;
}

} // namespace analysis
