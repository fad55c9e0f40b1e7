// SPDX-License-Identifier: GPL-3.0-or-later
// Bands up to CQuadratureNetwork::kWideBandRatio keep the results they had
// before wide bands got their own placement and the suppression its
// logarithmic form: F and R are compared bit for bit with a verbatim copy of
// that calculation, kept below as the reference, and so is the suppression
// wherever that calculation's running products stayed normal numbers;
// elsewhere the suppression must now be finite.
#include "NumericCompare.h"
#include "QuadratureNetwork.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace released {

// The calculation as released, copied without change but for being free
// functions instead of members.

constexpr int kMaxComplementaryKSteps = 1000;
constexpr int kMaxDnSteps = 100;
constexpr double kComplementaryKTolerance = 1e-11;
constexpr double kDnTolerance = 1e-12;

double Pi()
{
    return 4.0 * std::atan2(1.0, 1.0);
}

double ComplementaryK(double k)
{
    double a = 1.0;
    double b = k;
    int nSteps = 1;
    for (;;) {
        const double aNext = (a + b) * 0.5;
        const double bNext = std::sqrt(a * b);
        a = aNext;
        b = bNext;
        if (!(std::fabs(a - b) >= kComplementaryKTolerance))
            break;
        ++nSteps;
        if (nSteps > kMaxComplementaryKSteps)
            break;
    }
    return Pi() / (a + a);
}

double JacobiDn(double u, double k)
{
    if (std::fabs(k) > 1.0)
        return 0.0;

    double a[kMaxDnSteps + 1];
    double c[kMaxDnSteps + 1];
    a[0] = 1.0;
    double b = std::sqrt(1.0 - std::pow(k, 2));

    int n = 1;
    for (;;) {
        c[n] = (a[n - 1] - b) * 0.5;
        a[n] = (b + a[n - 1]) * 0.5;
        b = std::sqrt(b * a[n - 1]);
        if (!(std::fabs(c[n]) >= kDnTolerance))
            break;
        if (n + 1 > kMaxDnSteps)
            break;
        ++n;
    }
    const int nLast = n;

    double phi = std::pow(2.0, nLast) * a[nLast] * u;
    double phiPrev = phi;
    for (int m = nLast; m >= 1; --m) {
        phiPrev = phi;
        phi = (std::asin(std::sin(phi) * c[m] / a[m]) + phi) * 0.5;
    }
    return std::cos(phi) / std::cos(phiPrev - phi);
}

double Calculate(int nSections, double dLowFreq, double dHighFreq, double dCapacitanceNf,
                 double* pFreqs, double* pResistances)
{
    const double dCapacitance = dCapacitanceNf * 1e-9;
    const double pi = Pi();
    const double k = 1.0 / (dHighFreq / dLowFreq);
    const double kPrime = std::sqrt(1.0 - std::pow(k, 2));
    const double dQuarterPeriod = ComplementaryK(k);

    double dSumProduct = 1.0;
    double dDifferenceProduct = 1.0;
    if (nSections >= 1) {
        const double dTwoN = static_cast<double>(nSections) + static_cast<double>(nSections);
        for (std::int64_t j = 1; static_cast<double>(j) <= static_cast<double>(nSections); ++j) {
            const double dOddIndex = static_cast<double>(2 * j - 1);
            const double u = (dOddIndex * dQuarterPeriod) / dTwoN;
            const double d = JacobiDn(u, kPrime);
            const double f = dLowFreq / d;
            dSumProduct = (f + dHighFreq) * dSumProduct;
            dDifferenceProduct = (dHighFreq - f) * dDifferenceProduct;
            pFreqs[j - 1] = f;
            pResistances[j - 1] = ((1.0 / ((f * pi) * 2.0)) / dCapacitance) * 0.001;
        }
    }

    const long double ratio =
        static_cast<long double>(dSumProduct) / static_cast<long double>(dDifferenceProduct);
    return static_cast<double>(20.0L * std::log10(ratio));
}

} // namespace released

namespace {

using testing_support::BitEqual;

constexpr int kMaxSections = 50;

struct Design
{
    std::vector<double> freqs;
    std::vector<double> resistances;
    double suppression = 0.0;
};

template <class Calculator>
Design Run(Calculator calculate, int nSections, double low, double high, double capacitanceNf)
{
    Design design;
    const auto size = static_cast<std::size_t>(nSections > 0 ? nSections : 0);
    design.freqs.assign(size, -1.0);
    design.resistances.assign(size, -1.0);
    design.suppression = calculate(nSections, low, high, capacitanceNf, design.freqs.data(),
                                   design.resistances.data());
    return design;
}

// Whether the released calculation's running products of the suppression
// ended as normal numbers: there its figure is kept bit for bit; elsewhere
// it had overflowed, or underflowed to 0 or to a subnormal that lost digits.
bool ProductsStayedNormal(const Design& released, double high)
{
    double sumProduct = 1.0;
    double differenceProduct = 1.0;
    for (double f : released.freqs) {
        sumProduct = (f + high) * sumProduct;
        differenceProduct = (high - f) * differenceProduct;
    }
    return std::isnormal(sumProduct) && std::isnormal(differenceProduct);
}

// Bands narrower than about 1e-10 relative lose k' = sqrt(1 - k^2) and put
// sections on or past the upper edge, where the suppression has no finite value.
bool SectionsInsideBand(const Design& design, double low, double high)
{
    for (double f : design.freqs) {
        if (!(f > low && f < high))
            return false;
    }
    return true;
}

struct Outcome
{
    bool sameSections = true;
    bool suppressionKept = false; // compared bit for bit
};

Outcome Compare(int nSections, double low, double high, double capacitanceNf)
{
    CQuadratureNetwork network;
    const auto current = [&network](int n, double l, double h, double c, double* f, double* r) {
        return network.Calculate(n, l, h, c, f, r);
    };
    const Design expected = Run(released::Calculate, nSections, low, high, capacitanceNf);
    const Design actual = Run(current, nSections, low, high, capacitanceNf);
    SCOPED_TRACE(::testing::Message() << "N = " << nSections << ", " << low << " to " << high
                                      << " Hz, " << capacitanceNf << " nF");
    Outcome outcome;
    for (std::size_t i = 0; i < expected.freqs.size(); ++i) {
        const auto sameFreq = BitEqual(expected.freqs[i], actual.freqs[i]);
        const auto sameResistance = BitEqual(expected.resistances[i], actual.resistances[i]);
        EXPECT_TRUE(sameFreq) << "F, j = " << i + 1;
        EXPECT_TRUE(sameResistance) << "R, j = " << i + 1;
        outcome.sameSections = outcome.sameSections && sameFreq && sameResistance;
    }
    if (ProductsStayedNormal(expected, high)) {
        EXPECT_TRUE(BitEqual(expected.suppression, actual.suppression)) << "suppression";
        outcome.suppressionKept = true;
    } else if (SectionsInsideBand(expected, low, high)) {
        EXPECT_TRUE(std::isfinite(actual.suppression)) << "suppression " << actual.suppression;
    }
    return outcome;
}

// 101 ratios from 1 to 10^5 in twentieths of a decade, the ratios on either
// side of kWideBandRatio and some very narrow bands, at six lower edges from
// 1 mHz to 3 GHz, N = 1..50.
TEST(OrdinaryBandReproducibility, GridOfRatiosAndSectionCounts)
{
    std::vector<double> ratios{1.0 + 1e-12, 1.0 + 1e-9, 1.0 + 1e-6, 1.0001,
                               std::nextafter(CQuadratureNetwork::kWideBandRatio, 0.0)};
    for (int twentieth = 0; twentieth <= 100; ++twentieth)
        ratios.push_back(std::pow(10.0, twentieth / 20.0));
    int keptSuppressions = 0;
    int designs = 0;
    for (double ratio : ratios) {
        for (double low : {1e-3, 0.7, 300.0, 4.7e4, 1e6, 3e9}) {
            for (int n = 1; n <= kMaxSections; ++n) {
                const Outcome outcome = Compare(n, low, low * ratio, 22.0);
                ASSERT_TRUE(outcome.sameSections);
                keptSuppressions += outcome.suppressionKept ? 1 : 0;
                ++designs;
            }
        }
    }
    // Most designs keep their figure; the rest are the mended ones.
    EXPECT_GT(keptSuppressions, designs * 3 / 4) << keptSuppressions << " of " << designs;
}

// Random designs, fixed seed: lower edge 10^-4 ... 10^10 Hz, ratio 1 ... 10^5,
// capacitance 10^-2 ... 10^5 nF, N = 1..50.
TEST(OrdinaryBandReproducibility, RandomDesigns)
{
    std::mt19937_64 generator(20240917);
    std::uniform_real_distribution<double> exponent(0.0, 1.0);
    std::uniform_int_distribution<int> sections(1, kMaxSections);
    for (int trial = 0; trial < 20000; ++trial) {
        const double low = std::pow(10.0, -4.0 + 14.0 * exponent(generator));
        const double ratio = std::pow(10.0, 5.0 * exponent(generator));
        const double capacitanceNf = std::pow(10.0, -2.0 + 7.0 * exponent(generator));
        const int n = sections(generator);
        ASSERT_TRUE(Compare(n, low, low * ratio, capacitanceNf).sameSections) << "trial " << trial;
    }
}

// Inputs outside the working domain give what the released arithmetic gave.
TEST(OrdinaryBandReproducibility, InputsOutsideTheWorkingDomain)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        int n;
        double low;
        double high;
        double capacitanceNf;
    } table[] = {
        {4, 3000.0, 300.0, 22.0}, {3, -300.0, 3000.0, 22.0}, {3, 0.0, 3000.0, 22.0},
        {3, 300.0, 3000.0, 0.0},  {3, 300.0, 3000.0, -22.0}, {5, 1000.0, 1000.0, 22.0},
        {3, nan, 3000.0, 22.0},   {3, 300.0, inf, 22.0},     {3, -3000.0, -300.0, 22.0},
        {0, 300.0, 3000.0, 22.0}, {-1, 300.0, 3000.0, 22.0},
    };
    for (const auto& row : table)
        EXPECT_TRUE(Compare(row.n, row.low, row.high, row.capacitanceNf).sameSections);
}

} // namespace
