// SPDX-License-Identifier: GPL-3.0-or-later
// The loss of a network as a figure: the lowest and highest gain over the
// band, against a brute-force scan of the same response written here.
#include "AllpassResponse.h"
#include "AllpassStudy.h"
#include "polyphase/Study.h"

#include "NumericCompare.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using testing_support::Digits17;

// A scan of 100,001 log-spaced points: between two of them the gain, which
// ripples once a section at most, moves by far less than 1e-5 dB from its
// extreme (its slope there is zero), so the refined extremes must lie within
// 1e-5 dB of the scan's, and never inside it.
constexpr int kScanPoints = 100'001;
constexpr double kScanSlackDb = 1e-5;

struct Scan
{
    double minDb;
    double maxDb;
};

template <typename GainAt> Scan ScanGain(double lowHz, double highHz, GainAt&& gainAt)
{
    Scan scan{INFINITY, -INFINITY};
    const std::vector<double> hz = analysis::LogSweep(lowHz, highHz, kScanPoints);
    for (const double gain : gainAt(hz)) {
        scan.minDb = std::min(scan.minDb, gain);
        scan.maxDb = std::max(scan.maxDb, gain);
    }
    return scan;
}

void ExpectExtremes(const Scan& scan, const analysis::BandExtremes& found)
{
    EXPECT_LE(found.minValue, scan.minDb + 1e-12)
        << "scan " << Digits17(scan.minDb) << ", found " << Digits17(found.minValue);
    EXPECT_GE(found.minValue, scan.minDb - kScanSlackDb)
        << "scan " << Digits17(scan.minDb) << ", found " << Digits17(found.minValue);
    EXPECT_GE(found.maxValue, scan.maxDb - 1e-12)
        << "scan " << Digits17(scan.maxDb) << ", found " << Digits17(found.maxValue);
    EXPECT_LE(found.maxValue, scan.maxDb + kScanSlackDb)
        << "scan " << Digits17(scan.maxDb) << ", found " << Digits17(found.maxValue);
}

// Terminations and orders that spread the loss over several decibels: each
// row's extremes against the scan of its own response.
TEST(LossFigure, PolyphaseGainExtremesMatchADenseScan)
{
    struct Row
    {
        int sections;
        double capacitanceNf;
        analysis::SectionOrder order;
        double sourceOhm;
        std::optional<double> loadOhm;
    };
    const Row rows[] = {
        {6, 22.0, analysis::SectionOrder::Ascending, 1000.0, 100e3},
        {6, 4.7, analysis::SectionOrder::Descending, 1000.0, 100e3},
        {3, 10.0, analysis::SectionOrder::Ascending, 0.0, std::nullopt},
        {9, 1.0, analysis::SectionOrder::Descending, 50.0, 10e3},
    };
    for (const Row& row : rows) {
        analysis::StudyRequest request;
        request.design = analysis::MakeDesign(row.sections, 300.0, 3000.0, row.capacitanceNf);
        request.order = row.order;
        request.termination.sourceOhm = row.sourceOhm;
        request.termination.loadOhm = row.loadOhm;
        const analysis::Study study = analysis::RunStudy(request);
        const Scan scan = ScanGain(300.0, 3000.0, [&](const std::vector<double>& hz) {
            std::vector<double> gain;
            for (const analysis::ResponsePoint& p : analysis::Response(study.built, hz))
                gain.push_back(p.gainDb);
            return gain;
        });
        SCOPED_TRACE(row.sections);
        ExpectExtremes(scan, study.gainDb);
        EXPECT_LT(study.gainDb.minValue, study.gainDb.maxValue);
    }
}

// Ideal op-amps and equal gain resistors pass every frequency at 0 dB; unequal
// ones tilt chain A's gain, and the extremes follow the scan.
TEST(LossFigure, AllpassGainExtremesMatchADenseScan)
{
    analysis::AllpassStudyRequest request;
    request.design = analysis::MakeAllpassDesign(5, 200.0, 4000.0, 22.0);
    const analysis::AllpassStudy ideal = analysis::RunAllpassStudy(request);
    EXPECT_EQ(0.0, ideal.gainDb.minValue);
    EXPECT_EQ(0.0, ideal.gainDb.maxValue);

    analysis::AllpassNetwork tilted = ideal.built;
    for (analysis::AllpassSection& section : tilted.sections)
        section.feedbackGainOhm *= 1.1;
    const analysis::BandExtremes found =
        analysis::FigureExtremes(200.0, 4000.0, 5, [&](std::span<const double> hz) {
            std::vector<double> gain;
            for (const analysis::ResponsePoint& p : analysis::AllpassResponse(tilted, hz))
                gain.push_back(p.gainDb);
            return gain;
        });
    const Scan scan = ScanGain(200.0, 4000.0, [&](const std::vector<double>& hz) {
        std::vector<double> gain;
        for (const analysis::ResponsePoint& p : analysis::AllpassResponse(tilted, hz))
            gain.push_back(p.gainDb);
        return gain;
    });
    ExpectExtremes(scan, found);
}

} // namespace
