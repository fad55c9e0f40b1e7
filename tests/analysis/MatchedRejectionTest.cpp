// SPDX-License-Identifier: GPL-3.0-or-later
// The matched network's rejection: values from identities of the product
// formula, its minimum against a dense independent search (DenseRejection.h),
// and the equiripple property of the calculator's own design.
#include "MatchedRejection.h"

#include "DenseRejection.h"
#include "NumericCompare.h"
#include "QuadratureNetwork.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using testing_support::AbsolutelyClose;
using testing_support::kEps;
using testing_support::RelativelyClose;

constexpr double kInf = std::numeric_limits<double>::infinity();

// 20 log10(2), 40 log10(2), 20 log10(9), exact to the last digit shown.
constexpr double k20Log2 = 6.0205999132796239;
constexpr double k40Log2 = 12.041199826559248;
constexpr double k20Log9 = 19.084850188786497;

struct ValueRow
{
    std::vector<double> sections;
    double hz;
    double db;
    const char* source;
};

const ValueRow kValueRows[] = {
    {{}, 1000.0, 0.0, "no sections: the empty product is 1"},
    {{1000.0}, 1000.0, kInf, "on a section frequency"},
    {{1.0}, 3.0, k20Log2, "(3 + 1) / (3 - 1) = 2"},
    {{1.0}, 1.0 / 3.0, k20Log2, "(1/3 + 1) / (1 - 1/3) = 2: A(f) = A(F^2 / f)"},
    {{1.0, 1.0}, 3.0, k40Log2, "two coincident sections square the factor"},
    {{2.0, 8.0}, 4.0, k20Log9, "(4 + 2) / (4 - 2) = 3 and (4 + 8) / (8 - 4) = 3"},
    {{5.0, 7.0}, 0.0, 0.0, "at 0 Hz every factor is 1"},
};

TEST(MatchedRejection, ValuesFromIdentities)
{
    for (const ValueRow& row : kValueRows) {
        SCOPED_TRACE(row.source);
        const double db = analysis::MatchedRejectionDb(row.hz, row.sections);
        if (std::isinf(row.db))
            EXPECT_EQ(row.db, db);
        else
            EXPECT_TRUE(AbsolutelyClose(row.db, db, 8 * kEps * std::fmax(1.0, row.db)));
    }
}

// One section at the geometric middle sqrt(a b) gives the same rejection at
// both band edges, 20 log10((sqrt(b) + sqrt(a)) / (sqrt(b) - sqrt(a))), and
// more inside: the minimum is at an edge (which one, rounding decides).
TEST(MatchedRejection, SingleMiddleSectionHasItsMinimumAtTheBandEdges)
{
    const struct
    {
        double low;
        double high;
    } bands[] = {{300.0, 3000.0}, {1.0, 20.0}, {1.0e6, 1.1e6}, {1.0, 1.0e4}};
    for (const auto& band : bands) {
        SCOPED_TRACE(::testing::Message() << band.low << " .. " << band.high);
        const long double ra = std::sqrt(static_cast<long double>(band.low));
        const long double rb = std::sqrt(static_cast<long double>(band.high));
        const double expected = static_cast<double>(20.0L * std::log10((rb + ra) / (rb - ra)));
        const double middle[] = {std::sqrt(band.low * band.high)};
        const analysis::RejectionMinimum minimum =
            analysis::MinimumMatchedRejection(band.low, band.high, middle);
        EXPECT_TRUE(RelativelyClose(expected, minimum.db, 1e-13));
        EXPECT_TRUE(minimum.hz == band.low || minimum.hz == band.high) << minimum.hz;
    }
}

struct NetworkRow
{
    double low;
    double high;
    std::vector<double> sections;
    const char* note;
};

// Section frequencies of the calculator's design, each moved by
// 1 + spread * sin(3 j): a network as built, off its equiripple design.
std::vector<double> Perturbed(int n, double low, double high, double spread)
{
    std::vector<double> freqs(static_cast<std::size_t>(n));
    std::vector<double> resistances(static_cast<std::size_t>(n));
    CQuadratureNetwork network;
    network.Calculate(n, low, high, 22.0, freqs.data(), resistances.data());
    for (std::size_t j = 0; j < freqs.size(); ++j)
        freqs[j] *= 1.0 + spread * std::sin(3.0 * static_cast<double>(j + 1));
    return freqs;
}

std::vector<NetworkRow> NetworkRows()
{
    return {
        {300.0, 3000.0, Perturbed(4, 300.0, 3000.0, 0.0), "design, N = 4"},
        {300.0, 3000.0, Perturbed(7, 300.0, 3000.0, 0.03), "N = 7, 3 % off"},
        {300.0, 3000.0, Perturbed(12, 300.0, 3000.0, 0.01), "N = 12, 1 % off"},
        {1.0, 1.0e4, Perturbed(8, 1.0, 1.0e4, 0.05), "wide band, N = 8, 5 % off"},
        {1.0e6, 1.1e6, Perturbed(5, 1.0e6, 1.1e6, 0.002), "narrow band, N = 5"},
        {300.0, 3000.0, {100.0, 500.0, 1500.0, 9000.0}, "sections outside the band"},
        {300.0, 3000.0, {50.0, 100.0}, "every section below the band"},
        {300.0, 3000.0, {5000.0, 8000.0}, "every section above the band"},
        {300.0, 3000.0, {600.0, 600.0, 1500.0}, "two coincident sections"},
        {300.0, 3000.0, {300.0, 900.0, 2000.0}, "a section on the lower band edge"},
        {300.0, 3000.0, {500.0, 1400.0, 3000.0}, "a section on the upper band edge"},
        {300.0, 3000.0, {950.0, 950.0000001, 2000.0}, "two sections a hair apart"},
    };
}

// The search must find the true minimum: no point of a dense grid may lie
// below it (beyond the grid's rounding), and the grid's refined minimum may lie
// above it only by what golden section leaves (it settles to about 1e-13 dB;
// 1e-9 dB leaves room).
TEST(MatchedRejection, MinimumAgreesWithADenseIndependentSearch)
{
    for (const NetworkRow& row : NetworkRows()) {
        SCOPED_TRACE(row.note);
        const analysis::RejectionMinimum minimum =
            analysis::MinimumMatchedRejection(row.low, row.high, row.sections);
        const testing_support::DenseMinimum dense =
            testing_support::DenseMinimumDb(row.low, row.high, row.sections);
        EXPECT_LE(minimum.db, dense.db + 1e-9);
        EXPECT_TRUE(AbsolutelyClose(dense.db, minimum.db, 1e-9));
        EXPECT_GE(minimum.hz, row.low);
        EXPECT_LE(minimum.hz, row.high);
        EXPECT_TRUE(AbsolutelyClose(
            minimum.db,
            static_cast<double>(testing_support::DenseRejectionDb(minimum.hz, row.sections)), 1e-9))
            << "the reported frequency is where the minimum is";
    }
}

// One ripple per stretch between the distinct section frequencies inside the
// band, ascending, each minimum inside its stretch.
TEST(MatchedRejection, OneRippleMinimumPerStretchBetweenSections)
{
    for (const NetworkRow& row : NetworkRows()) {
        SCOPED_TRACE(row.note);
        std::vector<double> inside;
        for (double F : row.sections) {
            if (F > row.low && F < row.high)
                inside.push_back(F);
        }
        std::sort(inside.begin(), inside.end());
        inside.erase(std::unique(inside.begin(), inside.end()), inside.end());
        const auto minima = analysis::MatchedRejectionRippleMinima(row.low, row.high, row.sections);
        ASSERT_EQ(inside.size() + 1, minima.size());
        for (std::size_t i = 0; i < minima.size(); ++i) {
            EXPECT_GE(minima[i].hz, i == 0 ? row.low : inside[i - 1]) << "ripple " << i;
            EXPECT_LE(minima[i].hz, i == inside.size() ? row.high : inside[i]) << "ripple " << i;
        }
    }
}

// The calculator's design is equiripple: every ripple minimum, the two band
// edges included, equals its suppression (the rejection at the upper edge).
TEST(MatchedRejection, DesignRipplesAllTouchTheSuppression)
{
    const struct
    {
        double low;
        double high;
        int n;
    } designs[] = {{300.0, 3000.0, 6}, {1.0, 20.0, 9}, {1.0e6, 1.1e6, 3}};
    for (const auto& d : designs) {
        SCOPED_TRACE(::testing::Message() << d.low << " .. " << d.high << ", N = " << d.n);
        std::vector<double> freqs(static_cast<std::size_t>(d.n));
        std::vector<double> resistances(static_cast<std::size_t>(d.n));
        CQuadratureNetwork network;
        const double suppression =
            network.Calculate(d.n, d.low, d.high, 22.0, freqs.data(), resistances.data());
        const auto minima = analysis::MatchedRejectionRippleMinima(d.low, d.high, freqs);
        ASSERT_EQ(static_cast<std::size_t>(d.n + 1), minima.size());
        // 1e-9 dB: the calculator places its sections to about 1e-12.
        for (const auto& m : minima)
            EXPECT_TRUE(AbsolutelyClose(suppression, m.db, 1e-9)) << "at " << m.hz << " Hz";
    }
}

TEST(MatchedRejection, AboveAFloorGivesUpOnlyWhenTheFloorIsReached)
{
    const std::vector<double> sections = Perturbed(6, 300.0, 3000.0, 0.02);
    const double exact = analysis::MinimumMatchedRejection(300.0, 3000.0, sections).db;
    const auto below =
        analysis::MinimumMatchedRejectionAbove(300.0, 3000.0, sections, exact - 1e-6);
    ASSERT_TRUE(below.has_value());
    EXPECT_EQ(exact, below->db);
    EXPECT_FALSE(analysis::MinimumMatchedRejectionAbove(300.0, 3000.0, sections, exact));
    EXPECT_FALSE(analysis::MinimumMatchedRejectionAbove(300.0, 3000.0, sections, exact + 1e-6));
}

struct DomainRow
{
    double low;
    double high;
    std::vector<double> sections;
    const char* note;
};

TEST(MatchedRejection, OutsideTheDomainTheMinimumIsNotANumber)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const DomainRow rows[] = {
        {0.0, 3000.0, {1000.0}, "zero lower edge"},
        {-300.0, 3000.0, {1000.0}, "negative lower edge"},
        {3000.0, 300.0, {1000.0}, "inverted band"},
        {300.0, kInf, {1000.0}, "infinite upper edge"},
        {nan, 3000.0, {1000.0}, "NaN edge"},
        {300.0, 3000.0, {1000.0, -5.0}, "negative section frequency"},
        {300.0, 3000.0, {1000.0, 0.0}, "zero section frequency"},
        {300.0, 3000.0, {nan}, "NaN section frequency"},
    };
    for (const DomainRow& row : rows) {
        const auto minimum = analysis::MinimumMatchedRejection(row.low, row.high, row.sections);
        EXPECT_TRUE(std::isnan(minimum.db)) << row.note;
        EXPECT_TRUE(std::isnan(minimum.hz)) << row.note;
    }
}

TEST(MatchedRejection, DegenerateBandsAndNoSections)
{
    const std::vector<double> none;
    const auto empty = analysis::MinimumMatchedRejection(300.0, 3000.0, none);
    EXPECT_EQ(0.0, empty.db);
    EXPECT_EQ(300.0, empty.hz);
    const double sections[] = {1.0};
    const auto point = analysis::MinimumMatchedRejection(3.0, 3.0, sections);
    EXPECT_TRUE(AbsolutelyClose(k20Log2, point.db, 8 * kEps * k20Log2));
    EXPECT_EQ(3.0, point.hz);
    const auto onPole = analysis::MinimumMatchedRejection(1.0, 1.0, sections);
    EXPECT_EQ(kInf, onPole.db);
}

} // namespace
