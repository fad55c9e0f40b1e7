// SPDX-License-Identifier: GPL-3.0-or-later
#include "Design.h"

#include "QuadratureNetwork.h"

#include <cstddef>

namespace analysis {

// Lets the calculator write straight into the design's vectors, which therefore must have their
// final size before the call, then scales its resistances from kOhm to ohms.
Design MakeDesign(int sections, double lowHz, double highHz, double capacitanceNf)
{
    Design design;
    design.lowHz = lowHz;
    design.highHz = highHz;
    // 10 nF is stored as 1e-8 F; the calculator still takes nanofarads.
    design.capacitanceFarad = capacitanceNf * 1e-9;
    const auto count = static_cast<std::size_t>(sections > 0 ? sections : 0);
    design.sectionHz.resize(count);
    design.resistanceOhm.resize(count);
    CQuadratureNetwork network;
    network.Calculate(sections, lowHz, highHz, capacitanceNf, design.sectionHz.data(),
                      design.resistanceOhm.data());
    for (double& r : design.resistanceOhm)
        r *= 1000.0;
    return design;
}

} // namespace analysis
