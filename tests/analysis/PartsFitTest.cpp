// SPDX-License-Identifier: GPL-3.0-or-later
// Part fits against searches written here: `best` against every combination of
// neighbours rated by the dense independent minimum (DenseRejection.h),
// `pairs` against every pair of a series, capacitor fits against every
// capacitor-resistor pair; `nearest` and the exact values against their
// definitions.
#include "PartsFit.h"

#include "DenseRejection.h"
#include "NumericCompare.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using analysis::Joined;
using analysis::ResistorFit;
using analysis::Series;
using testing_support::AbsolutelyClose;
using testing_support::BitEqual;
using testing_support::kEps;
using testing_support::RelativelyClose;

std::vector<double> Resistors(Series series)
{
    return analysis::SeriesValues(series, analysis::kResistorMinOhm, analysis::kResistorMaxOhm);
}

double Distance(double value, double exact)
{
    return std::fabs(std::log(value / exact));
}

// The largest listed value <= x and the smallest >= x, by a scan of the list
// (its first or last value outside it).
std::pair<double, double> ScanNeighbours(const std::vector<double>& list, double x)
{
    double below = list.front();
    double above = list.back();
    for (double v : list) {
        if (v <= x)
            below = v;
        if (v >= x && v < above)
            above = v;
    }
    if (x < list.front())
        above = list.front();
    if (x > list.back())
        below = list.back();
    return {below, above};
}

double ScanNearest(const std::vector<double>& list, double x)
{
    double best = list.front();
    for (double v : list) {
        if (Distance(v, x) < Distance(best, x))
            best = v;
    }
    return best;
}

std::vector<double> Built(const analysis::PartsFitResult& result)
{
    std::vector<double> built;
    for (const auto& s : result.sections)
        built.push_back(s.builtHz);
    return built;
}

analysis::PartsFitResult Fit(const analysis::Design& design, std::optional<Series> resistors,
                             ResistorFit fit, std::optional<Series> capacitors = std::nullopt)
{
    analysis::PartsRequest request;
    request.resistors = resistors;
    request.fit = fit;
    request.capacitors = capacitors;
    return analysis::FitParts(design, request);
}

struct DesignRow
{
    int n;
    double low;
    double high;
    double capacitanceNf;
    Series series;
};

// Small designs across narrow, audio and wide bands, each resistor inside the
// 1 Ohm .. 10 MOhm range.
const DesignRow kSmallDesigns[] = {
    {3, 300.0, 3000.0, 22.0, Series::E12}, {4, 300.0, 3000.0, 22.0, Series::E24},
    {5, 300.0, 3000.0, 10.0, Series::E96}, {6, 20.0, 20000.0, 10.0, Series::E24},
    {4, 1.0e6, 1.1e6, 0.1, Series::E24},   {5, 1.0, 1.0e4, 1000.0, Series::E12},
    {6, 100.0, 10000.0, 4.7, Series::E48},
};

std::string Describe(const DesignRow& row)
{
    return "N = " + std::to_string(row.n) + ", " + std::to_string(row.low) + " .. " +
           std::to_string(row.high) + " Hz, " + std::string(analysis::SeriesName(row.series));
}

// Brute force: every combination of the two neighbours of each exact resistor,
// rated by the dense grid minimum; `best` must reach the highest of them.
// Tolerance 1e-9 dB: the golden-section refinement settles to about 1e-13 dB.
TEST(PartsFit, BestMatchesEveryCombinationSearchedByBruteForce)
{
    for (const DesignRow& row : kSmallDesigns) {
        SCOPED_TRACE(Describe(row));
        const analysis::Design design =
            analysis::MakeDesign(row.n, row.low, row.high, row.capacitanceNf);
        const std::vector<double> list = Resistors(row.series);
        std::vector<std::pair<double, double>> neighbours;
        for (double r : design.resistanceOhm)
            neighbours.push_back(ScanNeighbours(list, r));

        double bruteDb = -std::numeric_limits<double>::infinity();
        const std::uint32_t combinations = std::uint32_t{1} << row.n;
        for (std::uint32_t mask = 0; mask < combinations; ++mask) {
            std::vector<double> built;
            for (std::size_t j = 0; j < neighbours.size(); ++j) {
                const double r = (mask >> j) & 1u ? neighbours[j].second : neighbours[j].first;
                built.push_back(1.0 / (2.0 * std::numbers::pi * r * design.capacitanceFarad));
            }
            bruteDb = std::max(
                bruteDb,
                testing_support::DenseMinimumDb(design.lowHz, design.highHz, built, 4001).db);
        }

        const analysis::PartsFitResult best = Fit(design, row.series, ResistorFit::Best);
        EXPECT_TRUE(AbsolutelyClose(bruteDb, best.minimum.db, 1e-9));
        for (std::size_t j = 0; j < best.sections.size(); ++j) {
            const double r = best.sections[j].resistor.ohm;
            EXPECT_TRUE(r == neighbours[j].first || r == neighbours[j].second)
                << "section " << j + 1 << ": " << r;
        }
    }
}

// `nearest` is the closest value on a log scale; `best`, exhaustive or local,
// never ends below it; `pairs` is never worse per section than one value.
TEST(PartsFit, NearestIsTheClosestValueAndTheOtherFitsNeverLoseToIt)
{
    const DesignRow rows[] = {
        {4, 300.0, 3000.0, 22.0, Series::E24},  {12, 300.0, 3000.0, 22.0, Series::E96},
        {13, 300.0, 3000.0, 22.0, Series::E24}, {16, 20.0, 20000.0, 10.0, Series::E12},
        {20, 1.0e6, 1.1e6, 0.1, Series::E96},   {24, 100.0, 10000.0, 4.7, Series::E6},
    };
    for (const DesignRow& row : rows) {
        SCOPED_TRACE(Describe(row));
        const analysis::Design design =
            analysis::MakeDesign(row.n, row.low, row.high, row.capacitanceNf);
        const std::vector<double> list = Resistors(row.series);
        const auto nearest = Fit(design, row.series, ResistorFit::Nearest);
        const auto best = Fit(design, row.series, ResistorFit::Best);
        const auto pairs = Fit(design, row.series, ResistorFit::Pairs);
        for (std::size_t j = 0; j < design.resistanceOhm.size(); ++j) {
            const double exact = design.resistanceOhm[j];
            EXPECT_TRUE(BitEqual(ScanNearest(list, exact), nearest.sections[j].resistor.ohm))
                << "section " << j + 1;
            EXPECT_LE(Distance(pairs.sections[j].resistor.ohm, exact),
                      Distance(nearest.sections[j].resistor.ohm, exact))
                << "section " << j + 1;
        }
        EXPECT_GE(best.minimum.db, nearest.minimum.db);
    }
}

struct PairRow
{
    Series series;
    double exactOhm;
    const char* note;
};

const PairRow kPairRows[] = {
    {Series::E12, 21775.0, "between E12 values"},
    {Series::E12, 4.7e3, "on a value: it stands alone"},
    {Series::E6, 1234.5, "coarse series"},
    {Series::E3, 777.0, "coarsest series"},
    {Series::E12, 0.3, "below the range: 1 || 1 = 0.5 is closest"},
    {Series::E12, 50.0e6, "above the range: 10 M + 10 M is closest"},
    {Series::E24, 15.9155e3, "the design resistor of 1 kHz at 10 nF"},
    {Series::E6, 6.0, "10 || 15 = 6 exactly"},
    {Series::E12, 1085.07, "3.9 k || 1.5 k: the parts 3.6 and 1.4 times the value"},
    {Series::E48, 1085.07, "10.5 k || 1.21 k: the parts 9.7 and 1.1 times the value"},
    {Series::E192, 1027.59, "1020 + 7.59 exactly: a part 135 times smaller"},
};

// Every pair of values of the list, in series and in parallel, and every value
// alone: the closest distance must be what ClosestPair reaches.
TEST(PartsFit, ClosestPairMatchesEveryPairSearchedByBruteForce)
{
    for (const PairRow& row : kPairRows) {
        SCOPED_TRACE(::testing::Message() << analysis::SeriesName(row.series) << " " << row.exactOhm
                                          << " Ohm: " << row.note);
        const std::vector<double> list = Resistors(row.series);
        double bestDistance = std::numeric_limits<double>::infinity();
        for (std::size_t i = 0; i < list.size(); ++i) {
            bestDistance = std::min(bestDistance, Distance(list[i], row.exactOhm));
            for (std::size_t k = i; k < list.size(); ++k) {
                const double a = list[i];
                const double b = list[k];
                bestDistance = std::min(bestDistance, Distance(a + b, row.exactOhm));
                bestDistance = std::min(bestDistance, Distance(a * b / (a + b), row.exactOhm));
            }
        }
        const analysis::ChosenResistor chosen = analysis::ClosestPair(list, row.exactOhm);
        EXPECT_TRUE(AbsolutelyClose(bestDistance, Distance(chosen.ohm, row.exactOhm), 4 * kEps));

        // The parts are values of the list and make the resistance reported.
        for (double part : chosen.partsOhm)
            EXPECT_NE(std::find(list.begin(), list.end(), part), list.end()) << part;
        switch (chosen.joined) {
        case Joined::Single:
            ASSERT_EQ(1u, chosen.partsOhm.size());
            EXPECT_EQ(chosen.partsOhm[0], chosen.ohm);
            break;
        case Joined::Series:
            ASSERT_EQ(2u, chosen.partsOhm.size());
            EXPECT_TRUE(RelativelyClose(chosen.partsOhm[0] + chosen.partsOhm[1], chosen.ohm, kEps));
            break;
        case Joined::Parallel:
            ASSERT_EQ(2u, chosen.partsOhm.size());
            EXPECT_TRUE(RelativelyClose(1.0 / (1.0 / chosen.partsOhm[0] + 1.0 / chosen.partsOhm[1]),
                                        chosen.ohm, 4 * kEps));
            break;
        }
    }
}

// Exact resistors on the design's capacitor build the design itself: the same
// values, each section on its frequency, and the design's rejection.
TEST(PartsFit, ExactResistorsWithTheDesignCapacitorGiveBackTheDesign)
{
    for (const DesignRow& row : kSmallDesigns) {
        SCOPED_TRACE(Describe(row));
        const analysis::Design design =
            analysis::MakeDesign(row.n, row.low, row.high, row.capacitanceNf);
        const auto result = Fit(design, std::nullopt, ResistorFit::Best);
        ASSERT_EQ(design.sectionHz.size(), result.sections.size());
        for (std::size_t j = 0; j < result.sections.size(); ++j) {
            const analysis::FittedSection& s = result.sections[j];
            EXPECT_EQ(static_cast<int>(j + 1), s.section);
            EXPECT_EQ(design.sectionHz[j], s.exactHz);
            EXPECT_EQ(design.resistanceOhm[j], s.exactOhm);
            EXPECT_EQ(design.resistanceOhm[j], s.resistor.ohm);
            EXPECT_EQ(Joined::Single, s.resistor.joined);
            EXPECT_EQ(design.capacitanceFarad, s.capacitorFarad);
            // R = 1 / (2 pi F C) is rounded a few times on the way to kOhm
            // and back: 8 epsilon.
            EXPECT_TRUE(RelativelyClose(design.sectionHz[j], s.builtHz, 8 * kEps));
            EXPECT_LE(std::fabs(s.errorPct), 8 * kEps * 100.0);
        }
        const double designMinimum =
            analysis::MinimumMatchedRejection(design.lowHz, design.highHz, design.sectionHz).db;
        EXPECT_TRUE(AbsolutelyClose(designMinimum, result.minimum.db, 1e-9));
    }
}

// Each section keeps the builder's capacitor; exact resistors then hit F_j
// (R = 1 / (2 pi F_j C_j) rounded a few times: 8 epsilon), and a series
// resistor is the series value nearest that R, found by a scan here. A list
// of the wrong length is refused.
TEST(PartsFit, ChosenCapacitorsStayAndTheResistorsFollowThem)
{
    const analysis::Design design = analysis::MakeDesign(3, 300.0, 3000.0, 10.0);
    const std::vector<double> chosen = {22e-9, 10e-9, 4.7e-9};
    for (const std::optional<Series> resistors :
         {std::optional<Series>{}, std::optional(Series::E24)}) {
        analysis::PartsRequest request;
        request.resistors = resistors;
        request.fit = ResistorFit::Nearest;
        request.capacitors = Series::E3;
        request.sectionCapacitorsFarad = chosen;
        const auto result = analysis::FitParts(design, request);
        ASSERT_EQ(chosen.size(), result.sections.size());
        for (std::size_t j = 0; j < chosen.size(); ++j) {
            const analysis::FittedSection& s = result.sections[j];
            EXPECT_EQ(chosen[j], s.capacitorFarad);
            const double exactOhm =
                1.0 / (2.0 * std::numbers::pi * design.sectionHz[j] * chosen[j]);
            EXPECT_TRUE(RelativelyClose(exactOhm, s.exactOhm, 4 * kEps));
            if (!resistors) {
                EXPECT_TRUE(RelativelyClose(design.sectionHz[j], s.builtHz, 8 * kEps));
                continue;
            }
            double nearest = 0.0;
            for (const double value : Resistors(*resistors))
                if (nearest == 0.0 ||
                    std::fabs(std::log(value / exactOhm)) < std::fabs(std::log(nearest / exactOhm)))
                    nearest = value;
            EXPECT_EQ(nearest, s.resistor.ohm);
        }
    }
    analysis::PartsRequest shortList;
    shortList.sectionCapacitorsFarad = {22e-9, 10e-9};
    EXPECT_THROW(analysis::FitParts(design, shortList), std::invalid_argument);
}

// The reported minimum is that of the built frequencies reported, as the dense
// independent search finds it.
TEST(PartsFit, ReportedMinimumIsThatOfTheBuiltValues)
{
    const analysis::Design design = analysis::MakeDesign(7, 300.0, 3000.0, 22.0);
    for (ResistorFit fit : {ResistorFit::Nearest, ResistorFit::Best, ResistorFit::Pairs}) {
        SCOPED_TRACE(std::string(analysis::FitName(fit)));
        const auto result = Fit(design, Series::E24, fit, Series::E6);
        const std::vector<double> built = Built(result);
        for (const auto& s : result.sections) {
            EXPECT_TRUE(
                RelativelyClose(1.0 / (2.0 * std::numbers::pi * s.resistor.ohm * s.capacitorFarad),
                                s.builtHz, 4 * kEps));
            EXPECT_TRUE(RelativelyClose((s.builtHz / s.exactHz - 1.0) * 100.0, s.errorPct, 1e-12));
        }
        const auto dense = testing_support::DenseMinimumDb(design.lowHz, design.highHz, built);
        EXPECT_TRUE(AbsolutelyClose(dense.db, result.minimum.db, 1e-9));
    }
}

// With a capacitor series every section's pair must be the closest of all
// pairs of a capacitor of the decade around the design's and a resistor of
// the series; the resistor of each capacitor found by a scan.
TEST(PartsFit, CapacitorSeriesPicksTheClosestPairOfTheDecade)
{
    const struct
    {
        DesignRow design;
        Series capacitors;
    } rows[] = {
        {{4, 300.0, 3000.0, 22.0, Series::E12}, Series::E6},
        {{6, 20.0, 20000.0, 10.0, Series::E24}, Series::E12},
        {{5, 1.0e6, 1.1e6, 0.1, Series::E96}, Series::E3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(Describe(row.design) + " with " +
                     std::string(analysis::SeriesName(row.capacitors)) + " capacitors");
        const analysis::Design design = analysis::MakeDesign(
            row.design.n, row.design.low, row.design.high, row.design.capacitanceNf);
        const std::vector<double> resistors = Resistors(row.design.series);
        const std::vector<double> capacitors = analysis::SeriesValues(
            row.capacitors, analysis::kCapacitorMinFarad, analysis::kCapacitorMaxFarad);
        const double c0 = design.capacitanceFarad;
        const auto result = Fit(design, row.design.series, ResistorFit::Nearest, row.capacitors);
        for (const auto& s : result.sections) {
            double bestDistance = std::numeric_limits<double>::infinity();
            for (double c : capacitors) {
                if (c < c0 / std::sqrt(10.0) || c > c0 * std::sqrt(10.0))
                    continue;
                const double exact = 1.0 / (2.0 * std::numbers::pi * s.exactHz * c);
                for (double r : resistors)
                    bestDistance = std::min(bestDistance, Distance(r, exact));
            }
            EXPECT_GE(s.capacitorFarad, c0 / std::sqrt(10.0));
            EXPECT_LE(s.capacitorFarad, c0 * std::sqrt(10.0));
            EXPECT_NE(std::find(capacitors.begin(), capacitors.end(), s.capacitorFarad),
                      capacitors.end());
            EXPECT_TRUE(AbsolutelyClose(bestDistance, Distance(s.builtHz, s.exactHz), 1e-14))
                << "section " << s.section;
        }
        // `best` only chooses among the neighbours of the same capacitors.
        const auto best = Fit(design, row.design.series, ResistorFit::Best, row.capacitors);
        EXPECT_GE(best.minimum.db, result.minimum.db);
    }
}

// Exact resistors hit every frequency on any capacitor: each section takes the
// series value closest to the design's capacitor and the resistance for it.
TEST(PartsFit, ExactResistorsWithACapacitorSeriesTakeTheClosestCapacitor)
{
    const analysis::Design design = analysis::MakeDesign(5, 300.0, 3000.0, 22.0);
    for (Series capacitors : {Series::E3, Series::E12, Series::E192}) {
        SCOPED_TRACE(std::string(analysis::SeriesName(capacitors)));
        const std::vector<double> list = analysis::SeriesValues(
            capacitors, analysis::kCapacitorMinFarad, analysis::kCapacitorMaxFarad);
        const auto result = Fit(design, std::nullopt, ResistorFit::Nearest, capacitors);
        for (const auto& s : result.sections) {
            EXPECT_TRUE(BitEqual(ScanNearest(list, design.capacitanceFarad), s.capacitorFarad));
            EXPECT_TRUE(RelativelyClose(s.exactHz, s.builtHz, 4 * kEps));
            EXPECT_TRUE(
                RelativelyClose(1.0 / (2.0 * std::numbers::pi * s.exactHz * s.capacitorFarad),
                                s.exactOhm, 4 * kEps));
        }
    }
}

// Values outside the buyable ranges end at the range's ends.
TEST(PartsFit, ValuesBeyondTheRangesTakeTheRangeEnds)
{
    analysis::Design design;
    design.lowHz = 0.5;
    design.highHz = 2.0;
    design.capacitanceFarad = 1.0; // far above 10 uF
    design.sectionHz = {1.0 / (2.0 * std::numbers::pi * 0.3),
                        1.0 / (2.0 * std::numbers::pi * 50e6)};
    design.resistanceOhm = {0.3, 50e6};
    const auto nearest = Fit(design, Series::E24, ResistorFit::Nearest, Series::E12);
    for (const auto& s : nearest.sections)
        EXPECT_EQ(analysis::kCapacitorMaxFarad, s.capacitorFarad);
    const auto exactC = Fit(design, Series::E24, ResistorFit::Nearest);
    EXPECT_EQ(analysis::kResistorMinOhm, exactC.sections[0].resistor.ohm);
    EXPECT_EQ(analysis::kResistorMaxOhm, exactC.sections[1].resistor.ohm);
}

TEST(PartsFit, FitNamesRoundTripAndRefuseOtherText)
{
    for (ResistorFit fit : {ResistorFit::Nearest, ResistorFit::Best, ResistorFit::Pairs})
        EXPECT_EQ(fit, analysis::FitFromName(analysis::FitName(fit)));
    EXPECT_EQ("nearest", analysis::FitName(ResistorFit::Nearest));
    EXPECT_EQ("best", analysis::FitName(ResistorFit::Best));
    EXPECT_EQ("pairs", analysis::FitName(ResistorFit::Pairs));
    for (const char* text : {"", "Best", "pair", "nearest "})
        EXPECT_FALSE(analysis::FitFromName(text).has_value()) << '"' << text << '"';
}

TEST(PartsFit, AnEmptyDesignOrAnInvertedBand)
{
    analysis::Design design;
    design.lowHz = 300.0;
    design.highHz = 3000.0;
    design.capacitanceFarad = 22e-9;
    const auto result = Fit(design, Series::E24, ResistorFit::Best, Series::E6);
    EXPECT_TRUE(result.sections.empty());
    EXPECT_EQ(0.0, result.minimum.db);

    // Twenty sections, so `best` takes its local search, on an inverted band.
    analysis::Design inverted = analysis::MakeDesign(20, 300.0, 3000.0, 22.0);
    std::swap(inverted.lowHz, inverted.highHz);
    const auto best = Fit(inverted, Series::E24, ResistorFit::Best);
    const auto nearest = Fit(inverted, Series::E24, ResistorFit::Nearest);
    EXPECT_TRUE(std::isnan(best.minimum.db));
    ASSERT_EQ(20u, best.sections.size());
    for (std::size_t j = 0; j < best.sections.size(); ++j)
        EXPECT_EQ(nearest.sections[j].resistor.ohm, best.sections[j].resistor.ohm);
}

} // namespace
