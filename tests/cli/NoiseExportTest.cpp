// SPDX-License-Identifier: GPL-3.0-or-later
// The ring's thermal noise against ngspice's noise analysis of the exported
// netlist: the output noise density at I = V(out0) - V(out2) and the noise
// figure against the source resistors' own noise, at every response point,
// and the band's worst noise figure. The all-pass pair gives none.
#include "CalcProcess.h"
#include "NgspiceRun.h"
#include "NumericCompare.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cctype>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testing_support::AbsolutelyClose;

// What the figures promise: within 0.1 dB of ngspice. Measured: the density
// within 1.5e-6 dB (ngspice's Boltzmann constant is the 2014 value, and it
// prints seven digits unless told more), the noise figure within 1e-9 dB.
constexpr double kDbTolerance = 0.1;

// Every case sweeps 100 Hz to 10 kHz, 101 points: 50 a decade, so that
// ngspice's frequencies are the JSON's.
constexpr int kPoints = 101;

struct NoiseCase
{
    QStringList arguments;
    const char* source;               // the netlist's source the noise analysis names
    std::vector<const char*> sources; // its source resistors, none for ideal sources
};

const NoiseCase kCases[] = {
    {{"-n", "6", "-c", "22", "--source-ohm", "1000", "--load-ohm", "100000"}, "vp", {"rsp", "rsn"}},
    {{"-n", "4", "--resistors", "E24", "--fit", "pairs", "--order", "descending", "--drive",
      "single-ended", "--source-ohm", "600", "--load-ohm", "10000", "--load-nf", "1"},
     "vp",
     {"rsp", "rsn"}},
    {{"-n", "5", "--drive", "quadrature", "--source-ohm", "50", "--load-ohm", "47000"},
     "vq0",
     {"rs0", "rs1", "rs2", "rs3"}},
    {{"-n", "3", "--resistors", "E12", "--capacitors", "E6", "--load-ohm", "22000"}, "vp", {}},
};

// The netlist's circuit with ngspice's noise analysis at 290 K in place of
// its own analyses: per response point the index, the frequency, the output
// density (V/sqrt(Hz)) and, with source resistors, the noise figure; then the
// worst noise figure on a fine grid over the band.
std::string NoiseNetlist(const std::string& exported, const NoiseCase& row)
{
    std::istringstream in(exported);
    std::ostringstream out;
    for (std::string line; std::getline(in, line) && line != ".control";)
        out << line << "\n";
    out << ".options temp=16.85\n.control\nset numdgt=12\nset width=200\n";
    std::string sourceSum;
    for (const char* r : row.sources)
        sourceSum += std::string(sourceSum.empty() ? "" : " + ") + "onoise_" + r + "^2";
    // Each noise analysis makes two plots: the densities, then their
    // integrals; `plot` names the first.
    const auto analysis = [&](const char* sweep, const char* plot) {
        // The last argument asks for every resistor's own contribution.
        out << "noise v(out0,out2) " << row.source << " " << sweep << " 1\nsetplot " << plot
            << "\n";
        if (!row.sources.empty())
            out << "let nf_db = db(onoise_spectrum / sqrt(" << sourceSum << "))\n";
    };
    analysis("dec 50 100 10000", "noise1");
    out << "print onoise_spectrum" << (row.sources.empty() ? "" : " nf_db") << "\n";
    if (!row.sources.empty()) {
        analysis("dec 5000 200 5000", "noise3");
        out << "let nf_max_db = vecmax(nf_db)\nprint nf_max_db\n";
    }
    out << "quit\n.endc\n.end\n";
    return out.str();
}

double Db(double ratio)
{
    return 20.0 * std::log10(ratio);
}

class RingNoise : public testing::TestWithParam<NoiseCase>
{};

void PrintTo(const NoiseCase& row, std::ostream* out)
{
    *out << row.arguments.join(' ').toStdString();
}

// The arguments as a test name: "n_6_c_22_source_ohm_1000_load_ohm_100000".
std::string CaseName(const testing::TestParamInfo<NoiseCase>& info)
{
    std::string name;
    for (const QString& argument : info.param.arguments) {
        std::string word;
        for (const char c : argument.toStdString())
            word += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        while (!word.empty() && word.front() == '_')
            word.erase(0, 1);
        name += (name.empty() ? "" : "_") + word;
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Terminations, RingNoise, testing::ValuesIn(kCases), CaseName);

TEST_P(RingNoise, NgspiceAgreesWithTheJson)
{
    const auto ngspice = testing_support::NgspicePath();
    if (!ngspice)
        GTEST_SKIP() << "ngspice was not found when the tests were configured";
    const NoiseCase& row = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString netlist = folder.filePath("network.cir");
    const calc_process::Run run =
        calc_process::RunCalc(QStringList{"-f", "json", "--spice", netlist, "-l", "200", "-u",
                                          "5000", "--points", QString::number(kPoints)} +
                              row.arguments);
    ASSERT_EQ(0, run.exitCode) << run.err;
    const QJsonObject analysis = calc_process::ParseObject(run.out)["analysis"].toObject();

    const testing_support::NgspiceOutput spice = testing_support::RunNgspiceNetlist(
        *ngspice, NoiseNetlist(calc_process::ReadFile(netlist), row));
    ASSERT_EQ(0, spice.exitCode) << spice.log;
    EXPECT_FALSE(testing_support::MentionsAnError(spice.log)) << spice.log;

    const bool withSource = !row.sources.empty();
    const std::vector<std::vector<double>> rows = spice.Rows(withSource ? 4 : 3);
    const QJsonArray response = analysis["response"].toArray();
    ASSERT_EQ(static_cast<std::size_t>(kPoints), rows.size()) << spice.log;
    ASSERT_EQ(kPoints, response.size());
    for (int i = 0; i < kPoints; ++i) {
        const std::vector<double>& expected = rows[static_cast<std::size_t>(i)];
        const QJsonObject actual = response[i].toObject();
        SCOPED_TRACE(testing::Message() << "f = " << expected[1] << " Hz");
        EXPECT_TRUE(AbsolutelyClose(
            0.0, Db(actual["noise_nv_rthz"].toDouble() * 1e-9 / expected[2]), kDbTolerance));
        if (withSource)
            EXPECT_TRUE(AbsolutelyClose(expected[3], actual["nf_db"].toDouble(), kDbTolerance));
        else
            EXPECT_TRUE(actual["nf_db"].isNull());
    }
    if (withSource) {
        const std::optional<double> worst = spice.Measured("nf_max_db");
        ASSERT_TRUE(worst.has_value()) << spice.log;
        EXPECT_TRUE(AbsolutelyClose(*worst, analysis["nf_max_db"].toDouble(), kDbTolerance));
    } else {
        EXPECT_TRUE(analysis["nf_max_db"].isNull());
    }
}

// The pair's op-amps are not modelled for noise: no figure, null in the
// JSON, and the response CSV's noise column is empty.
TEST(AllpassNoise, NoFigures)
{
    const calc_process::Run run = calc_process::RunCalc(
        {"-f", "json", "--topology", "allpass", "-n", "4", "-l", "200", "-u", "5000"});
    ASSERT_EQ(0, run.exitCode) << run.err;
    const QJsonObject analysis = calc_process::ParseObject(run.out)["analysis"].toObject();
    EXPECT_TRUE(analysis["nf_max_db"].isNull());
    for (const auto& point : analysis["response"].toArray()) {
        EXPECT_TRUE(point.toObject()["noise_nv_rthz"].isNull());
        EXPECT_TRUE(point.toObject()["nf_db"].isNull());
    }
}

} // namespace
