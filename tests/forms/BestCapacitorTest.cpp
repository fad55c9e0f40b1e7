// SPDX-License-Identifier: GPL-3.0-or-later
// The best common capacitor for a source and a load against a brute-force
// scan written here: for every value of the series within a decade of the
// design's capacitor, the ring of exact parts with that source and load, its
// gain over a dense sweep of the band from the public response (the one
// ngspice checks); the value with the highest lowest gain. And when the
// choices ask for none.
#include "BestCapacitor.h"
#include "Design.h"
#include "NumericCompare.h"
#include "Registry.h"
#include "StandardSeries.h"
#include "Sweep.h"
#include "polyphase/Network.h"
#include "polyphase/Response.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <vector>

namespace {

constexpr forms::DesignInput kDesign{6, 300.0, 3000.0, 22.0};
// The scan's points: the gain ripples at most once a section over the band,
// so between two of 20,001 log-spaced points it moves from its extreme by
// far less than kScanSlackDb; the program refines the extreme exactly, so
// its lowest gain lies at or just below the scan's.
constexpr int kScanPoints = 20'001;
constexpr double kScanSlackDb = 1e-4;

struct Scanned
{
    double capacitanceNf;
    double gainMinDb;
};

Scanned Scan(analysis::Series series, double sourceOhm, std::optional<double> loadOhm)
{
    const std::vector<double> hz = analysis::LogSweep(kDesign.lowHz, kDesign.highHz, kScanPoints);
    Scanned best{0.0, -INFINITY};
    const double farad = kDesign.capacitanceNf * 1e-9;
    for (const double value : analysis::SeriesValues(series, farad / 10.0, farad * 10.0)) {
        analysis::Termination termination;
        termination.sourceOhm = sourceOhm;
        termination.loadOhm = loadOhm;
        const analysis::BuiltNetwork network = analysis::DesignNetwork(
            analysis::MakeDesign(kDesign.sections, kDesign.lowHz, kDesign.highHz, value * 1e9),
            analysis::SectionOrder::Ascending, termination);
        double lowest = INFINITY;
        for (const analysis::ResponsePoint& point : analysis::Response(network, hz))
            lowest = std::min(lowest, point.gainDb);
        if (lowest > best.gainMinDb)
            best = {value * 1e9, lowest};
    }
    return best;
}

struct Case
{
    const char* what;
    std::optional<analysis::Series> capacitors; // nullopt: the design's, E6 tried
    double sourceOhm;
    std::optional<double> loadOhm;
};

const Case kCases[] = {
    {"1 kOhm into 100 kOhm, E6", std::nullopt, 1e3, 1e5},
    {"600 Ohm into 10 kOhm, E12", analysis::Series::E12, 600.0, 1e4},
    {"a source alone, E3", analysis::Series::E3, 2.2e3, std::nullopt},
};

TEST(BestCapacitor, IsTheScansBestValueOfTheSeries)
{
    const forms::NetworkForm& form = *forms::FindForm("polyphase");
    for (const Case& row : kCases) {
        SCOPED_TRACE(row.what);
        forms::Choices choices;
        choices.parts.resistors.reset(); // exact resistors: the scan's network
        choices.parts.capacitors = row.capacitors;
        forms::SetValue(choices, "source-ohm", row.sourceOhm);
        if (row.loadOhm)
            forms::SetValue(choices, "load-ohm", *row.loadOhm);
        const std::optional<forms::BestCapacitor> best =
            forms::FindBestCapacitor(form, kDesign, choices);
        ASSERT_TRUE(best);
        const analysis::Series series = row.capacitors.value_or(analysis::Series::E6);
        EXPECT_EQ(series, best->series);
        const Scanned scanned = Scan(series, row.sourceOhm, row.loadOhm);
        EXPECT_EQ(scanned.capacitanceNf, best->capacitanceNf)
            << std::setprecision(17) << "scan's gain " << scanned.gainMinDb << " dB, program's "
            << best->gainMinDb << " dB";
        EXPECT_LE(best->gainMinDb, scanned.gainMinDb + 1e-9)
            << std::setprecision(17) << scanned.gainMinDb << " " << best->gainMinDb;
        EXPECT_GE(best->gainMinDb, scanned.gainMinDb - kScanSlackDb)
            << std::setprecision(17) << scanned.gainMinDb << " " << best->gainMinDb;
        // The noise figure is that of the network built with it.
        forms::DesignInput at = kDesign;
        at.capacitanceNf = best->capacitanceNf;
        const double noise = form.Run(at, choices)->Shown().noiseFigureMaxDb;
        EXPECT_TRUE(testing_support::AbsolutelyClose(noise, best->noiseFigureMaxDb, 1e-9));
    }
}

// Nothing to choose: no source and no load; the sections' capacitors differ
// (the taper, the builder's own) or come from a stock; a form without a
// source and a load.
TEST(BestCapacitor, NoneWhereTheChoicesAskForNone)
{
    forms::Choices terminated;
    forms::SetValue(terminated, "source-ohm", 1e3);
    forms::SetValue(terminated, "load-ohm", 1e5);
    forms::Choices open;
    forms::Choices tapered = terminated;
    forms::SetValue(tapered, "taper", forms::ChoiceIndex{1}); // optimal
    forms::Choices own = terminated;
    own.parts.sectionCapacitorsFarad.assign(6, 22e-9);
    const forms::NetworkForm& ring = *forms::FindForm("polyphase");
    EXPECT_TRUE(forms::WantsBestCapacitor(ring, terminated));
    EXPECT_FALSE(forms::WantsBestCapacitor(ring, open));
    EXPECT_FALSE(forms::WantsBestCapacitor(ring, tapered));
    EXPECT_FALSE(forms::WantsBestCapacitor(ring, own));
    EXPECT_FALSE(forms::FindBestCapacitor(ring, kDesign, open));
    for (const char* pair : {"allpass", "digital"}) {
        forms::Choices choices = terminated;
        choices.form = pair;
        EXPECT_FALSE(forms::WantsBestCapacitor(*forms::FindForm(pair), choices)) << pair;
    }
}

} // namespace
