// SPDX-License-Identifier: GPL-3.0-or-later
// Parts for the all-pass pair: each section's pole resistor (and capacitor,
// when a capacitor series is asked for) from the fits of PartsFit.h, applied
// to the poles p_n and resistances R_n in place of the polyphase section
// frequencies. The gain resistors are the builder's choice (one value for
// all) and not fitted.
#pragma once

#include "AllpassDesign.h"
#include "PartsFit.h"

#include <vector>

namespace analysis {

// A fitted section as PartsFit.h describes it, with exactHz the design's pole
// p_n and builtHz the pole 1 / (2 pi R C) of the chosen parts, and the chain
// it belongs to.
struct AllpassFittedSection : FittedSection
{
    Chain chain = Chain::A;
};

struct AllpassPartsFit
{
    std::vector<AllpassFittedSection> sections;
    RejectionMinimum minimum; // of the built pair over the band (AllpassMinimum.h)
};

// The fits of FitParts on the poles: nearest and pairs section by section,
// with the same capacitor choice. `best` chooses, per section, the resistor
// below or above the exact value (the same two as FitParts) so that the pair's
// minimum rejection over the band is highest, by the same search as FitParts
// (every combination up to kExhaustiveFitSections sections with two choices,
// else windows of kLocalSearchWindow) with the pair's own rejection in place
// of the product formula. The rejection of the built pair is taken with equal
// gain resistors, on which it does not depend. Exact resistors with the
// design's capacitor give back the design. A band outside the domain gives a
// NaN minimum, and `best` as `nearest`. With opAmpGbwHz the pairs are judged
// with op-amps of that gain-bandwidth (AllpassNetwork.h), else ideal ones.
AllpassPartsFit FitAllpassParts(const AllpassDesign& design, const PartsRequest& request,
                                std::optional<double> opAmpGbwHz = std::nullopt);

} // namespace analysis
