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

// A section count and its multiplies per sample.
struct SectionsCost
{
    int sections = 0;
    int multiplies = 0;
    bool operator==(const SectionsCost&) const = default;
};

struct DigitalStudy
{
    DigitalDesign design;
    DigitalPair ideal;                    // the design's pair in double precision
    DigitalPair built;                    // the pair as computed: rounded when bits are given
    std::vector<double> sectionQuantized; // SectionCoefficients of `built`
    double designDb = 0.0;                // the ideal design's minimum (the elliptic law)
    RejectionMinimum minimum;             // the built pair's exact minimum over the band
    std::vector<ResponsePoint> designResponse;
    std::vector<ResponsePoint> response;
    std::optional<int> minSections; // fewest sections for the target
    std::optional<int> fewestBits;  // fewest coefficient bits for the target
    int multiplies = 0;             // multiplies per sample of `built`
    std::vector<int> marginal;      // MarginalSections(built)
    // With a target: the section count that keeps it with the fewest
    // multiplies per sample (on a band symmetric about fs / 4 an odd count,
    // the half-band form, can cost half the fewest count's), and its cost.
    std::optional<SectionsCost> fewestCost;   // of minSections
    std::optional<SectionsCost> cheapestCost; // the cheapest count, fewest sections on a tie
};

// The cheapest count from `fewest` up to maxSections: every count above the
// fewest keeps the target too (the elliptic law rises with the count).
SectionsCost CheapestSections(int fewest, bool symmetric, int maxSections);

// NaN figures unless IsDigitalBand.
DigitalStudy RunDigitalStudy(const DigitalStudyRequest& request);

} // namespace analysis
