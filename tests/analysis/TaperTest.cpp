// SPDX-License-Identifier: GPL-3.0-or-later
// The impedance taper: the optimiser against a brute-force grid search on
// small rings, its bounds, and the matched rejection it leaves untouched.
#include "polyphase/Taper.h"
#include "polyphase/Study.h"

#include "NumericCompare.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

using testing_support::Digits17;

// The optimiser must come within this of the true optimum; the brute-force
// search below is a lower bound of the true optimum.
constexpr double kOptimumSlackDb = 0.05;

// A grid of `points` values of ln C_j per axis over the allowed span, then
// zoomed `zooms` times around its best point to a quarter of the step: a
// brute-force lower bound of the best minimum gain.
double GridSearchDb(const analysis::Design& design, analysis::SectionOrder order,
                    const analysis::Termination& termination, int points, int zooms)
{
    const std::size_t n = design.sectionHz.size();
    std::vector<double> low(n);
    std::vector<double> high(n);
    for (std::size_t j = 0; j < n; ++j) {
        const double c = design.capacitanceFarad;
        const double hzToFarad = 2.0 * std::numbers::pi * design.sectionHz[j];
        low[j] = std::log(std::max(c / 10.0, 1.0 / (hzToFarad * 10e6)));
        high[j] = std::log(std::min(c * 10.0, 1.0 / (hzToFarad * 10.0)));
    }
    std::vector<double> centre(n);
    std::vector<double> half(n);
    for (std::size_t j = 0; j < n; ++j) {
        centre[j] = 0.5 * (low[j] + high[j]);
        half[j] = 0.5 * (high[j] - low[j]);
    }
    double bestDb = -INFINITY;
    for (int zoom = 0; zoom <= zooms; ++zoom) {
        std::vector<int> index(n, 0);
        std::vector<double> bestAt = centre;
        while (true) {
            std::vector<double> farad(n);
            for (std::size_t j = 0; j < n; ++j) {
                const double x = centre[j] - half[j] + 2.0 * half[j] * index[j] / (points - 1);
                farad[j] = std::exp(std::clamp(x, low[j], high[j]));
            }
            const double db = analysis::TaperedMinGainDb(design, farad, order, termination);
            if (db > bestDb) {
                bestDb = db;
                for (std::size_t j = 0; j < n; ++j)
                    bestAt[j] = std::log(farad[j]);
            }
            std::size_t j = 0;
            while (j < n && ++index[j] == points)
                index[j++] = 0;
            if (j == n)
                break;
        }
        centre = bestAt;
        for (double& h : half)
            h *= 2.0 / (points - 1) * 2.0;
    }
    return bestDb;
}

struct Case
{
    int sections;
    double capacitanceNf;
    analysis::SectionOrder order;
    analysis::Drive drive;
    double sourceOhm;
    std::optional<double> loadOhm;
    int gridPoints;
    int zooms;
};

// Terminations where the impedance level matters (a source, a load, or both).
// Each row's reference is the grid search above.
const Case kCases[] = {
    {1, 22.0, analysis::SectionOrder::Ascending, analysis::Drive::PushPull, 1000.0, 100e3, 201, 2},
    {2, 22.0, analysis::SectionOrder::Ascending, analysis::Drive::PushPull, 1000.0, 100e3, 31, 3},
    {2, 4.7, analysis::SectionOrder::Descending, analysis::Drive::SingleEnded, 600.0, 47e3, 31, 3},
    {3, 10.0, analysis::SectionOrder::Ascending, analysis::Drive::PushPull, 1000.0, 100e3, 11, 3},
    {3, 1.0, analysis::SectionOrder::Descending, analysis::Drive::PushPull, 50.0, 10e3, 11, 3},
};

TEST(Taper, OptimumIsWithinTheSlackOfABruteForceGridSearch)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.sections);
        const analysis::Design design =
            analysis::MakeDesign(c.sections, 300.0, 3000.0, c.capacitanceNf);
        analysis::Termination termination;
        termination.drive = c.drive;
        termination.sourceOhm = c.sourceOhm;
        termination.loadOhm = c.loadOhm;
        const std::vector<double> farad = analysis::OptimalTaper(design, c.order, termination);
        const double found = analysis::TaperedMinGainDb(design, farad, c.order, termination);
        const double grid = GridSearchDb(design, c.order, termination, c.gridPoints, c.zooms);
        EXPECT_GE(found, grid - kOptimumSlackDb)
            << "grid " << Digits17(grid) << ", optimiser " << Digits17(found);
        const std::vector<double> typed(design.sectionHz.size(), design.capacitanceFarad);
        EXPECT_GE(found, analysis::TaperedMinGainDb(design, typed, c.order, termination));
    }
}

TEST(Taper, CapacitorsAndResistorsStayWithinTheirBounds)
{
    // 100 nF at up to 3 kHz puts R near 530 Ohm, so the 10 Ohm floor and
    // C * 10 both bind somewhere for a hard load.
    const analysis::Design design = analysis::MakeDesign(5, 300.0, 3000.0, 100.0);
    analysis::Termination termination;
    termination.sourceOhm = 10e3;
    termination.loadOhm = 100.0;
    const std::vector<double> farad =
        analysis::OptimalTaper(design, analysis::SectionOrder::Descending, termination);
    const double c = design.capacitanceFarad;
    for (std::size_t j = 0; j < farad.size(); ++j) {
        const double ohm = 1.0 / (2.0 * std::numbers::pi * design.sectionHz[j] * farad[j]);
        EXPECT_GE(farad[j], c / 10.0 * (1.0 - 1e-12)) << Digits17(farad[j]);
        EXPECT_LE(farad[j], c * 10.0 * (1.0 + 1e-12)) << Digits17(farad[j]);
        EXPECT_GE(ohm, 10.0 * (1.0 - 1e-12)) << Digits17(ohm);
        EXPECT_LE(ohm, 10e6 * (1.0 + 1e-12)) << Digits17(ohm);
    }
}

// A matched ring's rejection depends only on its section frequencies: with
// exact parts the taper changes the gain but not the rejection at any point.
TEST(Taper, MatchedRejectionIsTheSameWithAndWithoutTheTaper)
{
    analysis::StudyRequest request;
    request.design = analysis::MakeDesign(6, 300.0, 3000.0, 22.0);
    request.termination.sourceOhm = 1000.0;
    request.termination.loadOhm = 100e3;
    const analysis::Study plain = analysis::RunStudy(request);
    request.taper = analysis::Taper::Optimal;
    const analysis::Study tapered = analysis::RunStudy(request);
    ASSERT_EQ(plain.response.size(), tapered.response.size());
    EXPECT_GT(tapered.gainDb.minValue, plain.gainDb.minValue);
    for (std::size_t i = 0; i < plain.response.size(); ++i) {
        const double a = plain.response[i].rejectionDb;
        const double b = tapered.response[i].rejectionDb;
        // Solver rounding of ~1e-13 relative on the image sequence, which is
        // the rejection's denominator, moves it by well under 1e-6 dB up to
        // 120 dB; deeper notches are rounding-limited in both.
        if (a < 120.0) {
            EXPECT_NEAR(a, b, 1e-6) << Digits17(a) << " vs " << Digits17(b);
        }
    }
    // The tapered section frequencies come back from R_j C_j rounded to a few
    // ulp; near 64 dB that moves the exact minimum by far under 1e-9 dB.
    EXPECT_NEAR(plain.fit.minimum.db, tapered.fit.minimum.db, 1e-9)
        << Digits17(plain.fit.minimum.db) << " vs " << Digits17(tapered.fit.minimum.db);
}

// Nearest in log: 2.05 nF lies above the geometric mean of 1.5 and 2.2 nF
// (1.8166 nF), so E6 takes it to 2.2 nF; 1.8 nF lies below it, so 1.5 nF.
TEST(Taper, SeriesCapacitorsAreTheNearestInLog)
{
    const std::vector<double> farad = {2.05e-9, 1.8e-9, 33e-9};
    const std::vector<double> chosen =
        analysis::NearestSeriesCapacitors(farad, analysis::Series::E6);
    const std::vector<double> expected = {2.2e-9, 1.5e-9, 33e-9};
    ASSERT_EQ(expected.size(), chosen.size());
    for (std::size_t j = 0; j < chosen.size(); ++j)
        EXPECT_NEAR(expected[j], chosen[j], expected[j] * 1e-12)
            << Digits17(expected[j]) << " vs " << Digits17(chosen[j]);
}

// At the geometric mean of two neighbours the taper rounds as every other part
// fit does (NearestOnLogScale: a tie to the lower value), also one ulp either
// side, where the two rules once parted (2.2 and 3.3 nF: the taper took 3.3).
TEST(Taper, SeriesCapacitorsTieAsEveryPartFit)
{
    const std::vector<double> values = analysis::SeriesValues(
        analysis::Series::E6, analysis::kCapacitorMinFarad, analysis::kCapacitorMaxFarad);
    for (std::size_t i = 0; i + 1 < values.size(); ++i) {
        const double mean = std::sqrt(values[i] * values[i + 1]);
        for (const double farad : {std::nextafter(mean, 0.0), mean, std::nextafter(mean, 1.0)}) {
            const std::vector<double> chosen =
                analysis::NearestSeriesCapacitors(std::vector<double>{farad}, analysis::Series::E6);
            const double expected = analysis::NearestOnLogScale(values, farad);
            EXPECT_EQ(expected, chosen.front()) << Digits17(farad) << ": " << Digits17(expected)
                                                << " vs " << Digits17(chosen.front());
        }
    }
}

} // namespace
