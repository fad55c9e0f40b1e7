// SPDX-License-Identifier: GPL-3.0-or-later
// The response of any cascade, matched or not, by block elimination.
#pragma once

#include "Cascade.h"

#include <span>
#include <vector>

namespace analysis {

// SolveBlockTridiagonal: the output sequence components of a cascade with
// arbitrary parts at each angular frequency omega[i] (rad/s), written to
// out[i]; out must be at least as long as omega.
//
// Method. Nodal analysis of layers 1..N gives a complex symmetric
// block-tridiagonal system: layer j's diagonal block is diagonal (the
// admittances meeting at each node), and section j couples layer j-1 to
// layer j through A_j, whose row k holds g_jk in column k and j w C_jk in
// column k+1 (mod 4). The input nodes (tied in pairs, or one a source under
// the quadrature drive) and their source resistance are eliminated first (a
// symmetric update of layer 1 and its excitation; the quadrature drive carries
// two excitations, its desired and its image input, through the elimination).
// Then, from the input towards the load, each layer's 4x4 block S is
// factored S = L D L^T without pivoting, inverted to Z, and eliminated:
//     S_next = D_next - A Z A^T,  r_next = A Z r.
// Only the output layer is wanted, so nothing is stored per layer and there is
// no back substitution. Cost is linear in N; no dense 4N x 4N matrix exists.
// The real part of every block is positive definite (every node reaches a
// source through resistors), so no pivot vanishes and no pivoting is needed.
// The sequence components are formed from the four output voltages.
// Several frequencies are solved side by side in vector registers (2, 4 or 8
// by the instruction set found at run time); every width gives the same bits.
//
// Domain: omega >= 0, positive conductances, non-negative capacitances,
// Rs >= 0 and at least one section (an empty cascade yields NaN). No
// allocation.
// Accuracy: absolute, on the scale of the output: both components are found
// to within 37 eps of the desired one's magnitude (measured against the
// sequence solution of matched networks, N = 1..12), so the image's relative
// error grows with the rejection: about 1e-8 dB at 100 dB, 1e-4 dB at 180 dB.
void SolveBlockTridiagonal(const Cascade& cascade, std::span<const double> omega,
                           std::span<SequenceOutputs> out);

// The vector widths (frequencies per pass) this processor runs, narrowest
// first; SolveBlockTridiagonal uses the widest.
std::vector<int> BlockSolverWidths();

// SolveBlockTridiagonal at one of those widths; false, and nothing written,
// for a width the processor does not run.
bool SolveBlockTridiagonalWithWidth(int width, const Cascade& cascade,
                                    std::span<const double> omega, std::span<SequenceOutputs> out);

} // namespace analysis
