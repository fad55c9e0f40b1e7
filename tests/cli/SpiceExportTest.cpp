// SPDX-License-Identifier: GPL-3.0-or-later
// The exported netlist of every form run by ngspice, the independent
// reference: it runs in batch mode without an error, its AC sweep gives the
// JSON's response and its rejection the JSON's minimum.
#include "CalcProcess.h"
#include "NgspiceRun.h"
#include "NumericCompare.h"
#include "TextNumbers.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testing_support::AbsolutelyClose;
using testing_support::Digits17;
using testing_support::RelativelyClose;

// What the netlist promises: ngspice within 0.01 dB and 0.01 degrees of the
// JSON. The ring's netlist is the network the program solves, from values
// written to the last digit: differences measured below 1e-9 dB and 1e-12
// degrees. The pair's measured: the phase error within 2.4e-8 degrees, the
// gain within 8.7e-5 dB (the op-amps' gain, below), the minimum within
// 3.6e-6 dB; the rejection within 4.1e-6 dB for even section counts, and up
// to 0.24 dB for odd ones where it is above 100 dB (the op-amps' imbalance,
// below). ngspice prints its band minimum to seven digits.
constexpr double kDbTolerance = 0.01;
constexpr double kDegreeTolerance = 0.01;
// ngspice steps its sweep by a factor, rounding at each step.
constexpr double kFrequencyTolerance = 1e-12;

// Sweeps of whole decades with (points - 1) a multiple of them, so that
// ngspice's frequencies are the JSON's.
struct SpiceCase
{
    const char* form;
    QStringList arguments;
    int points;
    // ngspice prints 17 digits; its own solution of the pair differs from
    // the exact pair by up to 1.9e-10 in leakage where the op-amps leave the
    // balance alone, and 1e-9 covers the imbalance's second-order effect
    // (1e-12) too. The ring needs no such room.
    double solverLeakage;
};

const SpiceCase kCases[] = {
    // 100 Hz to 10 kHz, 2 decades
    {"polyphase", {"-n", "4", "-l", "200", "-u", "5000", "--points", "101"}, 101, 0.0},
    {"polyphase",
     {"-n",           "5",           "-l",         "200",   "-u",        "5000",    "--points",
      "101",          "--resistors", "E24",        "--fit", "pairs",     "--order", "descending",
      "--source-ohm", "600",         "--load-ohm", "10000", "--load-nf", "1"},
     101,
     0.0},
    {"polyphase",
     {"-n", "3", "-l", "200", "-u", "5000", "--points", "101", "--resistors", "E12", "--capacitors",
      "E6", "--source-ohm", "1000", "--load-nf", "2.2"},
     101,
     0.0},
    {"polyphase",
     {"-n", "6", "-l", "200", "-u", "5000", "--points", "101", "-c", "10", "--resistors", "E96",
      "--load-ohm", "47000"},
     101,
     0.0},
    {"allpass", {"-n", "4", "-l", "200", "-u", "5000", "--points", "101"}, 101, 1e-9},
    {"allpass",
     {"-n", "5", "-l", "200", "-u", "5000", "--points", "101", "--resistors", "E12", "--fit",
      "pairs"},
     101,
     1e-9},
    {"allpass",
     {"-n", "6", "-l", "200", "-u", "5000", "--points", "101", "--resistors", "E24", "--capacitors",
      "E6", "--gain-ohm", "4700"},
     101,
     1e-9},
    {"allpass", {"-n", "1", "-l", "200", "-u", "5000", "--points", "21"}, 21, 1e-9},
    // 10 Hz to 10 kHz, 3 decades
    {"allpass",
     {"-n", "9", "-l", "20", "-u", "5000", "--points", "301", "-c", "47", "--resistors", "E96"},
     301,
     1e-9},
};

// The gain of the netlist's op-amp: the voltage-controlled source of its
// subcircuit, "E<name> out 0 plus minus <gain>"; none in a netlist without.
std::optional<double> OpAmpGain(const std::string& netlist)
{
    std::istringstream in(netlist);
    bool inOpAmp = false;
    for (std::string line; std::getline(in, line);) {
        const std::vector<std::string> fields = testing_support::Split(line, ' ');
        if (fields.empty() || fields[0].empty())
            continue;
        if (fields[0] == ".subckt")
            inOpAmp = true;
        else if (fields[0] == ".ends")
            inOpAmp = false;
        else if (inOpAmp && fields[0][0] == 'E' && fields.size() == 6)
            return testing_support::ParseNumber(fields[5]);
    }
    return std::nullopt;
}

// An op-amp of gain G with equal gain resistors (beta = 1/2) scales its
// section's output by the real 1 / (1 + 2 / G): no phase. The pair's
// amplitude ratio g then moves by about 2 / G for each section chain A has
// more than chain B. The leakage 10^(-rejection / 20) = |1 - r| / |1 + r|,
// r = g e^(je), moves by at most half that (g and e move it at right angles,
// and |1 + r| is about 2), so the rejection is compared as leakage: within
// 0.01 dB of it, plus that imbalance, plus the solver's own rounding.
::testing::AssertionResult SameRejection(double expectedDb, double actualDb, double imbalance,
                                         double solverLeakage)
{
    const auto leakage = [](double db) { return std::pow(10.0, -db / 20.0); };
    const double tolerance = (std::pow(10.0, kDbTolerance / 20.0) - 1.0) * leakage(expectedDb) +
                             imbalance / 2.0 + solverLeakage;
    const double difference = std::fabs(leakage(actualDb) - leakage(expectedDb));
    if (difference <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "expected " << Digits17(expectedDb) << " dB, actual " << Digits17(actualDb)
           << " dB: leakage differs by " << Digits17(difference) << " > " << Digits17(tolerance);
}

void PrintTo(const SpiceCase& row, std::ostream* out)
{
    *out << row.form << " " << row.arguments.join(' ').toStdString();
}

class EveryFormsNetlist : public testing::TestWithParam<SpiceCase>
{};

std::string CaseName(const testing::TestParamInfo<SpiceCase>& info)
{
    return std::string(info.param.form) + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Forms, EveryFormsNetlist, testing::ValuesIn(kCases), CaseName);

TEST_P(EveryFormsNetlist, NgspiceAgreesWithTheJson)
{
    const auto ngspice = testing_support::NgspicePath();
    if (!ngspice)
        GTEST_SKIP() << "ngspice was not found when the tests were configured";
    const SpiceCase& row = GetParam();
    SCOPED_TRACE(row.arguments.join(' ').toStdString());
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString netlist = folder.filePath("network.cir");
    const calc_process::Run run = calc_process::RunCalc(
        QStringList{"-f", "json", "--spice", netlist, "--topology", row.form} + row.arguments);
    ASSERT_EQ(0, run.exitCode) << run.err;
    const QJsonObject analysis = calc_process::ParseObject(run.out)["analysis"].toObject();

    const testing_support::NgspiceOutput spice =
        testing_support::RunNgspiceFile(*ngspice, netlist.toStdString());
    ASSERT_EQ(0, spice.exitCode) << spice.log;
    EXPECT_FALSE(testing_support::MentionsAnError(spice.log)) << spice.log;

    // Chain A has a section more than chain B for an odd count.
    const std::optional<double> gain = OpAmpGain(calc_process::ReadFile(netlist));
    const auto sections = analysis["parts"].toArray().size();
    const double imbalance = gain ? static_cast<double>(sections % 2) * 2.0 / *gain : 0.0;

    // index, frequency, rejection, gain, phase error, amplitude error
    const std::vector<std::vector<double>> rows = spice.Rows(6);
    const QJsonArray response = analysis["response"].toArray();
    ASSERT_EQ(static_cast<std::size_t>(row.points), rows.size()) << spice.log;
    ASSERT_EQ(row.points, response.size());
    for (int i = 0; i < row.points; ++i) {
        const std::vector<double>& expected = rows[static_cast<std::size_t>(i)];
        const QJsonObject actual = response[i].toObject();
        SCOPED_TRACE(testing::Message() << "f = " << expected[1] << " Hz");
        EXPECT_TRUE(RelativelyClose(expected[1], actual["f_hz"].toDouble(), kFrequencyTolerance));
        EXPECT_TRUE(SameRejection(expected[2], actual["rejection_db"].toDouble(), imbalance,
                                  row.solverLeakage));
        EXPECT_TRUE(AbsolutelyClose(expected[3], actual["gain_db"].toDouble(), kDbTolerance));
        EXPECT_TRUE(AbsolutelyClose(
            0.0, std::remainder(actual["phase_error_deg"].toDouble() - expected[4], 360.0),
            kDegreeTolerance));
        EXPECT_TRUE(
            AbsolutelyClose(expected[5], actual["amplitude_error_db"].toDouble(), kDbTolerance));
    }

    // The minimum: ngspice's rejection where the program finds it, and
    // nothing lower on ngspice's fine grid over the band. The leakage there
    // is far above the pair's imbalance, which adds to it in quadrature.
    const double minimumDb = analysis["min_rejection_db"].toDouble();
    const std::optional<double> atMinimumDb = spice.Measured("rejection_at_minimum_db");
    const std::optional<double> bandMinimumDb = spice.Measured("min_rejection_db");
    ASSERT_TRUE(atMinimumDb.has_value()) << spice.log;
    ASSERT_TRUE(bandMinimumDb.has_value()) << spice.log;
    EXPECT_TRUE(AbsolutelyClose(minimumDb, *atMinimumDb, kDbTolerance));
    EXPECT_TRUE(AbsolutelyClose(minimumDb, *bandMinimumDb, kDbTolerance));
    EXPECT_GE(*bandMinimumDb, minimumDb - kDbTolerance);
}

} // namespace
