// SPDX-License-Identifier: GPL-3.0-or-later
// One analysis of the digital all-pass pair: the design at a sample rate,
// the pair as computed (its coefficients rounded to fixed point when bits
// are given), the responses of both, the exact minimum, the fewest sections
// and bits for a target.
#pragma once

#include "DigitalDesign.h"
#include "DigitalResponse.h"

#include <optional>
#include <vector>

namespace analysis {

struct DigitalStudyRequest
{
    int sections = 0;
    double sampleHz = kDefaultSampleRateHz;
    double lowHz = 0.0;
    double highHz = 0.0;
    std::optional<int> bits; // fractional bits; none: double precision
    int responsePoints = kDefaultResponsePoints;
    std::optional<double> targetDb;
};

// The most sections the fewest-sections figure reports (the design's own
// limit).
inline constexpr int kMaxDigitalSections = 50;

struct DigitalStudy
{
    DigitalDesign design;
    DigitalPair ideal;            // the design's pair in double precision
    DigitalPair built;            // the pair as computed: rounded when bits are given
    std::vector<double> sectionA; // each section's first-order a in `built`
    double designDb = 0.0;        // the ideal design's minimum (the elliptic law)
    RejectionMinimum minimum;     // the built pair's exact minimum over the band
    std::vector<ResponsePoint> designResponse;
    std::vector<ResponsePoint> response;
    std::optional<int> minSections; // fewest sections for the target
    std::optional<int> fewestBits;  // fewest coefficient bits for the target
};

// NaN figures unless IsDigitalBand.
DigitalStudy RunDigitalStudy(const DigitalStudyRequest& request);

} // namespace analysis
