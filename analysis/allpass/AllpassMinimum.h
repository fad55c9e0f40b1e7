// SPDX-License-Identifier: GPL-3.0-or-later
// The smallest rejection of a built all-pass pair over a band. An ideal pair
// of the elliptic design has the polyphase design's rejection, whose minimum
// DesignRejectionDb gives exactly (SectionCount.h); a built pair has no such
// closed form, so its minimum is searched for.
#pragma once

#include "AllpassNetwork.h"
#include "MatchedRejection.h"
#include "RippleGrid.h"

#include <span>
#include <vector>

namespace analysis {

// The minimum of AllpassRejectionDb over [lowHz, highHz] and where it falls,
// on the RippleGrid of the band for the network's section count.
RejectionMinimum MinimumAllpassRejection(const AllpassNetwork& network, double lowHz,
                                         double highHz);

// The same on a grid of one's own (ascending, its ends the band's edges), for
// a search that tries many networks over one band.
RejectionMinimum MinimumAllpassRejectionOnGrid(const AllpassNetwork& network,
                                               std::span<const double> gridHz);

// The minimum of every ripple the grid brackets, ascending in frequency; the
// network's minimum is the smallest. A search over many networks keeps them
// as probes: a rival whose rejection at one of them is no higher cannot beat
// the network.
std::vector<RejectionMinimum> AllpassRippleMinimaOnGrid(const AllpassNetwork& network,
                                                        std::span<const double> gridHz);

} // namespace analysis
