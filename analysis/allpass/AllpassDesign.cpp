// SPDX-License-Identifier: GPL-3.0-or-later
#include "AllpassDesign.h"

#include "JacobiSc.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>

namespace analysis {

// Places the poles of an all-pass pair for a band and derives the resistor of each section from
// its pole and a common capacitor. MakeAllpassDesign calls AllpassPoleHz and keeps its order,
// which PoleSections passes on unchanged. Section numbers here start at 1, vector indices at 0.
Chain ChainOfSection(int section)
{
    return section % 2 != 0 ? Chain::A : Chain::B;
}

char ChainLetter(Chain chain)
{
    return chain == Chain::A ? 'A' : 'B';
}

std::vector<double> AllpassPoleHz(int sections, double lowHz, double highHz)
{
    if (sections < 1)
        return {};
    const auto count = static_cast<std::size_t>(sections);
    // Comparisons with NaN are false, so a NaN band edge is rejected too.
    const bool usable =
        lowHz > 0.0 && lowHz <= highHz && highHz < std::numeric_limits<double>::infinity();
    std::vector<double> poles(count, std::numeric_limits<double>::quiet_NaN());
    if (!usable)
        return poles;
    const double kc = lowHz / highHz;
    const double twoM = 2.0 * static_cast<double>(sections);
    // n and M + 1 - n share one sc: the first from the lower band edge, the
    // second from the upper (sc(K' - u) = 1 / (k sc(u))).
    for (std::size_t lower = 0; 2 * lower < count; ++lower) {
        // Works inwards from both ends: 5 sections pair indices 0 with 4 and 1 with 3 at t = 0.1
        // and 0.3, and the middle one, its own partner, is set once at t = 0.5.
        const std::size_t upper = count - 1 - lower;
        const double t = static_cast<double>(2 * lower + 1) / twoM;
        const double sc = JacobiScAtQuarterFraction(t, kc);
        poles[lower] = lowHz * sc;
        if (upper != lower)
            poles[upper] = highHz / sc;
    }
    return poles;
}

AllpassDesign MakeAllpassDesign(int sections, double lowHz, double highHz, double capacitanceNf)
{
    AllpassDesign design;
    design.lowHz = lowHz;
    design.highHz = highHz;
    design.capacitanceFarad = capacitanceNf * 1e-9;
    design.poleHz = AllpassPoleHz(sections, lowHz, highHz);
    // NaN poles from an unusable band carry through to NaN resistances, so both lists keep the
    // same length.
    for (double p : design.poleHz)
        design.resistanceOhm.push_back(1.0 /
                                       (2.0 * std::numbers::pi * p * design.capacitanceFarad));
    return design;
}

Design PoleSections(const AllpassDesign& design)
{
    return {design.lowHz, design.highHz, design.capacitanceFarad, design.poleHz,
            design.resistanceOhm};
}

} // namespace analysis
