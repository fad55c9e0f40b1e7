// SPDX-License-Identifier: GPL-3.0-or-later
// The network in wiring order (input first) as the solvers read it, and the
// output quantities they return.
#pragma once

#include "Network.h"

#include <array>
#include <complex>
#include <cstddef>
#include <vector>

namespace analysis {

// Per section in wiring order: the four conductances (1/R, siemens) and the
// four capacitances (farad), indexed by phase. The load is folded into one
// conductance and one capacitance, zero when absent.
struct Cascade
{
    std::vector<PhaseValues> conductance;
    std::vector<PhaseValues> capacitance;
    Drive drive = Drive::PushPull;
    double sourceOhm = 0.0;
    double loadSiemens = 0.0;
    double loadFarad = 0.0;
};

// The output's sequence components c = 1/4 sum_k V_k lambda^-k, desired
// lambda = -j, image lambda = +j: for the push-pull and single-ended drives
// from the source EMF difference of 1 V, for the quadrature drive from its
// desired input. Every figure of the response follows from these two (the
// lambda = +-1 components cancel in both I = V0 - V2 and Q = V1 - V3).
// The rejection compares desired with rejectedImage: the image component
// itself, but for the quadrature drive the image component the image input
// makes (the image-reject receiver's figure).
struct SequenceOutputs
{
    std::complex<double> desired;
    std::complex<double> image;
    std::complex<double> rejectedImage;
};

// Index in Cascade of the section at design position designIndex.
std::size_t WiringPosition(std::size_t designIndex, std::size_t sectionCount, SectionOrder order);

// Fills cascade from network, reusing its storage.
void FillCascade(const BuiltNetwork& network, Cascade& cascade);

Cascade MakeCascade(const BuiltNetwork& network);

} // namespace analysis
