// SPDX-License-Identifier: GPL-3.0-or-later
// Bands wider than CQuadratureNetwork::kWideBandRatio, up to the largest ratio
// a double holds: section frequencies and resistances against Boost.Math in
// multiprecision, and the placement's properties over a dense grid of ratios.
#include "HighPrecisionReference.h"
#include "NumericCompare.h"
#include "QuadratureNetwork.h"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

using testing_support::RelativelyClose;

constexpr int kMaxSections = 50;
constexpr double kCapacitanceNf = 22.0;

// The accuracy promised for wide bands. The rounding of y_j, up to 355, carried
// into cosh y_j leaves about 4e-14; a dropped series term (the k^2 / 2 of the
// nome or the 2q of theta3(0)) costs 1e-11 at the ratio 1e5 and fails it.
constexpr double kWideBandTolerance = 1e-12;

struct Design
{
    std::vector<double> freqs;
    std::vector<double> resistances;
    double suppression = 0.0;
};

Design RunDesign(int nSections, double low, double high)
{
    CQuadratureNetwork network;
    Design design;
    design.freqs.assign(static_cast<std::size_t>(nSections), -1.0);
    design.resistances.assign(static_cast<std::size_t>(nSections), -1.0);
    design.suppression = network.Calculate(nSections, low, high, kCapacitanceNf,
                                           design.freqs.data(), design.resistances.data());
    return design;
}

// Reference: Boost.Math jacobi_dn and ellint_1 at 100 to 680 digits (see
// HighPrecisionReference.h), F_j = fLow / dn(u_j, k'), R_j = 1 / (2 pi F_j C).
TEST(WideBand, SectionsMatchHighPrecisionReference)
{
    const struct
    {
        double low;
        double high;
        std::vector<int> sectionCounts;
    } table[] = {
        {1.0, 1.0000001e5, {1, 6, 50}}, // just past the ratio where the placement changes
        {1.0, 1e6, {6, 50}},            // accuracy of the former placement was 1e-5 here
        {1.0, 1e9, {6, 50}},            // formerly every section at 1.6e16 Hz
        {1e-3, 1e13, {7, 50}},
        {1.0, 1e20, {50}},
        {2.5, 1e50, {6}},
        {1.0, 1e100, {5}},
        {1e-100, 1e54, {4}},
        {1.0, 1e154, {6}}, // k^2 at the edge of the normal range
        {1e3, 1e200, {3}},
        {1e-150, 1e150, {6}},
        {1e-8, 1e300, {2}},
        {1.0,
         std::numeric_limits<double>::max(),
         {6}}, // the largest ratio; F_N near the top of the range
    };
    for (const auto& row : table) {
        for (int n : row.sectionCounts) {
            SCOPED_TRACE(::testing::Message() << row.low << " to " << row.high << " Hz, N = " << n);
            const auto reference = high_precision::Sections(n, row.low, row.high, kCapacitanceNf);
            const Design d = RunDesign(n, row.low, row.high);
            for (std::size_t i = 0; i < reference.size(); ++i) {
                EXPECT_TRUE(RelativelyClose(reference[i].freq, d.freqs[i], kWideBandTolerance))
                    << "F, j = " << i + 1;
                EXPECT_TRUE(
                    RelativelyClose(reference[i].resistance, d.resistances[i], kWideBandTolerance))
                    << "R, j = " << i + 1;
            }
        }
    }
}

// Ratios just above 10^5, 10^6 ... 10^307 and the largest double, each band starting at 1 Hz
// and ending at the largest double, N = 1..50: sections ascend strictly inside the band,
// resistances fall, mirrored sections multiply to fLow fHigh (compared as
// (F_j / fLow) (F_(N+1-j) / fHigh) = 1, since fLow fHigh itself may overflow),
// and the suppression is finite though its products overflow for most.
TEST(WideBand, SectionsAscendInsideTheBandInMirroredPairs)
{
    std::vector<double> ratios{CQuadratureNetwork::kWideBandRatio * (1.0 + 1e-9)};
    for (int decade = 6; decade <= 308; decade += 7)
        ratios.push_back(std::pow(10.0, decade));
    ratios.push_back(std::numeric_limits<double>::max());
    for (double ratio : ratios) {
        const double top = std::numeric_limits<double>::max();
        for (const auto& [low, high] : {std::pair{1.0, ratio}, std::pair{top / ratio, top}}) {
            for (int n = 1; n <= kMaxSections; ++n) {
                SCOPED_TRACE(::testing::Message() << low << " to " << high << " Hz, N = " << n);
                const Design d = RunDesign(n, low, high);
                for (int j = 0; j < n; ++j) {
                    const auto i = static_cast<std::size_t>(j);
                    const auto mirror = static_cast<std::size_t>(n - 1 - j);
                    EXPECT_GT(d.freqs[i], j == 0 ? low : d.freqs[i - 1]) << "j = " << j + 1;
                    EXPECT_LT(d.freqs[i], high) << "j = " << j + 1;
                    if (j > 0) {
                        EXPECT_LT(d.resistances[i], d.resistances[i - 1]) << "j = " << j + 1;
                    }
                    EXPECT_TRUE(RelativelyClose(1.0, (d.freqs[i] / low) * (d.freqs[mirror] / high),
                                                kWideBandTolerance))
                        << "j = " << j + 1;
                }
                EXPECT_TRUE(std::isfinite(d.suppression));
            }
        }
    }
}

} // namespace
