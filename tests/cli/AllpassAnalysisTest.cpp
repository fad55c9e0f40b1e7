// SPDX-License-Identifier: GPL-3.0-or-later
// quadrature-calc's analysis of the all-pass pair (--topology allpass) as a
// whole process: the JSON's shape and key order, the chains, the poles
// against published values, the rejection against the polyphase network's
// (the two agree for ideal parts), the tolerance study against the pair's
// own rejection evaluated here, the table, and the design's output left as
// it is.
#include "CalcProcess.h"
#include "NumericCompare.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <complex>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace {

using calc_process::ParseObject;
using calc_process::RunCalc;
using testing_support::AbsolutelyClose;
using testing_support::Digits17;

constexpr double kTwoPi = 2.0 * std::numbers::pi;

const QStringList kAllpass = {"--topology", "allpass"};

std::vector<std::string> KeysOf(const std::initializer_list<const char*> keys)
{
    return {keys.begin(), keys.end()};
}

// Every object of the all-pass JSON by its path, with its keys in order: the
// polyphase network's keys in the same order, gain_ohm and topology last in
// the analysis, chain last in each part.
const std::map<std::string, std::vector<std::string>> kObjectKeys = {
    {"", KeysOf({"inputs", "suppression_db", "suppression_text", "sections", "analysis"})},
    {"inputs", KeysOf({"sections", "low_hz", "high_hz", "capacitance_nf"})},
    {"sections[]", KeysOf({"label", "f_hz", "r_kohm", "f_text", "r_text"})},
    {"analysis",
     KeysOf({"resistors", "fit", "capacitors", "drive", "source_ohm", "load_ohm", "load_nf",
             "order", "parts", "min_rejection_db", "min_rejection_hz", "response", "tolerance",
             "target_db", "min_sections", "yield_study", "gain_ohm", "topology"})},
    {"analysis.parts[]", KeysOf({"section", "r_ohm", "resistors_ohm", "joined", "c_nf", "f_hz",
                                 "f_error_pct", "chain"})},
    {"analysis.response[]",
     KeysOf({"f_hz", "rejection_db", "gain_db", "phase_error_deg", "amplitude_error_db"})},
    {"analysis.tolerance",
     KeysOf({"distribution", "tolerance_r_pct", "tolerance_c_pct", "matched", "trials", "seed",
             "points", "estimate_db", "min_rejection_db", "yield", "match", "match_pct"})},
    {"analysis.tolerance.min_rejection_db", KeysOf({"mean", "p50", "p10", "p1", "worst"})},
};

QJsonObject Analysis(const QStringList& arguments)
{
    const calc_process::Run run = RunCalc(QStringList{"-f", "json"} + arguments);
    EXPECT_EQ(0, run.exitCode) << run.err;
    return ParseObject(run.out)["analysis"].toObject();
}

TEST(AllpassAnalysis, EveryObjectHasItsKeysInOrder)
{
    const calc_process::Run run =
        RunCalc(QStringList{"-f", "json", "-n", "3", "--points", "5", "--tolerance-r", "1",
                            "--trials", "64", "--target", "30"} +
                kAllpass);
    ASSERT_EQ(0, run.exitCode) << run.err;
    std::map<std::string, int> seen;
    for (const calc_process::ObjectKeys& object : calc_process::ObjectsInOrder(run.out)) {
        ++seen[object.path];
        const auto expected = kObjectKeys.find(object.path);
        ASSERT_NE(kObjectKeys.end(), expected) << "unexpected object at " << object.path;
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
}

// The circuit the pair is analysed in, and odd sections in chain A.
TEST(AllpassAnalysis, CircuitKeysAndChains)
{
    for (const int sections : {1, 4, 7}) {
        SCOPED_TRACE(sections);
        const QJsonObject analysis =
            Analysis(kAllpass + QStringList{"-n", QString::number(sections), "--points", "2",
                                            "--gain-ohm", "4700"});
        EXPECT_EQ(QString("allpass"), analysis["topology"].toString());
        EXPECT_EQ(4700.0, analysis["gain_ohm"].toDouble());
        EXPECT_EQ(QString("single-ended"), analysis["drive"].toString());
        EXPECT_EQ(0.0, analysis["source_ohm"].toDouble());
        EXPECT_TRUE(analysis["load_ohm"].isNull());
        EXPECT_TRUE(analysis["load_nf"].isNull());
        EXPECT_EQ(QString("ascending"), analysis["order"].toString());
        const QJsonArray parts = analysis["parts"].toArray();
        ASSERT_EQ(sections, parts.size());
        for (int i = 0; i < sections; ++i) {
            const QJsonObject part = parts[i].toObject();
            EXPECT_EQ(i + 1, part["section"].toInt());
            EXPECT_EQ(QString(i % 2 == 0 ? "A" : "B"), part["chain"].toString()) << i + 1;
        }
    }
    EXPECT_EQ(10000.0, Analysis(kAllpass + QStringList{"--points", "2"})["gain_ohm"].toDouble())
        << "the default gain resistors";
}

// With exact resistors on the design's capacitor each part's f_hz is the
// design's pole p_n, given to the digits published with the all-pass rule:
// 300 .. 3000 Hz, M = 4: 143.6, 566.4, 1589, 6266 Hz; 15 Hz .. 15 kHz,
// M = 12: tau_1 = 0.0301 s. Each is held to half a unit of its last digit.
// The poles pair off as p_n p_(M+1-n) = lowHz highHz (an identity; to the
// rounding of the poles, 8 epsilon).
TEST(AllpassAnalysis, PolesAgainstPublishedValues)
{
    const QJsonArray parts = Analysis(kAllpass + QStringList{"--points", "2"})["parts"].toArray();
    ASSERT_EQ(4, parts.size());
    const double published[][2] = {{143.6, 0.05}, {566.4, 0.05}, {1589.0, 0.5}, {6266.0, 0.5}};
    for (int i = 0; i < 4; ++i) {
        const QJsonObject part = parts[i].toObject();
        EXPECT_TRUE(AbsolutelyClose(published[i][0], part["f_hz"].toDouble(), published[i][1]))
            << "section " << i + 1;
        // Exact parts: the built pole is the designed one but for the
        // rounding of R C, a few epsilon, in percent.
        EXPECT_TRUE(AbsolutelyClose(0.0, part["f_error_pct"].toDouble(),
                                    100.0 * 4.0 * testing_support::kEps));
        const double partner = parts[3 - i].toObject()["f_hz"].toDouble();
        EXPECT_TRUE(testing_support::RelativelyClose(
            300.0 * 3000.0, part["f_hz"].toDouble() * partner, 8 * testing_support::kEps));
    }
    const QJsonArray wide = Analysis(kAllpass + QStringList{"-n", "12", "-l", "15", "-u", "15000",
                                                            "--points", "2"})["parts"]
                                .toArray();
    const double tau1 = 1.0 / (kTwoPi * wide[0].toObject()["f_hz"].toDouble());
    EXPECT_TRUE(AbsolutelyClose(0.0301, tau1, 0.00005));
}

// For ideal parts the pair rejects as the polyphase network of as many
// sections at every frequency, and both reach the calculator's suppression:
// the polyphase run with exact resistors is the design's network, matched,
// unloaded, from an ideal source. Compared as leakage 10^(-dB / 20), to 1e-6
// dB of it plus 1e-13 absolute for the last bits of two double-precision
// evaluations where the leakage is tiny, near a zero of the rejection; at a
// zero itself the rejection may be infinite, written null (leakage 0).
TEST(AllpassAnalysis, RejectionEqualsThePolyphaseNetworks)
{
    const QStringList cases[] = {
        {"-n", "4"},
        {"-n", "7", "-l", "15", "-u", "15000"},
        {"-n", "1", "-l", "1000", "-u", "2000"},
        {"-n", "12", "-l", "20", "-u", "20000"},
    };
    constexpr double kRelativeLeakage = 1e-6 / 8.685889638065037; // 1e-6 dB
    constexpr double kAbsoluteLeakage = 1e-13;
    const auto leakage = [](const QJsonValue& db) {
        return db.isNull() ? 0.0 : std::pow(10.0, -db.toDouble() / 20.0);
    };
    for (const QStringList& design : cases) {
        SCOPED_TRACE(design.join(' ').toStdString());
        const QStringList common = design + QStringList{"--points", "61"};
        const calc_process::Run polyphaseRun = RunCalc(QStringList{"-f", "json"} + common);
        ASSERT_EQ(0, polyphaseRun.exitCode) << polyphaseRun.err;
        const QJsonObject document = ParseObject(polyphaseRun.out);
        const QJsonObject polyphase = document["analysis"].toObject();
        const QJsonObject allpass = Analysis(common + kAllpass);

        EXPECT_TRUE(AbsolutelyClose(polyphase["min_rejection_db"].toDouble(),
                                    allpass["min_rejection_db"].toDouble(), 1e-6));
        EXPECT_TRUE(AbsolutelyClose(document["suppression_db"].toDouble(),
                                    allpass["min_rejection_db"].toDouble(), 1e-6));
        const QJsonArray a = polyphase["response"].toArray();
        const QJsonArray b = allpass["response"].toArray();
        ASSERT_EQ(a.size(), b.size());
        for (int i = 0; i < a.size(); ++i) {
            const double hz = a[i].toObject()["f_hz"].toDouble();
            EXPECT_EQ(hz, b[i].toObject()["f_hz"].toDouble());
            const double expected = leakage(a[i].toObject()["rejection_db"]);
            const double actual = leakage(b[i].toObject()["rejection_db"]);
            EXPECT_TRUE(
                AbsolutelyClose(expected, actual, kRelativeLeakage * expected + kAbsoluteLeakage))
                << "leakage at " << Digits17(hz) << " Hz";
        }
    }
}

// The pair's rejection from its parts: A and B the products of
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

// Parts perturbed by a millionth of a percent are the nominal parts: every
// statistic of the Monte Carlo is the built pair's least rejection over the
// study's points (log-spaced over the band, ends included), evaluated here
// from the JSON's parts. The quantiles promise half a bin of 0.001 dB; 1e-5
// dB more covers the perturbation. The quick estimate adds to the exact
// minimum's leakage (7e-3 here) the root-mean-square leakage of the
// deviations, a few times 1e-8: under 1e-4 dB.
TEST(AllpassAnalysis, TinyTolerancesGiveThePairsFigure)
{
    constexpr int kTolerancePoints = 65;
    constexpr double kQuantileTolerance = 0.0005 + 1e-5;
    const QJsonObject analysis = Analysis(
        kAllpass + QStringList{"-n", "5", "--resistors", "E24", "--capacitors", "E12",
                               "--tolerance-r", "1e-6", "--tolerance-c", "1e-6", "--trials", "128",
                               "--mc-points", QString::number(kTolerancePoints)});
    const QJsonArray parts = analysis["parts"].toArray();
    double figure = HUGE_VAL;
    for (int i = 0; i < kTolerancePoints; ++i) {
        const double hz =
            i == kTolerancePoints - 1
                ? 3000.0
                : 300.0 * std::pow(10.0, static_cast<double>(i) / (kTolerancePoints - 1));
        figure = std::min(figure, PairRejectionDb(parts, hz));
    }
    const QJsonObject tolerance = analysis["tolerance"].toObject();
    EXPECT_FALSE(tolerance["matched"].toBool());
    const QJsonObject statistics = tolerance["min_rejection_db"].toObject();
    for (const char* key : {"mean", "p50", "p10", "p1", "worst"})
        EXPECT_TRUE(AbsolutelyClose(figure, statistics[key].toDouble(), kQuantileTolerance)) << key;
    EXPECT_TRUE(AbsolutelyClose(analysis["min_rejection_db"].toDouble(),
                                tolerance["estimate_db"].toDouble(), 1e-4));
}

// Real tolerances cost rejection: the statistics in order, all below the
// built pair's minimum.
TEST(AllpassAnalysis, TolerancesLowerTheRejection)
{
    const QJsonObject analysis =
        Analysis(kAllpass + QStringList{"-n", "6", "--tolerance-r", "1", "--tolerance-c", "2",
                                        "--trials", "500", "--target", "40"});
    const QJsonObject statistics = analysis["tolerance"].toObject()["min_rejection_db"].toObject();
    EXPECT_LE(statistics["worst"].toDouble(), statistics["p1"].toDouble());
    EXPECT_LE(statistics["p1"].toDouble(), statistics["p10"].toDouble());
    EXPECT_LE(statistics["p10"].toDouble(), statistics["p50"].toDouble());
    EXPECT_LT(statistics["p50"].toDouble(), analysis["min_rejection_db"].toDouble());
    const double yield = analysis["tolerance"].toObject()["yield"].toDouble();
    EXPECT_GE(yield, 0.0);
    EXPECT_LE(yield, 1.0);
}

// The table: the pair's circuit, a parts table with each section's chain
// and pole, then the results as for the polyphase network.
TEST(AllpassAnalysis, TableOfChainsAndPoles)
{
    const calc_process::Run run =
        RunCalc(kAllpass + QStringList{"-n", "5", "-s", ",", "--resistors", "E12", "--fit", "pairs",
                                       "--gain-ohm", "4700", "--target", "30"});
    ASSERT_EQ(0, run.exitCode) << run.err;
    const QStringList lines = QString::fromStdString(run.out).split('\n');
    const auto header = lines.indexOf(QRegularExpression(
        "^Section  Chain  Pole \\(Hz\\)  R exact \\(kOhm\\)  Resistor\\s+C \\(nF\\)  "
        "Pole built \\(Hz\\)  Error \\(%\\)$"));
    ASSERT_GT(header, 0) << run.out;
    EXPECT_TRUE(
        lines[header - 3].startsWith("Parts    resistors E12 (pairs fit), capacitors given"));
    EXPECT_EQ(QString("Circuit  two all-pass chains, single-ended drive, ideal op-amps, gain "
                      "resistors 4700 Ohm"),
              lines[header - 2]);
    // The pole column is the design's pole of the JSON, cut to one decimal.
    const QJsonArray parts =
        Analysis(kAllpass + QStringList{"-n", "5", "--points", "2"})["parts"].toArray();
    for (int section = 1; section <= 5; ++section) {
        const QString& row = lines[header + section];
        const QStringList cells = row.split(QRegularExpression("\\s{2,}"), Qt::SkipEmptyParts);
        ASSERT_GE(cells.size(), 8) << row.toStdString();
        EXPECT_EQ(QString::number(section), cells[0].trimmed());
        EXPECT_EQ(QString(section % 2 == 1 ? "A" : "B"), cells[1]);
        const double pole = parts[section - 1].toObject()["f_hz"].toDouble();
        EXPECT_EQ(QString::number(std::trunc(pole * 10.0) / 10.0, 'f', 1).replace('.', ','),
                  cells[2]);
    }
    EXPECT_TRUE(lines[header + 7].startsWith("Rejection of the parts (dB)"));
    EXPECT_TRUE(lines[header + 8].startsWith("Fewest sections for 30 dB"));
}

// --topology polyphase names the default: the same output as without it
// apart from adding the analysis, which names its form last. --topology allpass keeps the design's
// output (the calculator's polyphase design) and adds the pair's analysis.
TEST(AllpassAnalysis, TheDesignsOutputStaysAsItIs)
{
    for (const char* format : {"table", "json", "csv"}) {
        SCOPED_TRACE(format);
        const QStringList design = {"-n", "5", "-l", "250", "-u", "4000", "-s", ",", "-f", format};
        const std::string plain = RunCalc(design).out;
        const std::string analysed = RunCalc(design + QStringList{"--points", "3"}).out;
        const std::string polyphase =
            RunCalc(design + QStringList{"--points", "3", "--topology", "polyphase"}).out;
        const std::string allpass = RunCalc(design + QStringList{"--points", "3"} + kAllpass).out;
        ASSERT_FALSE(plain.empty());
        EXPECT_EQ(analysed, polyphase);
        if (std::string(format) == "json") {
            EXPECT_NE(std::string::npos, polyphase.find(",\"topology\":\"polyphase\"}"));
            const std::size_t key = allpass.find(",\"analysis\":{");
            ASSERT_NE(std::string::npos, key);
            EXPECT_EQ(plain, allpass.substr(0, key) + "}\n");
        } else if (std::string(format) == "table") {
            EXPECT_EQ(plain, allpass.substr(0, plain.size()));
            EXPECT_EQ("\nParts ", allpass.substr(plain.size(), 7));
        } else {
            EXPECT_EQ(plain, allpass);
        }
    }
}

} // namespace
