// SPDX-License-Identifier: GPL-3.0-or-later
// quadrature-calc's analysis of the digital all-pass pair (--topology
// digital) as a whole process: its options reach the form, the JSON's keys
// and their order, the parts against the bilinear relations, the response
// against the chains' transfer functions evaluated here from the JSON's own
// coefficients, the files written, and the refusals of what does not apply.
#include "CalcProcess.h"
#include "JsonKeys.h"
#include "NumericCompare.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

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
using testing_support::RelativelyClose;

const QStringList kDigital = {"--topology", "digital", "-n", "5", "-l", "300", "-u", "3000"};

QStringList With(QStringList more)
{
    return kDigital + more;
}

TEST(DigitalCli, JsonKeysInOrder)
{
    const calc_process::Run run = RunCalc(With({"-f", "json", "--target", "40"}));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::map<std::string, std::vector<std::string>> expected = {
        {"analysis",
         {"sample_rate_hz",
          "coefficient_bits",
          "symmetric",
          "half_band",
          "parts",
          "min_rejection_db",
          "min_rejection_hz",
          "gain_min_db",
          "gain_max_db",
          "nf_max_db",
          "response",
          "tolerance",
          "target_db",
          "min_sections",
          "yield_study",
          "multiplies",
          "cheapest_sections",
          "cheapest_multiplies",
          "design_multiplies",
          "marginal_sections",
          "min_coefficient_bits",
          "topology"}},
        {"analysis.parts[]", {"section", "chain", "f_hz", "a", "a_quantized"}},
    };
    for (const testing_support::ObjectKeys& object : testing_support::ObjectsInOrder(run.out)) {
        const auto keys = expected.find(object.path);
        if (keys != expected.end()) {
            EXPECT_EQ(object.keys, keys->second) << object.path;
        }
    }
    const QJsonObject analysis = ParseObject(run.out)["analysis"].toObject();
    EXPECT_EQ(analysis["topology"].toString(), "digital");
    EXPECT_TRUE(analysis["coefficient_bits"].isNull());
    EXPECT_TRUE(analysis["tolerance"].isNull());
    EXPECT_TRUE(analysis["parts"].toArray()[0].toObject()["a_quantized"].isNull());
    EXPECT_TRUE(analysis["min_coefficient_bits"].isDouble());
}

// The options reach the form: the sample rate sets the bilinear relation
// f_hz = fs / pi atan((1 - a) / (1 + a)) of every part, the bits round every
// coefficient to a multiple of 2^-B; the response is what the chains'
// transfer functions give, evaluated here from the JSON's rounded coefficients.
TEST(DigitalCli, OptionsReachTheForm)
{
    const double fs = 96000.0;
    const int bits = 14;
    const calc_process::Run run =
        RunCalc(With({"-f", "json", "--sample-rate", "96000", "--coefficient-bits", "14"}));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QJsonObject analysis = ParseObject(run.out)["analysis"].toObject();
    EXPECT_EQ(analysis["sample_rate_hz"].toDouble(), fs);
    EXPECT_EQ(analysis["coefficient_bits"].toInt(), bits);
    std::vector<double> chainA;
    std::vector<double> chainB;
    for (const QJsonValue& value : analysis["parts"].toArray()) {
        const QJsonObject part = value.toObject();
        const double a = part["a"].toDouble();
        const double p = (1.0 - a) / (1.0 + a);
        EXPECT_TRUE(
            RelativelyClose(fs / std::numbers::pi * std::atan(p), part["f_hz"].toDouble(), 1e-12));
        const double q = part["a_quantized"].toDouble();
        EXPECT_EQ(std::ldexp(q, bits), std::round(std::ldexp(q, bits)));
        EXPECT_LE(std::fabs(q - a), std::ldexp(0.5, -bits));
        (part["chain"].toString() == "A" ? chainA : chainB).push_back(q);
    }
    const auto chain = [](const std::vector<double>& as, long double w) {
        const std::complex<long double> z1 = std::polar(1.0L, -w);
        std::complex<long double> h = 1.0L;
        for (const double a : as)
            h *= (z1 - static_cast<long double>(a)) / (1.0L - static_cast<long double>(a) * z1);
        return h;
    };
    for (const QJsonValue& value : analysis["response"].toArray()) {
        const QJsonObject point = value.toObject();
        const long double w =
            2.0L * std::numbers::pi_v<long double> * point["f_hz"].toDouble() / fs;
        const std::complex<long double> ratio =
            chain(chainB, w) / chain(chainA, w) * std::complex<long double>(0.0L, -1.0L);
        double expected =
            static_cast<double>(std::arg(ratio) * 180.0L / std::numbers::pi_v<long double>);
        if (expected <= -180.0)
            expected += 360.0;
        EXPECT_TRUE(AbsolutelyClose(expected, point["phase_error_deg"].toDouble(), 1e-9));
        EXPECT_EQ(point["gain_db"].toDouble(), 0.0);
        EXPECT_EQ(point["amplitude_error_db"].toDouble(), 0.0);
    }
}

TEST(DigitalCli, WritesTheHeaderAndTheCoefficients)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString header = dir.filePath("pair.h");
    const QString csv = dir.filePath("pair.csv");
    const calc_process::Run run =
        RunCalc(With({"--coefficient-bits", "16", "--header", header, "--coefficients", csv}));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string headerText = calc_process::ReadFile(header);
    EXPECT_NE(headerText.find("#define QUADRATURE_COEFFICIENT_BITS 16"), std::string::npos);
    EXPECT_NE(headerText.find("typedef int32_t quadrature_q_t;"), std::string::npos);
    EXPECT_EQ(calc_process::ReadFile(csv).rfind("section,chain,f_hz,pole,a,a_quantized\n", 0), 0u);
}

// The table opens with the digital design, not the calculator's ring (its
// suppression line and resistors in kOhm), and names coefficients and the
// two chains where the ring's table names parts and an output.
TEST(DigitalCli, TableOpensWithTheDigitalDesignInItsOwnWords)
{
    const calc_process::Run run =
        RunCalc({"--topology", "digital", "-n", "9", "-l", "4800", "-u", "19200", "--target", "60",
                 "--coefficient-bits", "12", "--separator", "."});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string firstLine = run.out.substr(0, run.out.find('\n'));
    EXPECT_EQ(firstLine.rfind("Design", 0), 0u) << firstLine;
    EXPECT_NE(firstLine.find("digital all-pass pair, 9 sections, 4800 to 19200 Hz at 48000 Hz"),
              std::string::npos)
        << firstLine;
    for (const char* ring : {"Sup (dB)", "kOhm", "Rejection of the parts", "Gain of A"})
        EXPECT_EQ(run.out.find(ring), std::string::npos) << ring << "\n" << run.out;
    for (const char* own : {"Rejection of the rounded coefficients (dB)",
                            "Gain of both chains in the band (dB)", "Multiplies a sample"})
        EXPECT_NE(run.out.find(own), std::string::npos) << own << "\n" << run.out;
}

// A band symmetric about fs / 4 with a transition of a tenth of fs each side
// (2400 to 21600 Hz at 48 kHz) for 60 dB: 8 sections are the fewest, at one
// multiply each; 9 take the half-band form, one multiply for each pair of
// sections in z^-2 and none for the centre delay: 4.
TEST(DigitalCli, RecommendsTheCountWithTheFewestMultiplies)
{
    const QStringList band = {"--topology", "digital",  "-l", "2400", "-u",
                              "21600",      "--target", "60", "-f",   "json"};
    const calc_process::Run eight = RunCalc(band + QStringList{"-n", "8"});
    ASSERT_EQ(eight.exitCode, 0) << eight.err;
    const QJsonObject analysis = ParseObject(eight.out)["analysis"].toObject();
    EXPECT_EQ(analysis["min_sections"].toInt(), 8);
    EXPECT_EQ(analysis["multiplies"].toInt(), 8);
    EXPECT_EQ(analysis["cheapest_sections"].toInt(), 9);
    EXPECT_EQ(analysis["cheapest_multiplies"].toInt(), 4);
    // Each design's own count of multiplies agrees with its chains' stages in
    // the coefficients it lists: 8 first-order stages; 4 second-order ones.
    EXPECT_EQ(analysis["design_multiplies"].toInt(), 8);
    const calc_process::Run nine = RunCalc(band + QStringList{"-n", "9"});
    ASSERT_EQ(nine.exitCode, 0) << nine.err;
    const QJsonObject halfBand = ParseObject(nine.out)["analysis"].toObject();
    EXPECT_TRUE(halfBand["half_band"].toBool());
    EXPECT_EQ(halfBand["design_multiplies"].toInt(), 4);
    // The two answers' rejections as an independent 50-digit design gives
    // them, to the 0.1 dB they are quoted to: the design in double precision
    // is the design (its minimum is the elliptic law's).
    EXPECT_NEAR(analysis["min_rejection_db"].toDouble(), 61.6, 0.05);
    EXPECT_NEAR(halfBand["min_rejection_db"].toDouble(), 70.0, 0.05);

    const calc_process::Run table = RunCalc(
        {"--topology", "digital", "-n", "8", "-l", "2400", "-u", "21600", "--target", "60"});
    ASSERT_EQ(table.exitCode, 0) << table.err;
    const std::size_t at = table.out.find("Recommended (fewest multiplies)");
    ASSERT_NE(at, std::string::npos) << table.out;
    const std::string line = table.out.substr(at, table.out.find('\n', at) - at);
    EXPECT_NE(line.find("9 sections (half-band form), 4 multiplies a sample"), std::string::npos)
        << line;
}

TEST(DigitalCli, RefusesWhatDoesNotApply)
{
    struct Row
    {
        QStringList arguments;
        std::string message; // the start of the line after "quadrature-calc: "
    };
    const Row rows[] = {
        {With({"--spice", "-"}), "--spice: does not apply to --topology digital"},
        {With({"--bom", "b.csv"}), "--bom: does not apply to --topology digital"},
        {With({"--resistors", "E96"}), "--resistors: does not apply to --topology digital"},
        {With({"--fit", "pairs"}), "--fit: does not apply to --topology digital"},
        {With({"--capacitors", "E12"}), "--capacitors: does not apply to --topology digital"},
        {With({"--tolerance-r", "1"}), "--tolerance-r: does not apply to --topology digital"},
        {With({"--tolerance-c", "1"}), "--tolerance-c: does not apply to --topology digital"},
        {With({"--matched"}), "--matched: does not apply to --topology digital"},
        {With({"--distribution", "normal"}),
         "--distribution: does not apply to --topology digital"},
        {With({"--trials", "10"}), "--trials: does not apply to --topology digital"},
        {With({"--seed", "3"}), "--seed: does not apply to --topology digital"},
        {With({"--mc-points", "9"}), "--mc-points: does not apply to --topology digital"},
        {With({"--threads", "2"}), "--threads: does not apply to --topology digital"},
        {With({"--gain-ohm", "1000"}), "--gain-ohm: does not apply to --topology digital"},
        {{"--header", "-"}, "--header: does not apply to --topology polyphase"},
        {{"--topology", "allpass", "--coefficients", "-"},
         "--coefficients: does not apply to --topology allpass"},
        {{"--topology", "allpass", "--sample-rate", "48000"},
         "--sample-rate: does not apply to --topology allpass"},
        {With({"--coefficient-bits", "1"}), "--coefficient-bits: Please enter an integer"},
        {With({"--coefficient-bits", "54"}), "--coefficient-bits: Please enter an integer"},
        {With({"--sample-rate", "2e7"}), "--sample-rate: Please enter a number above 0"},
        {With({"--sample-rate", "0"}), "--sample-rate: Please enter a number above 0"},
        {With({"-u", "24000"}), "--high: the upper band edge must lie below half the sample rate"},
        {With({"-u", "5000", "--sample-rate", "8000"}),
         "--high: the upper band edge must lie below half the sample rate"},
    };
    for (const Row& row : rows) {
        const calc_process::Run run = RunCalc(row.arguments);
        EXPECT_EQ(run.exitCode, 2) << row.arguments.join(' ').toStdString();
        EXPECT_EQ(run.err.rfind("quadrature-calc: " + row.message, 0), 0u)
            << "expected " << row.message << "\nactual " << run.err;
        EXPECT_TRUE(run.out.empty()) << row.arguments.join(' ').toStdString();
    }
}

} // namespace
