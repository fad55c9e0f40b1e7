// SPDX-License-Identifier: GPL-3.0-or-later
// quadrature-calc's analysis JSON as a whole process, for every form of the
// network: its shape and key order, the options reaching the analysis and
// coming back as given, the tolerance study run on the built parts, and the
// design's output left as it is. Numbers are held to references written
// here: the product formula of a matched network, the all-pass pair's
// sections, the E24 table; the design's own figures come from the
// calculator. The physics behind them is the engine's tests' (tests/analysis).
#include "CalcProcess.h"
#include "CutDownModel.h"
#include "JsonKeys.h"
#include "NumericCompare.h"
#include "QuadratureNetwork.h"
#include "TextNumbers.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <complex>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace {

using calc_process::AnalysisOf;
using calc_process::RunCalc;
using testing_support::AbsolutelyClose;
using testing_support::kEps;
using testing_support::RelativelyClose;

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// IEC 60063's E24 series, one decade.
constexpr int kE24[] = {10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30,
                        33, 36, 39, 43, 47, 51, 56, 62, 68, 75, 82, 91};

struct CalculatorDesign
{
    std::vector<double> hz;
    std::vector<double> ohm;
    double suppressionDb;
};

CalculatorDesign Calculate(int n, double low, double high, double capacitanceNf)
{
    const auto count = static_cast<std::size_t>(n);
    CalculatorDesign design{std::vector<double>(count), std::vector<double>(count), 0.0};
    CQuadratureNetwork network;
    design.suppressionDb =
        network.Calculate(n, low, high, capacitanceNf, design.hz.data(), design.ohm.data());
    for (double& r : design.ohm)
        r *= 1000.0;
    return design;
}

// The double nearest to mantissa * 10^exponent, read from its decimal text.
double Decimal(int mantissa, int exponent)
{
    return testing_support::ParseNumber(std::to_string(mantissa) + "e" + std::to_string(exponent))
        .value_or(0.0);
}

// The E24 value closest to ohm on a log scale, the lower on a tie.
double NearestE24(double ohm)
{
    double best = 0.0;
    for (int exponent = -1; exponent <= 6; ++exponent)
        for (const int mantissa : kE24) {
            const double value = Decimal(mantissa, exponent);
            if (best == 0.0 || std::fabs(std::log(value / ohm)) < std::fabs(std::log(best / ohm)))
                best = value;
        }
    return best;
}

// A matched network's rejection: 20 log10 prod |(f + F_j) / (f - F_j)|.
double ProductRejectionDb(double hz, const std::vector<double>& sectionHz)
{
    double db = 0.0;
    for (const double f : sectionHz)
        db += 20.0 * std::log10(std::fabs((hz + f) / (hz - f)));
    return db;
}

// Frequencies from low to high, evenly spaced in log f, ends exact.
std::vector<double> LogGrid(double low, double high, int points)
{
    std::vector<double> hz;
    for (int i = 0; i < points; ++i)
        hz.push_back(low * std::pow(high / low, static_cast<double>(i) / (points - 1)));
    hz.front() = low;
    hz.back() = high;
    return hz;
}

// A matched network's rejection: 20 log10 prod |(f + F_j) / (f - F_j)| over
// the JSON's built section frequencies.
double RingRejectionDb(const QJsonArray& parts, double hz)
{
    std::vector<double> sectionHz;
    for (const QJsonValue part : parts)
        sectionHz.push_back(part.toObject()["f_hz"].toDouble());
    return ProductRejectionDb(hz, sectionHz);
}

// The all-pass pair's rejection from its parts: A and B the products of
// (1 - j w R C) / (1 + j w R C) over the odd and the even sections (equal
// gain resistors), the sideband ratio of g = |B / A| and e = arg(B / A) - 90
// degrees.
double PairRejectionDb(const QJsonArray& parts, double hz)
{
    std::complex<double> chain[2] = {1.0, 1.0};
    for (const QJsonValue value : parts) {
        const QJsonObject part = value.toObject();
        const double tau = part["r_ohm"].toDouble() * part["c_nf"].toDouble() * 1e-9;
        const std::complex<double> s(0.0, kTwoPi * hz * tau);
        chain[part["chain"].toString() == "A" ? 0 : 1] *= (1.0 - s) / (1.0 + s);
    }
    const double g = std::abs(chain[1] / chain[0]);
    const double cosE = std::cos(std::arg(chain[1] / chain[0]) - std::numbers::pi / 2.0);
    return 10.0 * std::log10((1.0 + 2.0 * g * cosE + g * g) / (1.0 - 2.0 * g * cosE + g * g));
}

std::vector<std::string> KeysOf(const std::initializer_list<const char*> keys)
{
    return {keys.begin(), keys.end()};
}

// What a form of the network writes of its own, and how its rejection is
// worked out here from the parts the JSON lists.
struct FormRow
{
    const char* name;
    std::vector<std::string> analysisKeys;
    std::vector<std::string> partKeys;
    double (*rejectionDb)(const QJsonArray& parts, double hz);
    // How far the quick estimate may stand from the exact minimum for parts
    // perturbed by a millionth of a percent: the root-mean-square leakage of
    // the deviations, a few times 1e-8, joins the minimum's leakage (about
    // 1e-2 here) in quadrature for the ring, directly for the pair (under
    // 1e-4 dB).
    double tinyEstimateDb;
};

const FormRow kForms[] = {
    {"polyphase", KeysOf({"resistors",   "fit",         "capacitors",       "drive",
                          "source_ohm",  "load_ohm",    "load_nf",          "order",
                          "taper",       "parts",       "min_rejection_db", "min_rejection_hz",
                          "gain_min_db", "gain_max_db", "nf_max_db",        "best_capacitor",
                          "response",    "tolerance",   "target_db",        "min_sections",
                          "yield_study", "topology"}),
     KeysOf({"section", "r_ohm", "resistors_ohm", "joined", "c_nf", "f_hz", "f_error_pct"}),
     RingRejectionDb, 1e-5},
    // The ring's keys in the same order, gain_ohm and topology last in the
    // analysis, chain last in each part.
    {"allpass", KeysOf({"resistors",   "fit",          "capacitors",       "drive",
                        "source_ohm",  "load_ohm",     "load_nf",          "order",
                        "taper",       "parts",        "min_rejection_db", "min_rejection_hz",
                        "gain_min_db", "gain_max_db",  "nf_max_db",        "response",
                        "tolerance",   "target_db",    "min_sections",     "yield_study",
                        "gain_ohm",    "opamp_gbw_hz", "topology"}),
     KeysOf(
         {"section", "r_ohm", "resistors_ohm", "joined", "c_nf", "f_hz", "f_error_pct", "chain"}),
     PairRejectionDb, 1e-4},
};

void PrintTo(const FormRow& row, std::ostream* out)
{
    *out << row.name;
}

class EveryFormsJson : public testing::TestWithParam<FormRow>
{
protected:
    QStringList Form() const { return {"--topology", GetParam().name}; }
    QJsonObject Analysis(const QStringList& arguments) const
    {
        return AnalysisOf(arguments + Form());
    }
};

std::string FormName(const testing::TestParamInfo<FormRow>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Forms, EveryFormsJson, testing::ValuesIn(kForms), FormName);

TEST_P(EveryFormsJson, EveryObjectHasItsKeysInOrder)
{
    const calc_process::Run run =
        RunCalc(QStringList{"-f", "json", "-n", "3", "--points", "5", "--tolerance-r", "1",
                            "--trials", "64", "--target", "30"} +
                Form());
    ASSERT_EQ(0, run.exitCode) << run.err;
    const std::map<std::string, std::vector<std::string>> objectKeys = {
        {"", KeysOf({"inputs", "suppression_db", "suppression_text", "sections", "analysis"})},
        {"inputs", KeysOf({"sections", "low_hz", "high_hz", "capacitance_nf"})},
        {"sections[]", KeysOf({"label", "f_hz", "r_kohm", "f_text", "r_text"})},
        {"analysis", GetParam().analysisKeys},
        {"analysis.parts[]", GetParam().partKeys},
        {"analysis.response[]", KeysOf({"f_hz", "rejection_db", "gain_db", "phase_error_deg",
                                        "amplitude_error_db", "noise_nv_rthz", "nf_db"})},
        {"analysis.tolerance",
         KeysOf({"distribution", "tolerance_r_pct", "tolerance_c_pct", "matched", "trials", "seed",
                 "points", "estimate_db", "min_rejection_db", "yield", "trials_without_figure",
                 "match", "match_pct"})},
        {"analysis.tolerance.min_rejection_db", KeysOf({"mean", "p50", "p10", "p1", "worst"})},
    };
    std::map<std::string, int> seen;
    for (const testing_support::ObjectKeys& object : testing_support::ObjectsInOrder(run.out)) {
        ++seen[object.path];
        const auto expected = objectKeys.find(object.path);
        ASSERT_NE(objectKeys.end(), expected) << "unexpected object at " << object.path;
        EXPECT_EQ(expected->second, object.keys) << object.path;
    }
    const std::map<std::string, int> counts = {{"", 1},
                                               {"inputs", 1},
                                               {"sections[]", 3},
                                               {"analysis", 1},
                                               {"analysis.parts[]", 3},
                                               {"analysis.response[]", 5},
                                               {"analysis.tolerance", 1},
                                               {"analysis.tolerance.min_rejection_db", 1}};
    EXPECT_EQ(counts, seen);
    EXPECT_EQ(run.out.size() - 1, run.out.find('\n')) << "one line";
    EXPECT_NE(std::string::npos,
              run.out.find(",\"topology\":\"" + std::string(GetParam().name) + "\"}}"));
}

TEST_P(EveryFormsJson, AbsentValuesAreNull)
{
    const QJsonObject analysis = Analysis({"--points", "2"});
    for (const char* key : {"load_ohm", "load_nf", "tolerance", "target_db", "min_sections"})
        EXPECT_TRUE(analysis[key].isNull()) << key;
    EXPECT_TRUE(Analysis({"--tolerance-r", "1", "--trials", "64"})["tolerance"]
                    .toObject()["yield"]
                    .isNull())
        << "no yield without a target";
    // 300 dB (the highest target) over twelve decades needs more than 200.
    EXPECT_TRUE(Analysis({"-l", "1e-6", "-u", "1e6", "--target", "300"})["min_sections"].isNull())
        << "more sections than are reported";
}

// The band, the section count and the points reach the analysis: a row per
// section, the sweep from half the band's lower edge to twice its upper one,
// ends exact.
TEST_P(EveryFormsJson, ResponseSpansTheBandGiven)
{
    const QJsonObject analysis = Analysis({"-n", "7", "-l", "250", "-u", "4000", "--points", "9"});
    EXPECT_EQ(7, analysis["parts"].toArray().size());
    const QJsonArray response = analysis["response"].toArray();
    ASSERT_EQ(9, response.size());
    EXPECT_EQ(125.0, response.first().toObject()["f_hz"].toDouble());
    EXPECT_EQ(8000.0, response.last().toObject()["f_hz"].toDouble());
    for (int i = 1; i < response.size(); ++i)
        EXPECT_LT(response[i - 1].toObject()["f_hz"].toDouble(),
                  response[i].toObject()["f_hz"].toDouble());
    const double minimumHz = analysis["min_rejection_hz"].toDouble();
    EXPECT_GE(minimumHz, 250.0);
    EXPECT_LE(minimumHz, 4000.0);
}

// A pair is two values of the series that make the resistance together; the
// parts listed make r_ohm.
TEST_P(EveryFormsJson, PairsMakeTheirResistance)
{
    const QJsonObject analysis = Analysis({"-n", "6", "--resistors", "E12", "--fit", "pairs"});
    int pairs = 0;
    for (const QJsonValue value : analysis["parts"].toArray()) {
        const QJsonObject part = value.toObject();
        const QJsonArray resistors = part["resistors_ohm"].toArray();
        const QString joined = part["joined"].toString();
        if (resistors.size() == 1) {
            EXPECT_EQ(QString("single"), joined);
            EXPECT_EQ(resistors[0].toDouble(), part["r_ohm"].toDouble());
            continue;
        }
        ++pairs;
        ASSERT_EQ(2, resistors.size());
        const double a = resistors[0].toDouble();
        const double b = resistors[1].toDouble();
        EXPECT_GE(a, b) << "larger first";
        const double made = joined == "series" ? a + b : a * b / (a + b);
        EXPECT_TRUE(joined == "series" || joined == "parallel") << joined.toStdString();
        EXPECT_TRUE(RelativelyClose(made, part["r_ohm"].toDouble(), 4 * kEps));
    }
    EXPECT_GT(pairs, 0) << "E12 leaves some section a pair beats";
}

// The capacitances as given, whatever way the form holds them in farads.
TEST_P(EveryFormsJson, CapacitancesReadAsGiven)
{
    for (const double nf : {22.0, 15.0, 4.7, 33.0, 0.1, 100.0, 2.2}) {
        const QJsonObject analysis =
            Analysis({"-n", "2", "-c", QString::number(nf, 'g', 17), "--points", "2"});
        for (const QJsonValue part : analysis["parts"].toArray())
            EXPECT_EQ(nf, part.toObject()["c_nf"].toDouble()) << nf;
    }
}

// Parts perturbed by a millionth of a percent are the built parts: every
// statistic is the built network's least rejection over the study's points
// (log-spaced over the band, ends exact), worked out here from the JSON's
// parts, and the yield is all or nothing around it. The quantiles promise
// half a bin of 0.001 dB; 1e-5 dB more covers the perturbation, which moves
// a rejection of some tens of dB by well under that.
TEST_P(EveryFormsJson, TinyTolerancesGiveTheBuildsFigure)
{
    constexpr int kTolerancePoints = 65;
    constexpr double kQuantileTolerance = 0.0005 + 1e-5;
    const QStringList common = {"-n",
                                "5",
                                "--resistors",
                                "E24",
                                "--tolerance-r",
                                "1e-6",
                                "--tolerance-c",
                                "1e-6",
                                "--trials",
                                "128",
                                "--mc-points",
                                QString::number(kTolerancePoints)};
    const QJsonObject analysis = Analysis(common);
    const QJsonArray parts = analysis["parts"].toArray();
    double figure = HUGE_VAL;
    for (const double hz : LogGrid(300.0, 3000.0, kTolerancePoints))
        figure = std::min(figure, GetParam().rejectionDb(parts, hz));

    const QJsonObject tolerance = analysis["tolerance"].toObject();
    const QJsonObject statistics = tolerance["min_rejection_db"].toObject();
    for (const char* key : {"mean", "p50", "p10", "p1", "worst"})
        EXPECT_TRUE(AbsolutelyClose(figure, statistics[key].toDouble(), kQuantileTolerance)) << key;
    EXPECT_TRUE(AbsolutelyClose(analysis["min_rejection_db"].toDouble(),
                                tolerance["estimate_db"].toDouble(), GetParam().tinyEstimateDb));

    const QString below = QString::number(figure - 0.5, 'g', 17);
    const QString above = QString::number(figure + 0.5, 'g', 17);
    EXPECT_EQ(1.0, Analysis(common + QStringList{"--target", below})["tolerance"]
                       .toObject()["yield"]
                       .toDouble());
    EXPECT_EQ(0.0, Analysis(common + QStringList{"--target", above})["tolerance"]
                       .toObject()["yield"]
                       .toDouble());
}

// The settings come back as given, the statistics in order (each quantile
// to the half bin of 0.001 dB it promises), the yield a share.
TEST_P(EveryFormsJson, ToleranceSettingsAsGiven)
{
    const QJsonObject tolerance =
        Analysis({"--tolerance-r", "0.5", "--tolerance-c", "2.5", "--distribution", "normal",
                  "--trials", "100", "--seed", "9007199254740991", "--mc-points", "17", "--target",
                  "40"})["tolerance"]
            .toObject();
    EXPECT_EQ(QString("normal"), tolerance["distribution"].toString());
    EXPECT_EQ(0.5, tolerance["tolerance_r_pct"].toDouble());
    EXPECT_EQ(2.5, tolerance["tolerance_c_pct"].toDouble());
    EXPECT_FALSE(tolerance["matched"].toBool());
    EXPECT_EQ(100, tolerance["trials"].toInt());
    EXPECT_EQ(9007199254740991.0, tolerance["seed"].toDouble());
    EXPECT_EQ(17, tolerance["points"].toInt());
    constexpr double kHalfBinDb = 0.0005;
    const QJsonObject statistics = tolerance["min_rejection_db"].toObject();
    EXPECT_LE(statistics["worst"].toDouble(), statistics["p1"].toDouble() + kHalfBinDb);
    EXPECT_LE(statistics["p1"].toDouble(), statistics["p10"].toDouble());
    EXPECT_LE(statistics["p10"].toDouble(), statistics["p50"].toDouble());
    const double yield = tolerance["yield"].toDouble();
    EXPECT_GE(yield, 0.0);
    EXPECT_LE(yield, 1.0);
}

// The seed fixes the trials, and the thread count changes nothing.
TEST_P(EveryFormsJson, SameSeedSameFiguresOnAnyThreadCount)
{
    const QStringList common =
        QStringList{"-f", "json",          "-n", "6",        "--resistors", "E96", "--tolerance-r",
                    "1",  "--tolerance-c", "5",  "--trials", "2000"} +
        Form();
    const std::string one = RunCalc(common + QStringList{"--threads", "1"}).out;
    const std::string three = RunCalc(common + QStringList{"--threads", "3"}).out;
    const std::string otherSeed = RunCalc(common + QStringList{"--seed", "2"}).out;
    ASSERT_FALSE(one.empty());
    EXPECT_EQ(one, three);
    EXPECT_NE(one, otherSeed);
}

// --target reaches the count of sections and comes back as given. Every form
// needs as many sections as the calculator's design: the first N whose
// suppression (the calculator's figure, checked in tests/calc) reaches the
// target. Each target stays clear of every design's figure by 0.1 dB.
TEST_P(EveryFormsJson, FewestSectionsForTheTarget)
{
    const struct
    {
        double low;
        double high;
        double target;
    } cases[] = {{300.0, 3000.0, 60.0}, {20.0, 20000.0, 80.0}};
    for (const auto& row : cases) {
        int expected = 0;
        for (int n = 1; expected == 0; ++n) {
            const double db = Calculate(n, row.low, row.high, 22.0).suppressionDb;
            ASSERT_GT(std::fabs(db - row.target), 0.1) << n;
            if (db >= row.target)
                expected = n;
        }
        const QJsonObject analysis =
            Analysis({"-l", QString::number(row.low), "-u", QString::number(row.high), "--target",
                      QString::number(row.target), "--points", "2"});
        EXPECT_EQ(row.target, analysis["target_db"].toDouble());
        EXPECT_EQ(expected, analysis["min_sections"].toInt()) << row.low << " " << row.high;
    }
}

// With an analysis option, today's output stays as it is and the analysis
// follows it: the table's lines first, the same JSON object with one more
// key, the same CSV.
TEST_P(EveryFormsJson, TheDesignsOutputStaysAsItIs)
{
    for (const char* format : {"table", "json", "csv"}) {
        SCOPED_TRACE(format);
        const QStringList design = {"-n", "5", "-l", "250", "-u", "4000", "-s", ",", "-f", format};
        const std::string plain = RunCalc(design).out;
        const std::string analysed = RunCalc(design + QStringList{"--points", "3"} + Form()).out;
        ASSERT_FALSE(plain.empty());
        if (std::string(format) == "json") {
            const std::size_t key = analysed.find(",\"analysis\":{");
            ASSERT_NE(std::string::npos, key);
            EXPECT_EQ(plain, analysed.substr(0, key) + "}\n");
        } else if (std::string(format) == "table") {
            EXPECT_EQ(plain, analysed.substr(0, plain.size()));
            EXPECT_EQ("\nParts ", analysed.substr(plain.size(), 7));
        } else {
            EXPECT_EQ(plain, analysed);
        }
    }
}

// Without --topology the analysis is the ring's.
TEST(AnalysisJson, PolyphaseIsTheDefaultForm)
{
    for (const char* format : {"table", "json", "csv"}) {
        SCOPED_TRACE(format);
        const QStringList analysed = {"-n", "5", "-s", ",", "-f", format, "--points", "3"};
        EXPECT_EQ(RunCalc(analysed).out,
                  RunCalc(analysed + QStringList{"--topology", "polyphase"}).out);
    }
}

// The optimal taper never loses more than the typed capacitor in every
// section (it starts there), keeps the matched rejection (exact parts), and
// --order best is whichever of the two orders, each run apart here, has the
// higher lowest gain.
TEST(AnalysisJson, TaperAndBestOrderRaiseTheLowestGain)
{
    const QStringList circuit = {"-n", "6", "--source-ohm", "1000", "--load-ohm", "100000"};
    for (const char* taper : {"none", "optimal"}) {
        SCOPED_TRACE(taper);
        double bestDb = -INFINITY;
        QString bestOrder;
        for (const char* order : {"ascending", "descending"}) {
            const QJsonObject analysis =
                AnalysisOf(circuit + QStringList{"--order", order, "--taper", taper});
            EXPECT_EQ(QString(taper), analysis["taper"].toString());
            const double minDb = analysis["gain_min_db"].toDouble();
            if (minDb > bestDb) {
                bestDb = minDb;
                bestOrder = order;
            }
        }
        const QJsonObject best =
            AnalysisOf(circuit + QStringList{"--order", "best", "--taper", taper});
        EXPECT_EQ(bestOrder, best["order"].toString());
        EXPECT_EQ(bestDb, best["gain_min_db"].toDouble());
    }
    for (const char* order : {"ascending", "descending"}) {
        SCOPED_TRACE(order);
        const QJsonObject plain = AnalysisOf(circuit + QStringList{"--order", order});
        const QJsonObject tapered =
            AnalysisOf(circuit + QStringList{"--order", order, "--taper", "optimal"});
        EXPECT_GE(tapered["gain_min_db"].toDouble(), plain["gain_min_db"].toDouble());
        // The same section frequencies up to a few ulp of R_j C_j: the exact
        // minimum moves by far less than 1e-9 dB.
        EXPECT_NEAR(plain["min_rejection_db"].toDouble(), tapered["min_rejection_db"].toDouble(),
                    1e-9);
    }
}

// parts run by the design's section number whatever the wiring order, each
// with the E24 value nearest its exact resistance.
TEST(AnalysisJson, PartsByDesignSectionInBothOrders)
{
    const CalculatorDesign design = Calculate(4, 300.0, 3000.0, 22.0);
    for (const char* order : {"ascending", "descending"}) {
        SCOPED_TRACE(order);
        const QJsonObject analysis =
            AnalysisOf({"-n", "4", "--resistors", "E24", "--fit", "nearest", "--order", order});
        EXPECT_EQ(QString(order), analysis["order"].toString());
        const QJsonArray parts = analysis["parts"].toArray();
        ASSERT_EQ(4, parts.size());
        for (int i = 0; i < 4; ++i) {
            const QJsonObject part = parts[i].toObject();
            const double exactOhm = design.ohm[static_cast<std::size_t>(i)];
            const double expectedOhm = NearestE24(exactOhm);
            EXPECT_EQ(i + 1, part["section"].toInt());
            EXPECT_EQ(expectedOhm, part["r_ohm"].toDouble()) << "exact R " << exactOhm;
            const QJsonArray resistors = part["resistors_ohm"].toArray();
            ASSERT_EQ(1, resistors.size());
            EXPECT_EQ(expectedOhm, resistors[0].toDouble());
            EXPECT_EQ(QString("single"), part["joined"].toString());
            EXPECT_EQ(22.0, part["c_nf"].toDouble());
            const double builtHz = 1.0 / (kTwoPi * expectedOhm * 22e-9);
            EXPECT_TRUE(RelativelyClose(builtHz, part["f_hz"].toDouble(), 8 * kEps));
            // F_j exact is the calculator's; the error in percent to 1e-9 of a
            // percent, beyond the rounding of the quotient.
            EXPECT_TRUE(
                AbsolutelyClose((builtHz / design.hz[static_cast<std::size_t>(i)] - 1.0) * 100.0,
                                part["f_error_pct"].toDouble(), 1e-9));
        }
    }
}

// The ring's terminations as given, the load capacitance whatever way the
// program holds it in farads; matched parts have no quick estimate.
TEST(AnalysisJson, TerminationsAndMatchingAsGiven)
{
    for (const double nf : {22.0, 15.0, 4.7, 33.0, 0.1, 100.0, 2.2}) {
        const QJsonObject analysis =
            AnalysisOf({"-n", "2", "--load-nf", QString::number(nf, 'g', 17), "--points", "2"});
        EXPECT_EQ(nf, analysis["load_nf"].toDouble()) << nf;
    }
    const QJsonObject analysis =
        AnalysisOf({"--source-ohm", "600", "--load-ohm", "1e4", "--points", "2", "--tolerance-r",
                    "1", "--trials", "64", "--matched"});
    EXPECT_EQ(600.0, analysis["source_ohm"].toDouble());
    EXPECT_EQ(10000.0, analysis["load_ohm"].toDouble());
    EXPECT_EQ(QString("push-pull"), analysis["drive"].toString());
    const QJsonObject tolerance = analysis["tolerance"].toObject();
    EXPECT_TRUE(tolerance["matched"].toBool());
    EXPECT_TRUE(tolerance["estimate_db"].isNull()) << "no quick estimate for matched parts";
}

// --matched is the plan sorting both kinds to identical parts: the same
// tolerance study to the last bit, and the plan named in the JSON.
TEST(AnalysisJson, MatchedIsBothKindsSortedToIdenticalParts)
{
    const QStringList common = {"-n", "6",        "--tolerance-r", "1",        "--tolerance-c",
                                "5",  "--trials", "1000",          "--target", "50"};
    const QJsonObject flag = AnalysisOf(common + QStringList{"--matched"})["tolerance"].toObject();
    const QJsonObject plan =
        AnalysisOf(common + QStringList{"--match", "both", "--match-pct", "0"})["tolerance"]
            .toObject();
    EXPECT_EQ(flag, plan);
    EXPECT_EQ(QString("both"), plan["match"].toString());
    EXPECT_EQ(0.0, plan["match_pct"].toDouble());
    EXPECT_TRUE(plan["matched"].toBool());
    const QJsonObject loose =
        AnalysisOf(common + QStringList{"--match", "capacitors"})["tolerance"].toObject();
    EXPECT_EQ(QString("capacitors"), loose["match"].toString());
    EXPECT_EQ(0.5, loose["match_pct"].toDouble()) << "the default M";
    EXPECT_FALSE(loose["matched"].toBool());
}

// The yield study: its keys in order, the plans in the order of least
// sorting, the goal as a fraction, and the same study on any thread count.
TEST(AnalysisJson, YieldStudyAsItsKeysSay)
{
    const QStringList common = {
        "-n",       "6",    "--resistors", "E96", "--tolerance-r", "1", "--tolerance-c", "5",
        "--trials", "1024", "--target",    "40",  "--yield",       "90"};
    const calc_process::Run run = RunCalc(QStringList{"-f", "json", "--threads", "1"} + common);
    ASSERT_EQ(0, run.exitCode) << run.err;
    const std::map<std::string, std::vector<std::string>> keys = {
        {"analysis.yield_study", KeysOf({"goal", "sections", "min_sections", "plans", "recommended",
                                         "buy", "tighter_parts"})},
        {"analysis.yield_study.sections[]",
         KeysOf({"n", "design_db", "built_db", "p50_db", "p10_db", "yield"})},
        {"analysis.yield_study.plans[]", KeysOf({"match", "yield", "min_sections", "buy"})},
        {"analysis.yield_study.recommended", KeysOf({"match", "n", "options"})},
        {"analysis.yield_study.buy",
         KeysOf({"match", "n", "resistors_per_section", "capacitors", "capacitor_values"})},
        {"analysis.yield_study.tighter_parts",
         KeysOf(
             {"kind", "tolerance_pct", "resistors_next_yield", "capacitors_next_yield", "grades"})},
        {"analysis.yield_study.tighter_parts.grades[]",
         KeysOf({"tolerance_pct", "yield", "min_sections", "parts", "options"})},
    };
    for (const testing_support::ObjectKeys& object : testing_support::ObjectsInOrder(run.out)) {
        const auto expected = keys.find(object.path);
        if (expected != keys.end()) {
            EXPECT_EQ(expected->second, object.keys) << object.path;
        }
    }
    const QJsonObject study =
        calc_process::ParseObject(run.out)["analysis"].toObject()["yield_study"].toObject();
    EXPECT_EQ(0.9, study["goal"].toDouble());
    const QJsonArray plans = study["plans"].toArray();
    ASSERT_EQ(4, plans.size());
    const char* names[] = {"none", "resistors", "capacitors", "both"};
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ(QString(names[p]), plans[p].toObject()["match"].toString());
    // The plan in use sorts nothing: no count of either kind.
    const QJsonObject buy = study["buy"].toObject();
    EXPECT_EQ(QString("none"), buy["match"].toString());
    EXPECT_EQ(6, buy["n"].toInt());
    EXPECT_TRUE(buy["resistors_per_section"].isNull());
    EXPECT_TRUE(buy["capacitors"].isNull());
    EXPECT_EQ(run.out, RunCalc(QStringList{"-f", "json", "--threads", "2"} + common).out);
    EXPECT_TRUE(AnalysisOf({"--target", "40"})["yield_study"].isNull());
}

// The options the table and the JSON give for the recommendation, and for
// the first tighter grade that reaches the goal, when run: the plan in force at that count of
// sections, which its own search finds to be the fewest for the goal.
TEST(AnalysisJson, RecommendedOptionsGiveTheRecommendedFigures)
{
    const QStringList common = {
        "--resistors", "E96", "--tolerance-r", "1",  "--tolerance-c", "5", "--trials", "1024",
        "--target",    "40",  "--yield",       "90", "--threads",     "2", "-f",       "json"};
    const calc_process::Run run = RunCalc(QStringList{"-n", "6"} + common);
    ASSERT_EQ(0, run.exitCode) << run.err;
    const QJsonObject study =
        calc_process::ParseObject(run.out)["analysis"].toObject()["yield_study"].toObject();
    const QJsonObject recommended = study["recommended"].toObject();
    ASSERT_FALSE(recommended.isEmpty());
    const QString options = recommended["options"].toString();
    EXPECT_EQ(QString("-n %1 --match %2 --match-pct 0.5")
                  .arg(recommended["n"].toInt())
                  .arg(recommended["match"].toString()),
              options);
    const auto runWith = [&](const QString& given) {
        // The options given last, as a user adds them to the command.
        const calc_process::Run again = RunCalc(common + given.split(' '));
        EXPECT_EQ(0, again.exitCode) << again.err;
        return calc_process::ParseObject(again.out)["analysis"].toObject();
    };
    const QJsonObject applied = runWith(options);
    const QJsonObject appliedStudy = applied["yield_study"].toObject();
    EXPECT_EQ(recommended["match"].toString(), applied["tolerance"].toObject()["match"].toString());
    EXPECT_EQ(recommended["n"].toInt(), appliedStudy["min_sections"].toInt());
    EXPECT_EQ(recommended, appliedStudy["recommended"].toObject());
    // The plan's buy at its fewest sections is what the applied plan buys.
    for (const QJsonValue plan : study["plans"].toArray())
        if (plan.toObject()["match"] == recommended["match"]) {
            EXPECT_EQ(plan.toObject()["buy"].toObject(), appliedStudy["buy"].toObject());
        }

    const QJsonObject tighter = study["tighter_parts"].toObject();
    EXPECT_EQ(QString("capacitors"), tighter["kind"].toString());
    for (const QJsonValue value : tighter["grades"].toArray()) {
        const QJsonObject grade = value.toObject();
        if (grade["min_sections"].isNull())
            continue;
        SCOPED_TRACE(grade["options"].toString().toStdString());
        const QJsonObject graded = runWith(grade["options"].toString());
        EXPECT_EQ(grade["tolerance_pct"].toDouble(),
                  graded["tolerance"].toObject()["tolerance_c_pct"].toDouble());
        EXPECT_EQ(QString("none"), graded["tolerance"].toObject()["match"].toString());
        EXPECT_EQ(grade["min_sections"].toInt(),
                  graded["yield_study"].toObject()["min_sections"].toInt());
        break; // one grade run is enough: each runs the whole study again
    }
}

// With a source and a load the best common capacitor of the series; run
// with it (-c), the network's own lowest gain is the figure given, and the
// same capacitor stays the best. Without either, none.
TEST(AnalysisJson, BestCapacitorForASourceAndALoad)
{
    const QStringList common = {"-n",           "6",    "-l",         "300",   "-u", "3000",
                                "--source-ohm", "1000", "--load-ohm", "100000"};
    const QJsonObject analysis = AnalysisOf(common);
    const QJsonObject best = analysis["best_capacitor"].toObject();
    ASSERT_FALSE(best.isEmpty());
    EXPECT_EQ(4, best.size()) << "capacitance_nf, series, gain_min_db, nf_max_db";
    EXPECT_EQ(QString("E6"), best["series"].toString());
    EXPECT_GE(best["gain_min_db"].toDouble(), analysis["gain_min_db"].toDouble());
    const QJsonObject taken = AnalysisOf(
        common + QStringList{"-c", QString::number(best["capacitance_nf"].toDouble(), 'g', 17)});
    EXPECT_TRUE(testing_support::AbsolutelyClose(best["gain_min_db"].toDouble(),
                                                 taken["gain_min_db"].toDouble(), 1e-9));
    EXPECT_TRUE(testing_support::AbsolutelyClose(best["nf_max_db"].toDouble(),
                                                 taken["nf_max_db"].toDouble(), 1e-9));
    EXPECT_EQ(best, taken["best_capacitor"].toObject());
    EXPECT_TRUE(AnalysisOf({"-n", "6"})["best_capacitor"].isNull());

    const calc_process::Run table = RunCalc(common);
    ASSERT_EQ(0, table.exitCode) << table.err;
    EXPECT_NE(std::string::npos, table.out.find("Best common capacitor"));
}

// The table's gain in the band, a loss through a source and a load, reads
// cut down from the JSON's exact figures: never a smaller loss than computed.
TEST(AnalysisTable, GainInTheBandIsCutTowardTheWorseSide)
{
    const QStringList design = {"-n",           "6",    "-c",         "22",    "--resistors", "E24",
                                "--source-ohm", "1000", "--load-ohm", "100000"};
    const QJsonObject analysis = AnalysisOf(QStringList{"-f", "json"} + design);
    const double minDb = analysis["gain_min_db"].toDouble();
    const double maxDb = analysis["gain_max_db"].toDouble();
    ASSERT_LT(maxDb, 0.0) << "the source and the load make the band's gain a loss";
    const calc_process::Run table = RunCalc(design);
    ASSERT_EQ(table.exitCode, 0) << table.err;
    const std::string expected = testing_support::CutDownModel(minDb, 2, ".") + " to " +
                                 testing_support::CutDownModel(maxDb, 2, ".");
    std::string line;
    for (const std::string& candidate : testing_support::Split(table.out, '\n'))
        if (candidate.rfind("Gain of ", 0) == 0)
            line = candidate;
    ASSERT_FALSE(line.empty()) << table.out;
    EXPECT_TRUE(line.size() >= expected.size() &&
                line.compare(line.size() - expected.size(), expected.size(), expected) == 0)
        << "expected the row to end with " << expected << "\n"
        << line;
}

} // namespace
