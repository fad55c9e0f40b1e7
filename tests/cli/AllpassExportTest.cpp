// SPDX-License-Identifier: GPL-3.0-or-later
// The all-pass pair's exports as a whole process: ngspice, the independent
// reference, runs the netlist in batch mode without an error and its AC
// sweep gives the JSON's response and minimum; the BOM lists every part of
// the netlist, an op-amp and two gain resistors a section.
#include "CalcProcess.h"
#include "NgspiceRun.h"
#include "NumericCompare.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <charconv>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using ngspice_run::SpiceOutput;
using ngspice_run::SpiceRow;
using testing_support::AbsolutelyClose;
using testing_support::Digits17;
using testing_support::RelativelyClose;

// What the netlist promises: ngspice within 0.01 dB and 0.01 degrees of the
// JSON. Measured on the cases below: the phase error within 2.4e-8 degrees,
// the gain within 8.7e-5 dB (the op-amps' gain, below), the minimum within
// 3.6e-6 dB; the rejection within 4.1e-6 dB for even section counts, and up
// to 0.24 dB for odd ones where it is above 100 dB (the op-amps' imbalance,
// below). ngspice's frequencies step by a factor, rounding at each step.
constexpr double kDbTolerance = 0.01;
constexpr double kDegreeTolerance = 0.01;
constexpr double kFrequencyTolerance = 1e-12;
// ngspice prints 17 digits; its own solution differs from the exact pair by
// up to 1.9e-10 in leakage where the op-amps leave the balance alone. This
// also covers the imbalance's second-order effect (1e-12).
constexpr double kSolverLeakage = 1e-9;

// A BOM value has six significant digits at most: half a unit in the sixth.
constexpr double kBomValueTolerance = 5e-6;

const QStringList kAllpass = {"--topology", "allpass"};

std::optional<double> Number(const std::string& text)
{
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(text);
    while (std::getline(in, field, separator))
        fields.push_back(field);
    return fields;
}

// The gain of the netlist's op-amp: the voltage-controlled source of its
// subcircuit, "E<name> out 0 plus minus <gain>".
std::optional<double> OpAmpGain(const std::string& netlist)
{
    std::istringstream in(netlist);
    bool inOpAmp = false;
    for (std::string line; std::getline(in, line);) {
        const std::vector<std::string> fields = Split(line, ' ');
        if (fields.empty())
            continue;
        if (fields[0] == ".subckt")
            inOpAmp = true;
        else if (fields[0] == ".ends")
            inOpAmp = false;
        else if (inOpAmp && fields[0][0] == 'E' && fields.size() == 6)
            return Number(fields[5]);
    }
    return std::nullopt;
}

// An op-amp of gain G with equal gain resistors (beta = 1/2) scales its
// section's output by the real 1 / (1 + 2 / G): no phase. The pair's
// amplitude ratio g then moves by about 2 / G for each section chain A has
// more than chain B. The leakage 10^(-rejection / 20) = |1 - r| / |1 + r|,
// r = g e^(je), moves by at most half that (g and e move it at right angles,
// and |1 + r| is about 2), so the rejection is compared as leakage: within
// 0.01 dB of it, plus that imbalance, plus ngspice's own rounding.
::testing::AssertionResult SameRejection(double expectedDb, double actualDb, double imbalance)
{
    const auto leakage = [](double db) { return std::pow(10.0, -db / 20.0); };
    const double tolerance = (std::pow(10.0, kDbTolerance / 20.0) - 1.0) * leakage(expectedDb) +
                             imbalance / 2.0 + kSolverLeakage;
    const double difference = std::fabs(leakage(actualDb) - leakage(expectedDb));
    if (difference <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "expected " << Digits17(expectedDb) << " dB, actual " << Digits17(actualDb)
           << " dB: leakage differs by " << Digits17(difference) << " > " << Digits17(tolerance);
}

// Sweeps of whole decades with (points - 1) a multiple of them, so that
// ngspice's frequencies are the JSON's.
struct SpiceCase
{
    QStringList arguments;
    int points;
};

TEST(AllpassExport, NgspiceAgreesWithTheJson)
{
    const auto ngspice = ngspice_run::Ngspice();
    if (!ngspice)
        GTEST_SKIP() << "ngspice was not found when the tests were configured";
    const SpiceCase cases[] = {
        // 100 Hz to 10 kHz, 2 decades
        {{"-n", "4", "-l", "200", "-u", "5000", "--points", "101"}, 101},
        {{"-n", "5", "-l", "200", "-u", "5000", "--points", "101", "--resistors", "E12", "--fit",
          "pairs"},
         101},
        {{"-n", "6", "-l", "200", "-u", "5000", "--points", "101", "--resistors", "E24",
          "--capacitors", "E6", "--gain-ohm", "4700"},
         101},
        {{"-n", "1", "-l", "200", "-u", "5000", "--points", "21"}, 21},
        // 10 Hz to 10 kHz, 3 decades
        {{"-n", "9", "-l", "20", "-u", "5000", "--points", "301", "-c", "47", "--resistors", "E96"},
         301},
    };
    for (const SpiceCase& row : cases) {
        SCOPED_TRACE(row.arguments.join(' ').toStdString());
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString netlist = folder.filePath("pair.cir");
        const calc_process::Run run = calc_process::RunCalc(
            QStringList{"-f", "json", "--spice", netlist} + kAllpass + row.arguments);
        ASSERT_EQ(0, run.exitCode) << run.err;
        const QJsonObject analysis = calc_process::ParseObject(run.out)["analysis"].toObject();

        const SpiceOutput spice = ngspice_run::RunNgspice(*ngspice, netlist);
        ASSERT_EQ(0, spice.exitCode) << spice.log;
        EXPECT_FALSE(ngspice_run::MentionsAnError(spice.log)) << spice.log;

        const std::optional<double> gain = OpAmpGain(calc_process::ReadFile(netlist));
        ASSERT_TRUE(gain.has_value());
        const int sections = static_cast<int>(analysis["parts"].toArray().size());
        const double imbalance = (sections % 2) * 2.0 / *gain;

        const QJsonArray response = analysis["response"].toArray();
        ASSERT_EQ(static_cast<std::size_t>(row.points), spice.rows.size()) << spice.log;
        for (int i = 0; i < row.points; ++i) {
            const SpiceRow& expected = spice.rows[static_cast<std::size_t>(i)];
            const QJsonObject actual = response[i].toObject();
            SCOPED_TRACE(testing::Message() << "f = " << expected.hz << " Hz");
            EXPECT_TRUE(
                RelativelyClose(expected.hz, actual["f_hz"].toDouble(), kFrequencyTolerance));
            EXPECT_TRUE(
                SameRejection(actual["rejection_db"].toDouble(), expected.rejectionDb, imbalance));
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
        // nothing lower on ngspice's fine grid over the band. The leakage
        // there is far above the imbalance, which adds to it in quadrature.
        const double minimumDb = analysis["min_rejection_db"].toDouble();
        ASSERT_TRUE(spice.atMinimumDb.has_value()) << spice.log;
        ASSERT_TRUE(spice.bandMinimumDb.has_value()) << spice.log;
        EXPECT_TRUE(AbsolutelyClose(minimumDb, *spice.atMinimumDb, kDbTolerance));
        EXPECT_TRUE(AbsolutelyClose(minimumDb, *spice.bandMinimumDb, kDbTolerance));
        EXPECT_GE(*spice.bandMinimumDb, minimumDb - kDbTolerance);
    }
}

struct BomLine
{
    std::vector<std::string> designators;
    std::string value;
    int quantity;
    std::string series;
    std::string tolerance;
};

// "designators",value,quantity,series,tolerance,buy with the designators
// quoted; nothing of the pair is sorted, so buy is the quantity.
std::vector<BomLine> ParseBom(const std::string& csv)
{
    std::vector<BomLine> lines;
    std::istringstream in(csv);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ("designators,value,quantity,series,tolerance,buy", line);
    while (std::getline(in, line)) {
        const std::size_t close = line.find('"', 1);
        EXPECT_EQ('"', line.front()) << line;
        EXPECT_NE(std::string::npos, close) << line;
        std::vector<std::string> rest = Split(line.substr(close + 2), ',');
        EXPECT_EQ(5u, rest.size()) << line;
        if (rest.size() != 5)
            continue;
        EXPECT_EQ(rest[1], rest[4]) << "buy is the quantity: " << line;
        lines.push_back(
            {Split(line.substr(1, close - 1), ','), rest[0], std::stoi(rest[1]), rest[2], rest[3]});
    }
    return lines;
}

// The netlist's parts by name: resistors and capacitors with their values,
// op-amps (subcircuit instances X<name>) by their BOM name with no value.
std::map<std::string, std::optional<double>> NetlistParts(const std::string& netlist)
{
    std::map<std::string, std::optional<double>> parts;
    std::istringstream in(netlist);
    for (std::string line; std::getline(in, line) && line.rfind(".ac", 0) != 0;) {
        const std::vector<std::string> fields = Split(line, ' ');
        if (fields.size() == 4 && (fields[0][0] == 'R' || fields[0][0] == 'C'))
            parts[fields[0]] = Number(fields[3]);
        else if (fields.size() == 5 && fields[0][0] == 'X')
            parts[fields[0].substr(1)] = std::nullopt;
    }
    return parts;
}

// A value in the letter-for-point code ("4k7" is 4700, "22n" 22e-9).
std::optional<double> LetterCodeValue(const std::string& text)
{
    const std::map<char, int> exponents = {{'R', 0},  {'k', 3},  {'M', 6}, {'p', -12},
                                           {'n', -9}, {'u', -6}, {'m', -3}};
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto letter = exponents.find(text[i]);
        if (letter != exponents.end())
            return Number(text.substr(0, i) + "." + text.substr(i + 1) + "e" +
                          std::to_string(letter->second));
    }
    return std::nullopt;
}

// Per section one op-amp, two gain resistors of the value given, the pole
// resistor's one or two parts and a capacitor; every designator once, each
// the netlist's part with the netlist's value.
TEST(AllpassExport, BomCountsOpAmpsAndGainResistors)
{
    const struct
    {
        QStringList arguments;
        double gainOhm;
        const char* resistorSeries;
        const char* resistorTolerance;
        const char* capacitorTolerance;
    } cases[] = {
        {{"-n", "4"}, 10000.0, "exact", "", ""},
        {{"-n", "5", "--resistors", "E12", "--fit", "pairs", "--gain-ohm", "4700", "--tolerance-r",
          "1", "--tolerance-c", "5", "--trials", "64"},
         4700.0,
         "E12",
         "1%",
         "5%"},
        {{"-n", "7", "--resistors", "E24", "--capacitors", "E6", "--gain-ohm", "22000"},
         22000.0,
         "E24",
         "",
         ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.arguments.join(' ').toStdString());
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString netlistPath = folder.filePath("pair.cir");
        const QString bomPath = folder.filePath("parts.csv");
        const calc_process::Run run = calc_process::RunCalc(
            QStringList{"-f", "json", "--spice", netlistPath, "--bom", bomPath} + kAllpass +
            row.arguments);
        ASSERT_EQ(0, run.exitCode) << run.err;
        const QJsonArray parts =
            calc_process::ParseObject(run.out)["analysis"].toObject()["parts"].toArray();
        const int sections = static_cast<int>(parts.size());
        int poleResistorParts = 0;
        for (const QJsonValue part : parts)
            poleResistorParts +=
                static_cast<int>(part.toObject()["resistors_ohm"].toArray().size());

        const auto netlist = NetlistParts(calc_process::ReadFile(netlistPath));
        std::map<std::string, int>
            quantities; // op-amps, gain resistors, pole resistors, capacitors
        std::set<std::string> listed;
        for (const BomLine& line : ParseBom(calc_process::ReadFile(bomPath))) {
            EXPECT_EQ(static_cast<int>(line.designators.size()), line.quantity) << line.value;
            const std::string& first = line.designators.front();
            const std::string kind = first[0] == 'U'             ? "op-amp"
                                     : first.rfind("RG", 0) == 0 ? "gain"
                                     : first[0] == 'R'           ? "pole"
                                                                 : "capacitor";
            quantities[kind] += line.quantity;
            if (kind == "op-amp") {
                EXPECT_EQ("op-amp", line.value);
                EXPECT_EQ("", line.series);
                EXPECT_EQ("", line.tolerance);
            } else {
                const std::optional<double> value = LetterCodeValue(line.value);
                ASSERT_TRUE(value.has_value()) << line.value;
                if (kind == "gain") {
                    EXPECT_EQ(row.gainOhm, *value);
                    EXPECT_EQ("given", line.series);
                }
                if (kind == "pole") {
                    EXPECT_EQ(row.resistorSeries, line.series);
                }
                EXPECT_EQ(kind == "capacitor" ? row.capacitorTolerance : row.resistorTolerance,
                          line.tolerance);
            }
            for (const std::string& designator : line.designators) {
                EXPECT_TRUE(listed.insert(designator).second) << designator << " twice";
                const auto part = netlist.find(designator);
                ASSERT_NE(netlist.end(), part) << designator << " is not in the netlist";
                if (part->second) {
                    EXPECT_TRUE(RelativelyClose(*part->second, *LetterCodeValue(line.value),
                                                kBomValueTolerance))
                        << designator << " " << line.value;
                }
            }
        }
        const std::map<std::string, int> expected = {{"op-amp", sections},
                                                     {"gain", 2 * sections},
                                                     {"pole", poleResistorParts},
                                                     {"capacitor", sections}};
        EXPECT_EQ(expected, quantities);
        EXPECT_EQ(netlist.size(), listed.size());
    }
}

} // namespace
