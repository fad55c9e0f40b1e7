// SPDX-License-Identifier: GPL-3.0-or-later
// The measured ring against the one the polyphase form built: the figures at
// each point beside the design's and the built network's predicted
// rejection, driven push-pull as a sound card or a balun drives it, and the
// figures of a section the fit names. Standard C++ only.
#pragma once

#include "DesignInput.h"
#include "MeasuredPoints.h"
#include "PolyphaseForm.h"
#include "RingFit.h"

#include <string>
#include <string_view>
#include <vector>

namespace measuring {

struct RingComparison
{
    std::vector<measure::MeasuredPoint> points;
    std::vector<double> designDb; // the design's rejection at each point
    std::vector<double> builtDb;  // the built network's
    double minRejectionDb = 0.0;  // measured, over the band; NaN when no point lies in it
};

RingComparison CompareWithRing(const forms::RingNetworks& ring, const forms::DesignInput& design,
                               const std::vector<measure::OutputPair>& outputs);

// The rejection at each of hz with the ring driven push-pull.
std::vector<double> PushPullRejection(analysis::BuiltNetwork network,
                                      const std::vector<double>& hz);

// What the sentence naming a section that is off says ("section 3: RC 2.9 %
// low, ±0.3 %: check R3_0…R3_3 and C3_0…C3_3"), the figures cut with
// separator as the decimal point; each front end words it.
struct SectionCheck
{
    std::string section;
    bool low = false;
    std::string errorPct; // the size of the RC's error
    std::string uncertaintyPct;
    std::string firstResistor, lastResistor; // of the section's four phases
    std::string firstCapacitor, lastCapacitor;
};
SectionCheck SectionCheckOf(const measure::SectionError& error, std::string_view separator);

} // namespace measuring
