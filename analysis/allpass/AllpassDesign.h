// SPDX-License-Identifier: GPL-3.0-or-later
// The 90-degree network built as two chains of first-order op-amp all-pass
// sections instead of a passive polyphase ring: the same elliptic rule places
// one pole per section, odd sections in chain A, even ones in chain B, and the
// pair keeps B about 90 degrees ahead of A over the band.
//
// Section n of M (n = 1..M), with k = lowHz / highHz, K' = K(k') the quarter
// period of the complementary modulus k' = sqrt(1 - k^2) and
// u_n = (2n - 1) K' / (2M) (the grid of the polyphase design), has the pole
//     p_n = lowHz sc(u_n, k') = lowHz sn(u_n, k') / cn(u_n, k'),
// the time constant tau_n = 1 / (2 pi p_n) and, for a capacitor C, the
// resistor R_n = tau_n / C. The poles ascend with n, lie partly outside the
// band, and pair off as p_n p_(M+1-n) = lowHz highHz.
#pragma once

#include "Design.h"

#include <vector>

namespace analysis {

enum class Chain { A, B };

// Odd sections go to chain A, even ones to chain B (section 1 = lowest pole).
Chain ChainOfSection(int section);

// "A" or "B".
char ChainLetter(Chain chain);

struct AllpassDesign
{
    double lowHz = 0.0;
    double highHz = 0.0;
    double capacitanceFarad = 0.0;
    std::vector<double> poleHz;        // p_n at [n - 1], ascending
    std::vector<double> resistanceOhm; // R_n = 1 / (2 pi p_n C)
};

// The poles p_1..p_M in hertz, ascending. Each p_n with n <= (M + 1) / 2 is
// lowHz sc(u_n, k'); the upper half comes from its partner as
// p_(M+1-n) = highHz / sc(u_n, k'), so the pairs multiply to lowHz highHz to
// rounding. Empty for sections < 1; NaN poles unless
// 0 < lowHz <= highHz < inf. lowHz = highHz gives lowHz tan((2n - 1) pi / (4M)).
// Accuracy: against Boost.Math at 50 digits (M up to 100), relative errors of
// 2.5 epsilon at 1.1:1, 5 to 6 from 10:1 to 1000:1, 8.5 at 10^6:1 and 26 at
// 10^8:1: sc's own error plus its sensitivity to the rounding of u_n (up to
// K(k') roundings).
std::vector<double> AllpassPoleHz(int sections, double lowHz, double highHz);

// The design for a capacitor of capacitanceNf nanofarads, in SI units.
AllpassDesign MakeAllpassDesign(int sections, double lowHz, double highHz, double capacitanceNf);

// The design seen as a list of sections for the part fits (PartsFit.h): each
// section's frequency is its pole, its resistance R_n, on the common
// capacitor.
Design PoleSections(const AllpassDesign& design);

} // namespace analysis
