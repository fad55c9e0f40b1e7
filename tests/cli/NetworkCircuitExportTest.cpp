// SPDX-License-Identifier: GPL-3.0-or-later
// The circuits around the network in the exported netlists, run by ngspice,
// the independent reference: each drive of the polyphase ring, and the
// all-pass chains with real op-amps, give the JSON's response and minimum.
#include "CalcProcess.h"
#include "NgspiceRun.h"
#include "NumericCompare.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cmath>

namespace {

using testing_support::AbsolutelyClose;

// As for the push-pull netlist: both solve the same circuit in double
// precision from values written to the last digit; 0.01 dB and 0.01 degree
// leave room for ngspice's seven printed digits of its band minimum.
constexpr double kDbTolerance = 0.01;
constexpr double kDegreeTolerance = 0.01;

// Whole decades with (points - 1) a multiple of them: ngspice's frequencies
// are the JSON's.
const QStringList kSweep = {"-l", "200", "-u", "5000", "--points", "101"};

// ngspice's sweep against the JSON's response, point by point, and its band
// minimum against the JSON's.
void ExpectAgreement(const QStringList& arguments)
{
    const auto ngspice = testing_support::NgspicePath();
    ASSERT_TRUE(ngspice.has_value());
    SCOPED_TRACE(arguments.join(' ').toStdString());
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString netlist = folder.filePath("network.cir");
    const calc_process::Run run =
        calc_process::RunCalc(QStringList{"-f", "json", "--spice", netlist} + kSweep + arguments);
    ASSERT_EQ(0, run.exitCode) << run.err;
    const QJsonObject analysis = calc_process::ParseObject(run.out)["analysis"].toObject();

    const testing_support::NgspiceOutput spice =
        testing_support::RunNgspiceFile(*ngspice, netlist.toStdString());
    ASSERT_EQ(0, spice.exitCode) << spice.log;
    EXPECT_FALSE(testing_support::MentionsAnError(spice.log)) << spice.log;
    // index, frequency, rejection, gain, phase error, amplitude error
    const std::vector<std::vector<double>> rows = spice.Rows(6);
    const QJsonArray response = analysis["response"].toArray();
    ASSERT_EQ(static_cast<std::size_t>(response.size()), rows.size()) << spice.log;
    for (qsizetype i = 0; i < response.size(); ++i) {
        const std::vector<double>& expected = rows[static_cast<std::size_t>(i)];
        const QJsonObject actual = response[i].toObject();
        SCOPED_TRACE(testing::Message() << "f = " << expected[1] << " Hz");
        EXPECT_TRUE(AbsolutelyClose(expected[2], actual["rejection_db"].toDouble(), kDbTolerance));
        EXPECT_TRUE(AbsolutelyClose(expected[3], actual["gain_db"].toDouble(), kDbTolerance));
        EXPECT_TRUE(AbsolutelyClose(
            0.0, std::remainder(actual["phase_error_deg"].toDouble() - expected[4], 360.0),
            kDegreeTolerance));
        EXPECT_TRUE(
            AbsolutelyClose(expected[5], actual["amplitude_error_db"].toDouble(), kDbTolerance));
    }
    const double minimumDb = analysis["min_rejection_db"].toDouble();
    const std::optional<double> atMinimumDb = spice.Measured("rejection_at_minimum_db");
    const std::optional<double> bandMinimumDb = spice.Measured("min_rejection_db");
    ASSERT_TRUE(bandMinimumDb.has_value()) << spice.log;
    ASSERT_TRUE(atMinimumDb.has_value()) << spice.log;
    EXPECT_TRUE(AbsolutelyClose(minimumDb, *atMinimumDb, kDbTolerance));
    EXPECT_TRUE(AbsolutelyClose(minimumDb, *bandMinimumDb, kDbTolerance));
}

// Every drive with and without source resistors, loads and both orders.
TEST(NetworkCircuitExport, DrivesAgreeWithNgspice)
{
    if (!testing_support::NgspicePath())
        GTEST_SKIP() << "ngspice was not found when the tests were configured";
    const QStringList circuits[] = {
        {"-n", "4"},
        {"-n", "5", "--resistors", "E24", "--source-ohm", "600", "--load-ohm", "10000", "--load-nf",
         "1", "--order", "descending"},
        {"-n", "3", "--resistors", "E12", "--capacitors", "E6", "--source-ohm", "1000"},
    };
    for (const char* drive : {"push-pull", "single-ended", "quadrature"})
        for (const QStringList& circuit : circuits)
            ExpectAgreement(QStringList{"--drive", drive} + circuit);
}

// The all-pass chains with single-pole op-amps: the netlist's op-amp
// subcircuit and the program's model agree over the sweep and at the minimum,
// odd and even section counts, wide and narrow bands.
TEST(NetworkCircuitExport, RealOpAmpsAgreeWithNgspice)
{
    if (!testing_support::NgspicePath())
        GTEST_SKIP() << "ngspice was not found when the tests were configured";
    const QStringList circuits[] = {
        {"-n", "7", "--opamp-gbw", "1000000"},
        {"-n", "6", "--opamp-gbw", "100000", "--resistors", "E24", "--gain-ohm", "4700"},
        {"-n", "5", "--opamp-gbw", "3e6", "-c", "4.7"},
    };
    for (const QStringList& circuit : circuits)
        ExpectAgreement(QStringList{"--topology", "allpass"} + circuit);
}

// The JSON and the table name the drive.
TEST(NetworkCircuitExport, DriveIsNamed)
{
    for (const char* drive : {"push-pull", "single-ended", "quadrature"}) {
        const calc_process::Run run =
            calc_process::RunCalc({"-f", "json", "--points", "2", "--drive", drive});
        ASSERT_EQ(0, run.exitCode) << run.err;
        EXPECT_EQ(QString(drive),
                  calc_process::ParseObject(run.out)["analysis"].toObject()["drive"].toString());
        const calc_process::Run table = calc_process::RunCalc({"--points", "2", "--drive", drive});
        EXPECT_NE(std::string::npos, table.out.find(std::string(drive) + " drive")) << table.out;
    }
}

// Refusals: an unknown drive, the drive of the all-pass pair, which has one
// input, a gain-bandwidth of none or below, and op-amps in the passive ring.
TEST(NetworkCircuitExport, RefusesUnknownAndInapplicableDrives)
{
    const calc_process::Run unknown = calc_process::RunCalc({"--drive", "balanced"});
    EXPECT_NE(0, unknown.exitCode);
    EXPECT_NE(std::string::npos,
              unknown.err.find("--drive: expected push-pull, single-ended or quadrature"))
        << unknown.err;
    const calc_process::Run allpass =
        calc_process::RunCalc({"--topology", "allpass", "--drive", "quadrature"});
    EXPECT_NE(0, allpass.exitCode);
    EXPECT_NE(std::string::npos, allpass.err.find("--drive")) << allpass.err;
    for (const char* gbw : {"0", "-5", "1e13", "fast"}) {
        const calc_process::Run refused =
            calc_process::RunCalc({"--topology", "allpass", "--opamp-gbw", gbw});
        EXPECT_NE(0, refused.exitCode) << gbw;
        EXPECT_NE(std::string::npos, refused.err.find("--opamp-gbw")) << refused.err;
    }
    const calc_process::Run ring = calc_process::RunCalc({"--opamp-gbw", "1e6"});
    EXPECT_NE(0, ring.exitCode);
    EXPECT_NE(std::string::npos, ring.err.find("--opamp-gbw: does not apply")) << ring.err;
}

} // namespace
