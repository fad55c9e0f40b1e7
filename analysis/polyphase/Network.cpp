// SPDX-License-Identifier: GPL-3.0-or-later
#include "Network.h"

#include <algorithm>
#include <stdexcept>

namespace analysis {

// Builds networks whose sections have four equal resistors and four equal capacitors, and tests a
// network for that property. DesignNetwork repeats the one design capacitance per section and
// hands over to MatchedNetwork, so its two lists agree in length.
BuiltNetwork MatchedNetwork(std::span<const double> resistorOhm,
                            std::span<const double> capacitorFarad, SectionOrder order,
                            Termination termination)
{
    // Checked before anything is built, since the loop indexes both lists by the resistor count.
    if (resistorOhm.size() != capacitorFarad.size())
        throw std::invalid_argument("MatchedNetwork: one capacitor value per resistor value");
    BuiltNetwork network;
    network.order = order;
    network.termination = termination;
    network.sections.resize(resistorOhm.size());
    for (std::size_t j = 0; j < resistorOhm.size(); ++j) {
        network.sections[j].resistorOhm.fill(resistorOhm[j]);
        network.sections[j].capacitorFarad.fill(capacitorFarad[j]);
    }
    return network;
}

BuiltNetwork DesignNetwork(const Design& design, SectionOrder order, Termination termination)
{
    const std::vector<double> capacitors(design.resistanceOhm.size(), design.capacitanceFarad);
    return MatchedNetwork(design.resistanceOhm, capacitors, order, termination);
}

bool IsMatched(const BuiltNetwork& network)
{
    const auto allEqual = [](const PhaseValues& parts) {
        // The comparison is exact, with no tolerance: parts differing in the last bit make the
        // network unmatched, and so does a NaN, which is unequal even to itself.
        return std::all_of(parts.begin(), parts.end(), [&](double x) { return x == parts[0]; });
    };
    return std::all_of(network.sections.begin(), network.sections.end(),
                       [&](const BuiltSection& s) {
                           return allEqual(s.resistorOhm) && allEqual(s.capacitorFarad);
                       });
}

} // namespace analysis
