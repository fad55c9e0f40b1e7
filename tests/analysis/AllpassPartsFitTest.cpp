// SPDX-License-Identifier: GPL-3.0-or-later
// The all-pass part fits: exact parts give back the design, `best` against
// every combination of neighbouring resistors rated by a brute-force scan
// written here, the local search of long chains, and the capacitor fit.
#include "AllpassPartsFit.h"

#include "AllpassNetwork.h"
#include "AllpassResponse.h"
#include "SectionCount.h"
#include "polyphase/Response.h"

#include "NumericCompare.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

namespace {

using analysis::AllpassPartsFit;
using analysis::ResistorFit;
using analysis::Series;
using testing_support::kEps;
using testing_support::RelativelyClose;

constexpr double kCapacitanceNf = 22.0;

AllpassPartsFit Fit(const analysis::AllpassDesign& design, std::optional<Series> resistors,
                    ResistorFit fit, std::optional<Series> capacitors = std::nullopt)
{
    analysis::PartsRequest request;
    request.resistors = resistors;
    request.fit = fit;
    request.capacitors = capacitors;
    return analysis::FitAllpassParts(design, request);
}

// The pair's smallest rejection over kScanPoints log-spaced frequencies of
// the band: never below the true minimum, and (measured on these builds)
// within 1e-5 dB above it.
constexpr int kScanPoints = 5000;
constexpr double kScanExcessDb = 0.001;

double ScannedMinimumDb(const std::vector<double>& ohm, const std::vector<double>& farad,
                        double low, double high)
{
    const analysis::AllpassNetwork pair = analysis::AllpassChains(ohm, farad, 10e3);
    double lowest = std::numeric_limits<double>::infinity();
    for (double hz : analysis::LogSweep(low, high, kScanPoints))
        lowest = std::min(lowest, analysis::AllpassRejectionDb(pair, hz));
    return lowest;
}

// Exact resistors on the design's capacitor rebuild the design: every pole
// in place (the outer ones outside the band), chains alternating, and the
// minimum the design's figure from the elliptic relation.
TEST(AllpassPartsFit, ExactPartsGiveBackTheDesign)
{
    const analysis::AllpassDesign design =
        analysis::MakeAllpassDesign(6, 300.0, 3000.0, kCapacitanceNf);
    const AllpassPartsFit fit = Fit(design, std::nullopt, ResistorFit::Best);
    ASSERT_EQ(fit.sections.size(), 6u);
    for (std::size_t j = 0; j < 6; ++j) {
        const analysis::AllpassFittedSection& s = fit.sections[j];
        EXPECT_EQ(static_cast<int>(j + 1), s.section);
        EXPECT_EQ(j % 2 == 0 ? analysis::Chain::A : analysis::Chain::B, s.chain);
        EXPECT_EQ(design.poleHz[j], s.exactHz);
        EXPECT_TRUE(RelativelyClose(design.poleHz[j], s.builtHz, 4 * kEps));
        EXPECT_EQ(design.capacitanceFarad, s.capacitorFarad);
    }
    EXPECT_LT(fit.sections.front().exactHz, 300.0);
    EXPECT_GT(fit.sections.back().exactHz, 3000.0);
    EXPECT_TRUE(testing_support::AbsolutelyClose(analysis::DesignRejectionDb(300.0, 3000.0, 6),
                                                 fit.minimum.db, 1e-9));
}

struct BestRow
{
    double low;
    double high;
    int sections;
    Series series;
};

const BestRow kBestRows[] = {
    {300.0, 3000.0, 4, Series::E12},
    {300.0, 3000.0, 5, Series::E24},
    {15.0, 15000.0, 6, Series::E12},
    {20.0, 20000.0, 7, Series::E6},
};

// `best` against every combination of the two neighbours of each exact
// resistance (found here by a scan of the series), each rated by the scan:
// best's exact minimum may fall short of the best scanned one only by what
// the scan overstates. It never does worse than `nearest`.
TEST(AllpassPartsFit, BestBeatsEveryCombinationOfNeighbours)
{
    for (const BestRow& row : kBestRows) {
        SCOPED_TRACE(testing::Message()
                     << row.low << " .. " << row.high << " Hz, M = " << row.sections << ", "
                     << analysis::SeriesName(row.series));
        const analysis::AllpassDesign design =
            analysis::MakeAllpassDesign(row.sections, row.low, row.high, kCapacitanceNf);
        const std::vector<double> values = analysis::SeriesValues(
            row.series, analysis::kResistorMinOhm, analysis::kResistorMaxOhm);
        std::vector<std::pair<double, double>> neighbours;
        for (double exact : design.resistanceOhm) {
            double below = values.front();
            double above = values.back();
            for (double v : values) {
                if (v <= exact)
                    below = v;
                if (v >= exact && v < above)
                    above = v;
            }
            neighbours.emplace_back(below, above);
        }
        const std::vector<double> farad(design.resistanceOhm.size(), design.capacitanceFarad);
        double bestScanned = -std::numeric_limits<double>::infinity();
        for (std::uint32_t mask = 0; mask < (1u << row.sections); ++mask) {
            std::vector<double> ohm;
            for (int j = 0; j < row.sections; ++j)
                ohm.push_back((mask >> j) & 1u ? neighbours[static_cast<std::size_t>(j)].second
                                               : neighbours[static_cast<std::size_t>(j)].first);
            bestScanned = std::max(bestScanned, ScannedMinimumDb(ohm, farad, row.low, row.high));
        }
        const AllpassPartsFit best = Fit(design, row.series, ResistorFit::Best);
        const AllpassPartsFit nearest = Fit(design, row.series, ResistorFit::Nearest);
        EXPECT_GE(best.minimum.db, bestScanned - kScanExcessDb);
        EXPECT_GE(best.minimum.db, nearest.minimum.db);
        for (std::size_t j = 0; j < best.sections.size(); ++j) {
            const double ohm = best.sections[j].resistor.ohm;
            EXPECT_TRUE(ohm == neighbours[j].first || ohm == neighbours[j].second)
                << "section " << j + 1 << ": " << ohm;
        }
    }
}

// Beyond kExhaustiveFitSections sections `best` searches locally from
// `nearest`: never worse, and its figure is the pair's true minimum (the
// scan's bound).
TEST(AllpassPartsFit, LongChainsSearchLocallyAndNeverLose)
{
    const analysis::AllpassDesign design =
        analysis::MakeAllpassDesign(analysis::kExhaustiveFitSections + 4, 10.0, 100000.0, 10.0);
    const AllpassPartsFit best = Fit(design, Series::E24, ResistorFit::Best);
    const AllpassPartsFit nearest = Fit(design, Series::E24, ResistorFit::Nearest);
    EXPECT_GE(best.minimum.db, nearest.minimum.db);
    std::vector<double> ohm;
    std::vector<double> farad;
    for (const auto& s : best.sections) {
        ohm.push_back(s.resistor.ohm);
        farad.push_back(s.capacitorFarad);
    }
    const double scanned = ScannedMinimumDb(ohm, farad, 10.0, 100000.0);
    EXPECT_LE(best.minimum.db, scanned + 1e-9);
    EXPECT_GE(best.minimum.db, scanned - kScanExcessDb);
}

// With a capacitor series each section takes its own capacitor, within a
// decade of the design's, and a resistor that puts its pole close: E24 pairs
// on E6 capacitors land within 0.5 % (E24 pairs reach about 0.1 %), and the
// figure is the pair's scanned minimum.
TEST(AllpassPartsFit, CapacitorSeriesGivesEachSectionItsOwnCapacitor)
{
    const analysis::AllpassDesign design =
        analysis::MakeAllpassDesign(8, 15.0, 15000.0, kCapacitanceNf);
    const AllpassPartsFit fit = Fit(design, Series::E24, ResistorFit::Pairs, Series::E6);
    const std::vector<double> e6 = analysis::SeriesValues(Series::E6, analysis::kCapacitorMinFarad,
                                                          analysis::kCapacitorMaxFarad);
    std::vector<double> ohm;
    std::vector<double> farad;
    for (const auto& s : fit.sections) {
        SCOPED_TRACE(testing::Message() << "section " << s.section);
        EXPECT_NE(std::find(e6.begin(), e6.end(), s.capacitorFarad), e6.end());
        EXPECT_LE(std::fabs(std::log10(s.capacitorFarad / design.capacitanceFarad)), 0.5);
        EXPECT_LT(std::fabs(s.errorPct), 0.5);
        EXPECT_TRUE(RelativelyClose(
            1.0, 2.0 * std::numbers::pi * s.builtHz * s.resistor.ohm * s.capacitorFarad, 4 * kEps));
        ohm.push_back(s.resistor.ohm);
        farad.push_back(s.capacitorFarad);
    }
    const double scanned = ScannedMinimumDb(ohm, farad, 15.0, 15000.0);
    EXPECT_LE(fit.minimum.db, scanned + 1e-9);
    EXPECT_GE(fit.minimum.db, scanned - kScanExcessDb);
}

TEST(AllpassPartsFit, BandOutsideTheDomainHasNoMinimum)
{
    analysis::AllpassDesign design = analysis::MakeAllpassDesign(4, 300.0, 3000.0, kCapacitanceNf);
    design.lowHz = 5000.0;
    const AllpassPartsFit fit = Fit(design, Series::E12, ResistorFit::Best);
    EXPECT_EQ(fit.sections.size(), 4u);
    EXPECT_TRUE(std::isnan(fit.minimum.db));
}

} // namespace
