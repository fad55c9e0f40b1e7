// SPDX-License-Identifier: GPL-3.0-or-later
#include "RingComparison.h"

#include "Designators.h"
#include "DisplayNumbers.h"
#include "polyphase/Response.h"

#include <cmath>

namespace measuring {

namespace {

// Shared by the error and its uncertainty, so that both are shown to the same decimal place.
constexpr int kPercentDecimals = 1;

} // namespace

// Frequencies and figures are gathered in the order of outputs, so that one index reads the
// measured point, the design's rejection and the built network's side by side.
RingComparison CompareWithRing(const forms::RingNetworks& ring, const forms::DesignInput& design,
                               const std::vector<measure::OutputPair>& outputs)
{
    RingComparison comparison;
    std::vector<double> hz;
    for (const measure::OutputPair& pair : outputs) {
        hz.push_back(pair.hz);
        comparison.points.push_back(measure::FiguresOf(pair));
    }
    comparison.designDb = PushPullRejection(ring.designed, hz);
    comparison.builtDb = PushPullRejection(ring.built, hz);
    // The band is the design's, not the span measured, so points outside it do not count towards
    // the minimum.
    comparison.minRejectionDb =
        measure::MinRejectionDb(comparison.points, design.lowHz, design.highHz);
    return comparison;
}

std::vector<double> PushPullRejection(analysis::BuiltNetwork network, const std::vector<double>& hz)
{
    // The network is taken by value, so the drive is replaced in this copy only. The caller's ring
    // keeps the drive it was studied with, and the source and load stay as they were.
    network.termination.drive = analysis::Drive::PushPull;
    std::vector<double> db;
    for (const analysis::ResponsePoint& point : analysis::Response(network, hz))
        db.push_back(point.rejectionDb);
    return db;
}

SectionCheck SectionCheckOf(const measure::SectionError& error, std::string_view separator)
{
    const auto cut = [separator](double value) {
        return display::CutText(value, kPercentDecimals, display::Figure::Measure, separator);
    };
    // The sign goes into low and the size into errorPct: an error of -2.5 gives low = true and the
    // text of 2.5, while exactly zero counts as not low. Phases 0 and 3 are the ends of the
    // section's four.
    return {.section = std::to_string(error.section),
            .low = error.rcErrorPct < 0.0,
            .errorPct = cut(std::fabs(error.rcErrorPct)),
            .uncertaintyPct = cut(error.uncertaintyPct),
            .firstResistor = exports::ResistorDesignator(error.section, 0, 0, 1),
            .lastResistor = exports::ResistorDesignator(error.section, 3, 0, 1),
            .firstCapacitor = exports::CapacitorDesignator(error.section, 0),
            .lastCapacitor = exports::CapacitorDesignator(error.section, 3)};
}

} // namespace measuring
