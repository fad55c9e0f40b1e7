// SPDX-License-Identifier: GPL-3.0-or-later
// The exported netlist run by ngspice, the independent reference: it runs
// in batch mode without an error, its AC sweep gives the JSON's response and
// its rejection the JSON's minimum.
#include "CalcProcess.h"
#include "NgspiceRun.h"
#include "NumericCompare.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cmath>

namespace {

using ngspice_run::SpiceOutput;
using ngspice_run::SpiceRow;
using testing_support::AbsolutelyClose;
using testing_support::RelativelyClose;

// What the netlist promises: ngspice's rejection within 0.01 dB of the
// JSON's. Both solve the same network in double precision from values
// written to the last digit; the differences measured are below 1e-9 dB and
// 1e-12 degrees, and ngspice prints its band minimum to seven digits.
constexpr double kDbTolerance = 0.01;
constexpr double kDegreeTolerance = 0.01;
// ngspice steps its sweep by a factor, rounding at each step.
constexpr double kFrequencyTolerance = 1e-12;

// Sweeps of whole decades with (points - 1) a multiple of them, so that
// ngspice's frequencies are the JSON's: 100 Hz to 10 kHz in 101 points.
const QStringList kSweep = {"-l", "200", "-u", "5000", "--points", "101"};
constexpr int kSweepPoints = 101;

TEST(SpiceExport, NgspiceAgreesWithTheJson)
{
    const auto ngspice = ngspice_run::Ngspice();
    if (!ngspice)
        GTEST_SKIP() << "ngspice was not found when the tests were configured";
    const QStringList cases[] = {
        {"-n", "4"},
        {"-n", "5", "--resistors", "E24", "--fit", "pairs", "--order", "descending", "--source-ohm",
         "600", "--load-ohm", "10000", "--load-nf", "1"},
        {"-n", "3", "--resistors", "E12", "--capacitors", "E6", "--source-ohm", "1000", "--load-nf",
         "2.2"},
        {"-n", "6", "-c", "10", "--resistors", "E96", "--load-ohm", "47000"},
    };
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString netlist = folder.filePath("network.cir");
        const calc_process::Run run = calc_process::RunCalc(
            QStringList{"-f", "json", "--spice", netlist} + kSweep + arguments);
        ASSERT_EQ(0, run.exitCode) << run.err;
        const QJsonObject analysis = calc_process::ParseObject(run.out)["analysis"].toObject();

        const SpiceOutput spice = ngspice_run::RunNgspice(*ngspice, netlist);
        ASSERT_EQ(0, spice.exitCode) << spice.log;
        EXPECT_FALSE(ngspice_run::MentionsAnError(spice.log)) << spice.log;

        const QJsonArray response = analysis["response"].toArray();
        ASSERT_EQ(static_cast<std::size_t>(kSweepPoints), spice.rows.size()) << spice.log;
        for (int i = 0; i < kSweepPoints; ++i) {
            const SpiceRow& expected = spice.rows[static_cast<std::size_t>(i)];
            const QJsonObject actual = response[i].toObject();
            SCOPED_TRACE(testing::Message() << "f = " << expected.hz << " Hz");
            EXPECT_TRUE(
                RelativelyClose(expected.hz, actual["f_hz"].toDouble(), kFrequencyTolerance));
            EXPECT_TRUE(AbsolutelyClose(expected.rejectionDb, actual["rejection_db"].toDouble(),
                                        kDbTolerance));
            EXPECT_TRUE(
                AbsolutelyClose(expected.gainDb, actual["gain_db"].toDouble(), kDbTolerance));
            EXPECT_TRUE(AbsolutelyClose(
                0.0,
                std::remainder(actual["phase_error_deg"].toDouble() - expected.phaseErrorDeg,
                               360.0),
                kDegreeTolerance));
            EXPECT_TRUE(AbsolutelyClose(expected.amplitudeErrorDb,
                                        actual["amplitude_error_db"].toDouble(), kDbTolerance));
        }

        // The minimum: ngspice's rejection where the program finds it, and
        // nothing lower on ngspice's fine grid over the band.
        const double minimumDb = analysis["min_rejection_db"].toDouble();
        ASSERT_TRUE(spice.atMinimumDb.has_value()) << spice.log;
        ASSERT_TRUE(spice.bandMinimumDb.has_value()) << spice.log;
        EXPECT_TRUE(AbsolutelyClose(minimumDb, *spice.atMinimumDb, kDbTolerance));
        EXPECT_TRUE(AbsolutelyClose(minimumDb, *spice.bandMinimumDb, kDbTolerance));
        EXPECT_GE(*spice.bandMinimumDb, minimumDb - kDbTolerance);
    }
}

} // namespace
