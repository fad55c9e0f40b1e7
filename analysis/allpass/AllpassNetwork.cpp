// SPDX-License-Identifier: GPL-3.0-or-later
#include "AllpassNetwork.h"

#include <stdexcept>

namespace analysis {

// Builds the section list of an all-pass pair from part values, either given one by one or taken
// from a design. Both routes end here, and list order becomes section order, which decides each
// section's chain.
AllpassNetwork AllpassChains(std::span<const double> resistorOhm,
                             std::span<const double> capacitorFarad, double gainOhm)
{
    if (resistorOhm.size() != capacitorFarad.size())
        throw std::invalid_argument("AllpassChains: resistor and capacitor lists differ in length");
    AllpassNetwork network;
    network.sections.reserve(resistorOhm.size());
    for (std::size_t i = 0; i < resistorOhm.size(); ++i)
        network.sections.push_back({resistorOhm[i], capacitorFarad[i], gainOhm, gainOhm});
    return network;
}

AllpassNetwork DesignAllpassNetwork(const AllpassDesign& design, double gainOhm)
{
    // Repeats the common capacitor once per resistor, so the length check cannot fail.
    const std::vector<double> capacitors(design.resistanceOhm.size(), design.capacitanceFarad);
    return AllpassChains(design.resistanceOhm, capacitors, gainOhm);
}

} // namespace analysis
