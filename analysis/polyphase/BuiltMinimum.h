// SPDX-License-Identifier: GPL-3.0-or-later
// The smallest rejection over a band of a built network whose parts may all
// differ, where the product formula of MatchedRejection.h does not hold: a
// grid placed by the network's own section frequencies, then a golden-section
// refinement around every grid point not above its neighbours.
#pragma once

#include "Cascade.h"
#include "MatchedRejection.h"
#include "Network.h"

#include <optional>
#include <span>
#include <vector>

namespace analysis {

// Grid points per ripple: between two neighbouring section frequencies in
// the band, and between a band edge and its nearest one.
inline constexpr int kBuiltGridPointsPerRipple = 16;

// The frequency of a section of any parts: 1 / (2 pi (R_0 C_0 ... R_3 C_3)^(1/4)),
// which for four equal resistors and capacitors is 1 / (2 pi R C).
double SectionHz(const BuiltSection& section);

// A search over many networks of one band keeps one of these: it reuses its
// storage, so that trying a network allocates nothing.
class BuiltMinimumSearch
{
public:
    BuiltMinimumSearch(double lowHz, double highHz);

    // The minimum of every ripple the grid brackets, ascending in frequency
    // (the network's minimum is the smallest); nullopt as soon as some
    // frequency is found whose rejection is floorDb or less. sectionHz: the
    // network's section frequencies, which place the grid.
    std::optional<std::vector<RejectionMinimum>>
    RippleMinimaAbove(const Cascade& cascade, std::span<const double> sectionHz, double floorDb);

    // The rejection at each frequency of hz (at most the grid's length) into db.
    void RejectionAt(const Cascade& cascade, std::span<const double> hz, std::span<double> db);

private:
    double m_lowHz;
    double m_highHz;
    std::vector<double> m_gridHz;
    std::vector<double> m_omega;
    std::vector<double> m_db;
    std::vector<SequenceOutputs> m_outputs;

    void PlaceGrid(std::span<const double> sectionHz);
    double RejectionAtOne(const Cascade& cascade, double hz);
};

// The network's minimum rejection over [lowHz, highHz] and where it falls;
// NaN for a band that is not 0 < lowHz <= highHz < inf or an empty network.
RejectionMinimum MinimumBuiltRejection(const BuiltNetwork& network, double lowHz, double highHz);

} // namespace analysis
