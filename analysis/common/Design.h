// SPDX-License-Identifier: GPL-3.0-or-later
// A designed network in SI units, the common input of every analysis: the band,
// the common capacitor and, per section in the calculator's order (section 1 =
// lowest frequency, highest resistance), the exact frequency and resistance.
#pragma once

#include <vector>

namespace analysis {

struct Design
{
    double lowHz = 0.0;
    double highHz = 0.0;
    double capacitanceFarad = 0.0;
    std::vector<double> sectionHz;     // F_j, ascending
    std::vector<double> resistanceOhm; // R_j = 1 / (2 pi F_j C)
};

// Runs the calculator for N sections over [lowHz, highHz] with a capacitor of
// capacitanceNf nanofarads and returns its design in SI units. The values are
// the calculator's own (R converted from kOhm), so an analysis of the design
// starts from exactly the numbers the window shows.
Design MakeDesign(int sections, double lowHz, double highHz, double capacitanceNf);

} // namespace analysis
