// SPDX-License-Identifier: GPL-3.0-or-later
// Bands up to CQuadratureNetwork::kWideBandRatio against stored section
// frequencies, resistances and suppressions, errors in ulps (Boost.Math's
// float_distance). The stored values are Boost.Math's jacobi_dn and ellint_1 at
// 100 decimal digits (cpp_bin_float, HighPrecisionReference.h), rounded to the
// nearest double:
//   F_j = fLow / dn(u_j, k'),  u_j = (2j - 1) K(k') / (2N),  k = fLow / fHigh,
//   R_j = 1 / (2 pi F_j C) in kOhm,
//   suppression = 20 log10(prod(F_j + fHigh) / prod(fHigh - F_j)).
// A test recomputes them from Boost.Math, so the table cannot drift from its
// source.
#include "HighPrecisionReference.h"
#include "NumericCompare.h"
#include "QuadratureNetwork.h"

#include <boost/math/special_functions/next.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

using testing_support::Digits17;

struct StoredSection
{
    double freq;
    double resistance; // kOhm
};

struct StoredDesign
{
    int n;
    double low;
    double high;
    double capacitanceNf;
    double suppression;
    std::vector<StoredSection> sections;
};

// The default design, a telephone band, a narrow and a very narrow band, a
// ratio of 10^(1/20), 10^1.5 and just below kWideBandRatio, 50 sections over
// five decades, and lower edges from 1 mHz to 3 GHz.
const std::vector<StoredDesign> kStored = {
    {4,
     300,
     3000,
     22,
     40.48927964078604,
     {{332.2277427032745, 21.77517005720802},
      {629.8040161836892, 11.486613945275613},
      {1429.0159746099573, 5.0624455734728375},
      {2708.9850855827685, 2.670489266842853}}},
    {6,
     200,
     4000,
     22,
     52.6772649610429,
     {{213.461176209119, 33.8905449860306},
      {332.0989423526407, 21.783615279943778},
      {633.1358654658433, 11.4261661511836},
      {1263.5518593017675, 5.725380831684896},
      {2408.9206497698406, 3.0031356972166567},
      {3747.754107830238, 1.9303068949938282}}},
    {1, 0.7, 0.7854129180113743, 47, 30.81988402846493, {{0.7414776076241021, 4566.928724637416}}},
    {13,
     47000,
     47004.7,
     10,
     1268.7884423212536,
     {{47000.01713329235, 0.33862741505078797},
      {47000.152704442735, 0.3386264382857017},
      {47000.415968958005, 0.3386245415296136},
      {47000.79162883956, 0.3386218350293451},
      {47001.257854486634, 0.33861847609404516},
      {47001.78755280675, 0.33861465994901563},
      {47002.349941252935, 0.33861060838621715},
      {47002.91233642824, 0.33860655687189606},
      {47003.44205339417, 0.33860274086119313},
      {47003.908305332196, 0.33859938211529644},
      {47004.283993126926, 0.33859667581611785},
      {47004.54728078301, 0.3385947792267389},
      {47004.68286500056, 0.33859380255579014}}},
    {7,
     1e+06,
     31622776.601683795,
     0.1,
     55.97255562917226,
     {{1060321.8123868469, 1.5010060269686254},
      {1587181.1559237556, 1.0027522220629286},
      {2899599.4341454078, 0.5488859641014612},
      {5623413.251903491, 0.28302195830623395},
      {10905912.116445113, 0.1459345549391548},
      {19923860.917614672, 0.07988157704473159},
      {29823753.724823467, 0.05336516139463172}}},
    {50,
     0.001,
     100,
     1e+05,
     160.12567822440712,
     {{0.0010083310356679054, 1578.3997264992759}, {0.001075814507775016, 1479.3901917260557},
      {0.0012152978447654145, 1309.5961930436615}, {0.0014361160958862725, 1108.2317338256403},
      {0.0017530477235172788, 907.8757010252416},  {0.002187303665204457, 727.6307612140284},
      {0.002767946894937336, 574.9927622635928},   {0.0035338374890875, 450.3742562677719},
      {0.004536233372289927, 350.85263484041747},  {0.005842220800494372, 272.4219924697601},
      {0.00753920416926207, 211.1031078595571},    {0.009740755631543516, 163.3907564383439},
      {0.012594216015344358, 126.37145726100492},  {0.016290555738340935, 97.69767566450378},
      {0.02107715566737556, 75.51063606663234},    {0.02727436328751291, 58.353312014715904},
      {0.0352969322043908, 45.09030478067923},     {0.04568177980999797, 34.83991730485564},
      {0.05912392075805114, 26.918874975019747},   {0.0765229809975274, 20.79831980108537},
      {0.09904340507219321, 16.069211572026077},   {0.12819238549391052, 12.415319558855986},
      {0.16592072833844235, 9.592227847942766},    {0.2147534026680795, 7.411055709225873},
      {0.2779585045940392, 5.72585261689843},      {0.35976593033571996, 4.423846998057264},
      {0.465650363428974, 3.4179065580429078},     {0.6026974507731285, 2.6407104076470618},
      {0.7800775343614328, 2.0402451818097633},    {1.0096583404731443, 1.5763247497892448},
      {1.3067969738820184, 1.217901068588366},     {1.6913627972884835, 0.9409864243617359},
      {2.189056565132208, 0.727048106599672},      {2.8331074049421323, 0.5617681236308305},
      {3.6664467267612904, 0.4340849736891796},    {4.7444731906964925, 0.33545335107801766},
      {6.138526002808067, 0.2592722471471},        {7.940152835092192, 0.20044317332091682},
      {10.26614400182361, 0.15502894082103671},    {13.263999456031167, 0.11999016105170848},
      {17.116778604385846, 0.0929818319032969},    {22.044721202145556, 0.07219639642183598},
      {28.297849097135984, 0.056242770447172734},  {36.127860755892115, 0.04405324305451401},
      {45.718389079118815, 0.03481201903603094},   {57.04351265427165, 0.027900621067376917},
      {69.63225346923421, 0.02285649755141346},    {82.28435558470255, 0.019342065932334257},
      {92.95282716238745, 0.017122119676236808},   {99.17377970396528, 0.016048086859951734}}},
    {20,
     15,
     15000,
     2.2,
     97.33819452738098,
     {{15.32361583035554, 4721.023859626674},   {17.99692636490929, 4019.7506220794135},
      {23.809922085402732, 3038.361725476342},  {33.77670912017422, 2141.805931817444},
      {49.63602231659723, 1457.47287100142},    {74.15448749448719, 975.5735410650591},
      {111.609027940167, 648.1837292736237},    {168.53213347775252, 429.2543769429664},
      {254.84848003511442, 283.86732359908},    {385.5958860693063, 187.613920595249},
      {583.5124495066809, 123.97877031076646},  {882.8775434289357, 81.94019260009021},
      {1335.0569731540343, 54.18731739961093},  {2015.9659496418274, 35.88510806133138},
      {3034.2061229501046, 23.842531792310652}, {4532.99820370104, 15.959228903244602},
      {6661.394963004597, 10.860061046167333},  {9449.841926947836, 7.65548847378734},
      {12502.13483335181, 5.786464225123573},   {14683.218536077038, 4.926927687762227}}},
    {2,
     3e+09,
     3000002999.9999995,
     0.01,
     270.10300825504567,
     {{3000000439.3396406, 0.005305163992806897}, {3000002560.6599836, 0.005305160241492665}}},
    {9,
     1,
     99999,
     22,
     23.885771473555696,
     {{1.2679527631988494, 5705.5087579407045},
      {4.3501136891684355, 1663.017592643437},
      {18.00660408547999, 401.7590191211955},
      {75.43384081965819, 95.90278734953233},
      {316.226184874055, 22.87702897837951},
      {1325.651709013073, 5.457176682155818},
      {5553.46246995214, 1.3026675941772408},
      {22987.67506904302, 0.31470410006049027},
      {78866.50268241692, 0.09172862177263788}}},
};

// Ulps between expected and actual, signed as actual - expected.
double Ulps(double expected, double actual)
{
    return boost::math::float_distance(expected, actual);
}

constexpr double kEpsilon = std::numeric_limits<double>::epsilon();

// The calculator's relative accuracy of F_j for a band of this ratio: the AGM
// of K(k') and the Landen descent of dn lose digits as k = fLow / fHigh
// shrinks, as QuadratureNetwork.cpp states against Boost.Math (4e-11 at the
// ratio 1e3, 7e-9 at 1e4, 4e-8 at 1e5). Up to the ratio 20 it is 64 eps: a few
// steps of each, every one rounding a few times (this table: 27 ulps at most).
double SectionAccuracy(double ratio)
{
    if (ratio <= 20.0)
        return 64.0 * kEpsilon;
    if (ratio <= 1e3)
        return 4e-11;
    if (ratio <= 1e4)
        return 7e-9;
    return 4e-8;
}

// A relative error of value as ulps of value.
double UlpsOf(double relative, double value)
{
    const double magnitude = std::fabs(value);
    return relative * magnitude / (std::nextafter(magnitude, HUGE_VAL) - magnitude);
}

// The suppression's error that the sections' relative error passes on:
// d(20 log10((F + H) / (H - F))) / dF = (20 / ln 10) 2H / (H^2 - F^2), times
// F delta, summed over the sections; then 64 eps of the figure for the
// rounding of the products, their quotient and its logarithm.
double SuppressionAccuracyDb(const StoredDesign& d, double delta)
{
    double db = 0.0;
    for (const StoredSection& section : d.sections) {
        const double f = section.freq;
        db += 20.0 / std::numbers::ln10 * 2.0 * d.high * f / ((d.high - f) * (d.high + f)) * f *
              delta;
    }
    return db + 64.0 * kEpsilon * std::fabs(d.suppression);
}

TEST(OrdinaryBand, StoredValuesAreBoostMathsAtHighPrecision)
{
    for (const StoredDesign& d : kStored) {
        SCOPED_TRACE(::testing::Message() << "N = " << d.n << ", " << Digits17(d.low) << " to "
                                          << Digits17(d.high) << " Hz");
        const std::vector<high_precision::Section> reference =
            high_precision::Sections(d.n, d.low, d.high, d.capacitanceNf);
        ASSERT_EQ(reference.size(), d.sections.size());
        for (std::size_t j = 0; j < reference.size(); ++j) {
            EXPECT_EQ(0.0, Ulps(reference[j].freq, d.sections[j].freq))
                << "F, j = " << j + 1 << ": " << Digits17(reference[j].freq) << " stored "
                << Digits17(d.sections[j].freq);
            EXPECT_EQ(0.0, Ulps(reference[j].resistance, d.sections[j].resistance))
                << "R, j = " << j + 1 << ": " << Digits17(reference[j].resistance) << " stored "
                << Digits17(d.sections[j].resistance);
        }
        const double suppression = high_precision::Suppression(d.n, d.low, d.high);
        EXPECT_EQ(0.0, Ulps(suppression, d.suppression))
            << Digits17(suppression) << " stored " << Digits17(d.suppression);
    }
}

TEST(OrdinaryBand, SectionsAndSuppressionAgreeWithTheStoredValues)
{
    for (const StoredDesign& d : kStored) {
        SCOPED_TRACE(::testing::Message()
                     << "N = " << d.n << ", " << Digits17(d.low) << " to " << Digits17(d.high)
                     << " Hz, " << d.capacitanceNf << " nF");
        std::vector<double> freqs(d.sections.size(), -1.0);
        std::vector<double> resistances(d.sections.size(), -1.0);
        CQuadratureNetwork network;
        const double suppression = network.Calculate(d.n, d.low, d.high, d.capacitanceNf,
                                                     freqs.data(), resistances.data());
        const double delta = SectionAccuracy(d.high / d.low);
        for (std::size_t j = 0; j < d.sections.size(); ++j) {
            const StoredSection& expected = d.sections[j];
            const double fUlps = Ulps(expected.freq, freqs[j]);
            const double fTolerance = UlpsOf(delta, expected.freq);
            EXPECT_LE(std::fabs(fUlps), fTolerance)
                << "F, j = " << j + 1 << ": expected " << Digits17(expected.freq) << ", actual "
                << Digits17(freqs[j]) << ", " << fUlps << " ulps, tolerance " << fTolerance;
            // R = 1 / (2 pi F C) adds the rounding of pi, two products, a
            // quotient and the kOhm: 8 eps more than F.
            const double rUlps = Ulps(expected.resistance, resistances[j]);
            const double rTolerance = UlpsOf(delta + 8.0 * kEpsilon, expected.resistance);
            EXPECT_LE(std::fabs(rUlps), rTolerance)
                << "R, j = " << j + 1 << ": expected " << Digits17(expected.resistance)
                << ", actual " << Digits17(resistances[j]) << ", " << rUlps << " ulps, tolerance "
                << rTolerance;
        }
        const double suppressionUlps = Ulps(d.suppression, suppression);
        const double suppressionTolerance =
            UlpsOf(SuppressionAccuracyDb(d, delta) / std::fabs(d.suppression), d.suppression);
        EXPECT_LE(std::fabs(suppressionUlps), suppressionTolerance)
            << "suppression: expected " << Digits17(d.suppression) << ", actual "
            << Digits17(suppression) << ", " << suppressionUlps << " ulps, tolerance "
            << suppressionTolerance;
    }
}

// No section: nothing is written, and the empty products' quotient, 1, is
// 0 dB.
TEST(OrdinaryBand, NoSectionWritesNothing)
{
    for (const int n : {0, -1}) {
        double freq = -1.0;
        double resistance = -1.0;
        CQuadratureNetwork network;
        EXPECT_EQ(0.0, network.Calculate(n, 300.0, 3000.0, 22.0, &freq, &resistance)) << n;
        EXPECT_EQ(-1.0, freq) << n;
        EXPECT_EQ(-1.0, resistance) << n;
    }
}

} // namespace
