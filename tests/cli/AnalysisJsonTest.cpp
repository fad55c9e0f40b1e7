// SPDX-License-Identifier: GPL-3.0-or-later
// quadrature-calc's analysis JSON as a whole process: its shape and key
// order, the parts by design section, and numbers held to references written
// here: the product formula of a matched network, the E24 table, brute-force
// searches. The design's own figures come from the calculator.
#include "CalcProcess.h"
#include "NumericCompare.h"
#include "QuadratureNetwork.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace {

using calc_process::ParseObject;
using calc_process::RunCalc;
using testing_support::AbsolutelyClose;
using testing_support::kEps;
using testing_support::RelativelyClose;

// The resolution the Monte-Carlo figure's quantiles promise (half a bin of
// 0.001 dB), and room for a part perturbed by 1e-8 relative, which moves a
// rejection of some tens of dB by well under 1e-5 dB.
constexpr double kNominalQuantileTolerance = 0.0005 + 1e-5;

// The search below finds the minimum to about 1e-12 in ln f, where the
// rejection is flat: its value to far better than 1e-9 dB.
constexpr double kMinimumDbTolerance = 1e-9;
// ...and its frequency to the square root of that flatness.
constexpr double kMinimumHzTolerance = 1e-5;

// The product formula evaluated twice, here and in the program, in double:
// a few ulps of each factor, amplified where the rejection is steep.
constexpr double kRejectionDbTolerance = 1e-9;

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// IEC 60063's E24 series, one decade.
constexpr int kE24[] = {10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30,
                        33, 36, 39, 43, 47, 51, 56, 62, 68, 75, 82, 91};

struct CalculatorDesign
{
    std::vector<double> hz;
    std::vector<double> ohm;
};

CalculatorDesign Calculate(int n, double low, double high, double capacitanceNf)
{
    const auto count = static_cast<std::size_t>(n);
    CalculatorDesign design{std::vector<double>(count), std::vector<double>(count)};
    CQuadratureNetwork network;
    network.Calculate(n, low, high, capacitanceNf, design.hz.data(), design.ohm.data());
    for (double& r : design.ohm)
        r *= 1000.0;
    return design;
}

// The double nearest to mantissa * 10^exponent, read from its decimal text.
double Decimal(int mantissa, int exponent)
{
    const std::string text = std::to_string(mantissa) + "e" + std::to_string(exponent);
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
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

struct Minimum
{
    double db;
    double hz;
};

// The minimum over [low, high] by brute force: a fine log grid, then a
// golden-section search around its lowest point.
Minimum BruteForceMinimum(double low, double high, const std::vector<double>& sectionHz)
{
    constexpr int kGridPoints = 20001;
    constexpr int kGoldenSteps = 200;
    const std::vector<double> grid = LogGrid(low, high, kGridPoints);
    std::size_t lowest = 0;
    for (std::size_t i = 0; i < grid.size(); ++i)
        if (ProductRejectionDb(grid[i], sectionHz) < ProductRejectionDb(grid[lowest], sectionHz))
            lowest = i;
    double a = std::log(grid[lowest == 0 ? 0 : lowest - 1]);
    double b = std::log(grid[std::min(lowest + 1, grid.size() - 1)]);
    const auto at = [&](double lnf) { return ProductRejectionDb(std::exp(lnf), sectionHz); };
    const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
    for (int step = 0; step < kGoldenSteps && b - a > 1e-14; ++step) {
        const double c = b - ratio * (b - a);
        const double d = a + ratio * (b - a);
        if (at(c) <= at(d))
            b = d;
        else
            a = c;
    }
    const double hz = std::exp((a + b) / 2.0);
    return {ProductRejectionDb(hz, sectionHz), hz};
}

std::vector<std::string> KeysOf(const std::initializer_list<const char*> keys)
{
    return {keys.begin(), keys.end()};
}

// Every object the JSON holds, by its path, with its keys in order.
const std::map<std::string, std::vector<std::string>> kObjectKeys = {
    {"", KeysOf({"inputs", "suppression_db", "suppression_text", "sections", "analysis"})},
    {"inputs", KeysOf({"sections", "low_hz", "high_hz", "capacitance_nf"})},
    {"sections[]", KeysOf({"label", "f_hz", "r_kohm", "f_text", "r_text"})},
    {"analysis",
     KeysOf({"resistors", "fit", "capacitors", "drive", "source_ohm", "load_ohm", "load_nf",
             "order", "parts", "min_rejection_db", "min_rejection_hz", "response", "tolerance",
             "target_db", "min_sections", "yield_study", "topology"})},
    {"analysis.parts[]",
     KeysOf({"section", "r_ohm", "resistors_ohm", "joined", "c_nf", "f_hz", "f_error_pct"})},
    {"analysis.response[]",
     KeysOf({"f_hz", "rejection_db", "gain_db", "phase_error_deg", "amplitude_error_db"})},
    {"analysis.tolerance",
     KeysOf({"distribution", "tolerance_r_pct", "tolerance_c_pct", "matched", "trials", "seed",
             "points", "estimate_db", "min_rejection_db", "yield", "match", "match_pct"})},
    {"analysis.tolerance.min_rejection_db", KeysOf({"mean", "p50", "p10", "p1", "worst"})},
    {"analysis.yield_study",
     KeysOf({"goal", "sections", "min_sections", "plans", "recommended", "buy"})},
    {"analysis.yield_study.sections[]",
     KeysOf({"n", "design_db", "built_db", "p50_db", "p10_db", "yield"})},
    {"analysis.yield_study.plans[]", KeysOf({"match", "yield", "min_sections"})},
    {"analysis.yield_study.recommended", KeysOf({"match", "n"})},
    {"analysis.yield_study.buy", KeysOf({"resistors_per_section", "capacitors"})},
};

QJsonObject Analysis(const QStringList& arguments)
{
    const calc_process::Run run = RunCalc(QStringList{"-f", "json"} + arguments);
    EXPECT_EQ(0, run.exitCode) << run.err;
    return ParseObject(run.out)["analysis"].toObject();
}

TEST(AnalysisJson, EveryObjectHasItsKeysInOrder)
{
    const calc_process::Run run =
        RunCalc({"-f", "json", "-n", "3", "--points", "5", "--tolerance-r", "1", "--trials", "64",
                 "--target", "30", "--yield", "90"});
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
                                               {"analysis.tolerance.min_rejection_db", 1},
                                               {"analysis.yield_study", 1},
                                               {"analysis.yield_study.plans[]", 4},
                                               {"analysis.yield_study.recommended", 1},
                                               {"analysis.yield_study.buy", 1}};
    EXPECT_GE(seen["analysis.yield_study.sections[]"], 1) << "the counts tried";
    seen.erase("analysis.yield_study.sections[]");
    EXPECT_EQ(counts, seen);
    EXPECT_EQ(run.out.size() - 1, run.out.find('\n')) << "one line";
}

TEST(AnalysisJson, AbsentValuesAreNull)
{
    const QJsonObject analysis = Analysis({"--points", "2"});
    for (const char* key : {"load_ohm", "load_nf", "tolerance", "target_db", "min_sections"})
        EXPECT_TRUE(analysis[key].isNull()) << key;
    EXPECT_TRUE(Analysis({"--tolerance-r", "1", "--trials", "64", "--matched"})["tolerance"]
                    .toObject()["estimate_db"]
                    .isNull())
        << "no quick estimate for matched parts";
    EXPECT_TRUE(Analysis({"--tolerance-r", "1", "--trials", "64"})["tolerance"]
                    .toObject()["yield"]
                    .isNull())
        << "no yield without a target";
    // 300 dB (the highest target) over twelve decades needs more than 200.
    EXPECT_TRUE(Analysis({"-l", "1e-6", "-u", "1e6", "--target", "300"})["min_sections"].isNull())
        << "more sections than are reported";
}

// parts run by the design's section number whatever the wiring order, each
// with the E24 value nearest its exact resistance.
TEST(AnalysisJson, PartsByDesignSectionInBothOrders)
{
    const CalculatorDesign design = Calculate(4, 300.0, 3000.0, 22.0);
    for (const char* order : {"ascending", "descending"}) {
        SCOPED_TRACE(order);
        const QJsonObject analysis =
            Analysis({"-n", "4", "--resistors", "E24", "--fit", "nearest", "--order", order});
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

// A pair is two values of the series that make the resistance together; the
// parts listed make r_ohm.
TEST(AnalysisJson, PairsMakeTheirResistance)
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

// The capacitances as given, whatever way the program holds them in farads.
TEST(AnalysisJson, CapacitancesReadAsGiven)
{
    for (const double nf : {22.0, 15.0, 4.7, 33.0, 0.1, 100.0, 2.2}) {
        const QString text = QString::number(nf, 'g', 17);
        const QJsonObject analysis =
            Analysis({"-n", "2", "-c", text, "--load-nf", text, "--points", "2"});
        EXPECT_EQ(nf, analysis["parts"].toArray()[0].toObject()["c_nf"].toDouble()) << nf;
        EXPECT_EQ(nf, analysis["load_nf"].toDouble()) << nf;
    }
    const QJsonObject analysis = Analysis({"--source-ohm", "600", "--load-ohm", "1e4"});
    EXPECT_EQ(600.0, analysis["source_ohm"].toDouble());
    EXPECT_EQ(10000.0, analysis["load_ohm"].toDouble());
    EXPECT_EQ(QString("push-pull"), analysis["drive"].toString());
}

// A matched network: the minimum and the response are the product formula's
// at the built section frequencies, whatever the terminations.
TEST(AnalysisJson, MinimumAndResponseFollowTheProductFormula)
{
    const struct
    {
        QStringList arguments;
        double low;
        double high;
    } cases[] = {
        {{"-n", "4"}, 300.0, 3000.0},
        {{"-n", "6", "-l", "200", "-u", "8000", "--resistors", "E96"}, 200.0, 8000.0},
        {{"-n", "5", "--resistors", "E12", "--fit", "pairs", "--source-ohm", "600", "--load-ohm",
          "10000", "--load-nf", "1", "--order", "descending"},
         300.0,
         3000.0},
    };
    constexpr int kPoints = 41;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.arguments.join(' ').toStdString());
        const QJsonObject analysis =
            Analysis(row.arguments + QStringList{"--points", QString::number(kPoints)});
        std::vector<double> sectionHz;
        for (const QJsonValue part : analysis["parts"].toArray())
            sectionHz.push_back(part.toObject()["f_hz"].toDouble());

        const Minimum minimum = BruteForceMinimum(row.low, row.high, sectionHz);
        EXPECT_TRUE(AbsolutelyClose(minimum.db, analysis["min_rejection_db"].toDouble(),
                                    kMinimumDbTolerance));
        EXPECT_TRUE(RelativelyClose(minimum.hz, analysis["min_rejection_hz"].toDouble(),
                                    kMinimumHzTolerance));

        const QJsonArray response = analysis["response"].toArray();
        ASSERT_EQ(kPoints, response.size());
        const std::vector<double> sweep = LogGrid(row.low / 2.0, row.high * 2.0, kPoints);
        for (int i = 0; i < kPoints; ++i) {
            const QJsonObject point = response[i].toObject();
            const double hz = point["f_hz"].toDouble();
            EXPECT_TRUE(RelativelyClose(sweep[static_cast<std::size_t>(i)], hz, 64 * kEps));
            EXPECT_TRUE(AbsolutelyClose(ProductRejectionDb(hz, sectionHz),
                                        point["rejection_db"].toDouble(), kRejectionDbTolerance))
                << "at " << hz << " Hz";
        }
        EXPECT_EQ(row.low / 2.0, response.first().toObject()["f_hz"].toDouble());
        EXPECT_EQ(row.high * 2.0, response.last().toObject()["f_hz"].toDouble());
    }
}

// Parts perturbed by a millionth of a percent are the nominal parts: every
// statistic is the nominal network's figure, its least rejection over the
// study's points, and the yield is all or nothing around it.
TEST(AnalysisJson, TinyTolerancesGiveTheNominalFigure)
{
    constexpr int kTolerancePoints = 65;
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
    const QJsonObject plain = Analysis(common);
    std::vector<double> sectionHz;
    for (const QJsonValue part : plain["parts"].toArray())
        sectionHz.push_back(part.toObject()["f_hz"].toDouble());
    double figure = HUGE_VAL;
    for (const double hz : LogGrid(300.0, 3000.0, kTolerancePoints))
        figure = std::min(figure, ProductRejectionDb(hz, sectionHz));

    const QJsonObject tolerance = plain["tolerance"].toObject();
    const QJsonObject statistics = tolerance["min_rejection_db"].toObject();
    for (const char* key : {"mean", "p50", "p10", "p1", "worst"})
        EXPECT_TRUE(AbsolutelyClose(figure, statistics[key].toDouble(), kNominalQuantileTolerance))
            << key;
    // The quick estimate takes (almost) nothing from the exact minimum.
    EXPECT_TRUE(AbsolutelyClose(plain["min_rejection_db"].toDouble(),
                                tolerance["estimate_db"].toDouble(), 1e-5));

    const QString below = QString::number(figure - 0.5, 'g', 17);
    const QString above = QString::number(figure + 0.5, 'g', 17);
    EXPECT_EQ(1.0, Analysis(common + QStringList{"--target", below})["tolerance"]
                       .toObject()["yield"]
                       .toDouble());
    EXPECT_EQ(0.0, Analysis(common + QStringList{"--target", above})["tolerance"]
                       .toObject()["yield"]
                       .toDouble());
}

TEST(AnalysisJson, ToleranceSettingsAsGiven)
{
    const QJsonObject tolerance =
        Analysis({"--tolerance-r", "0.5", "--tolerance-c", "2.5", "--distribution", "normal",
                  "--matched", "--trials", "100", "--seed", "9007199254740991", "--mc-points",
                  "17"})["tolerance"]
            .toObject();
    EXPECT_EQ(QString("normal"), tolerance["distribution"].toString());
    EXPECT_EQ(0.5, tolerance["tolerance_r_pct"].toDouble());
    EXPECT_EQ(2.5, tolerance["tolerance_c_pct"].toDouble());
    EXPECT_TRUE(tolerance["matched"].toBool());
    EXPECT_EQ(100, tolerance["trials"].toInt());
    EXPECT_EQ(9007199254740991.0, tolerance["seed"].toDouble());
    EXPECT_EQ(17, tolerance["points"].toInt());
    const QJsonObject statistics = tolerance["min_rejection_db"].toObject();
    EXPECT_LE(statistics["worst"].toDouble(), statistics["p1"].toDouble());
    EXPECT_LE(statistics["p1"].toDouble(), statistics["p10"].toDouble());
    EXPECT_LE(statistics["p10"].toDouble(), statistics["p50"].toDouble());
}

// --matched is the plan sorting both kinds to identical parts: the same
// tolerance study to the last bit, and the plan named in the JSON.
TEST(AnalysisJson, MatchedIsBothKindsSortedToIdenticalParts)
{
    const QStringList common = {"-n", "6",        "--tolerance-r", "1",        "--tolerance-c",
                                "5",  "--trials", "1000",          "--target", "50"};
    const QJsonObject flag = Analysis(common + QStringList{"--matched"})["tolerance"].toObject();
    const QJsonObject plan =
        Analysis(common + QStringList{"--match", "both", "--match-pct", "0"})["tolerance"]
            .toObject();
    EXPECT_EQ(flag, plan);
    EXPECT_EQ(QString("both"), plan["match"].toString());
    EXPECT_EQ(0.0, plan["match_pct"].toDouble());
    EXPECT_TRUE(plan["matched"].toBool());
    const QJsonObject loose =
        Analysis(common + QStringList{"--match", "capacitors"})["tolerance"].toObject();
    EXPECT_EQ(QString("capacitors"), loose["match"].toString());
    EXPECT_EQ(0.5, loose["match_pct"].toDouble()) << "the default M";
    EXPECT_FALSE(loose["matched"].toBool());
}

// The yield study: the plans in the order of least sorting,
// the goal as a fraction, and the same study on any thread count.
TEST(AnalysisJson, YieldStudyAsItsKeysSay)
{
    const QStringList common = {
        "-n",       "6",    "--resistors", "E96", "--tolerance-r", "1", "--tolerance-c", "5",
        "--trials", "1024", "--target",    "40",  "--yield",       "90"};
    const QJsonObject study = Analysis(common)["yield_study"].toObject();
    EXPECT_EQ(0.9, study["goal"].toDouble());
    const QJsonArray plans = study["plans"].toArray();
    ASSERT_EQ(4, plans.size());
    const char* names[] = {"none", "resistors", "capacitors", "both"};
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ(QString(names[p]), plans[p].toObject()["match"].toString());
    const QJsonObject buy = study["buy"].toObject();
    EXPECT_EQ(6, buy["resistors_per_section"].toArray().size());
    EXPECT_TRUE(buy["capacitors"].isDouble());
    EXPECT_EQ(RunCalc(QStringList{"-f", "json", "--threads", "1"} + common).out,
              RunCalc(QStringList{"-f", "json", "--threads", "2"} + common).out);
    EXPECT_TRUE(Analysis({"--target", "40"})["yield_study"].isNull());
}

// The seed fixes the trials, and the thread count changes nothing.
TEST(AnalysisJson, SameSeedSameFiguresOnAnyThreadCount)
{
    const QStringList common = {
        "-f", "json",          "-n", "6",        "--resistors", "E96", "--tolerance-r",
        "1",  "--tolerance-c", "5",  "--trials", "2000"};
    const std::string one = RunCalc(common + QStringList{"--threads", "1"}).out;
    const std::string three = RunCalc(common + QStringList{"--threads", "3"}).out;
    const std::string otherSeed = RunCalc(common + QStringList{"--seed", "2"}).out;
    ASSERT_FALSE(one.empty());
    EXPECT_EQ(one, three);
    EXPECT_NE(one, otherSeed);
}

// The fewest sections by brute force: the calculator's design for each N,
// its least rejection over the band by the product formula.
TEST(AnalysisJson, FewestSectionsForTheTarget)
{
    const struct
    {
        double low;
        double high;
        double target;
    } cases[] = {{300.0, 3000.0, 60.0}, {300.0, 3000.0, 40.0}, {20.0, 20000.0, 80.0}};
    constexpr int kMaxTried = 50;
    for (const auto& row : cases) {
        int expected = 0;
        for (int n = 1; n <= kMaxTried && expected == 0; ++n) {
            const double db =
                BruteForceMinimum(row.low, row.high, Calculate(n, row.low, row.high, 22.0).hz).db;
            // The target stays clear of every design's figure, so that the
            // exact relation and the brute force cannot round apart.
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
TEST(AnalysisJson, TheDesignsOutputStaysAsItIs)
{
    for (const char* format : {"table", "json", "csv"}) {
        SCOPED_TRACE(format);
        const QStringList design = {"-n", "5", "-l", "250", "-u", "4000", "-s", ",", "-f", format};
        const std::string plain = RunCalc(design).out;
        const std::string analysed = RunCalc(design + QStringList{"--points", "3"}).out;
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

} // namespace
