// SPDX-License-Identifier: GPL-3.0-or-later
// Touchstone files written here from the tests' model of the ring, in each of
// the three formats and four units, read to the same figures; malformed lines
// refused with their number.
#include "Touchstone.h"
#include "MeasuredPoints.h"
#include "RingModel.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <iomanip>
#include <numbers>
#include <string>

namespace {

using measure::TouchstoneProblem;

// Writes the fewest digits that read back as the same double, with a point whatever the locale, so
// the text itself costs no accuracy. The result of to_chars has no terminating zero, hence the
// string is built from the two pointers; the longest such form of a double takes 24 characters and
// fits the buffer.
std::string Shortest(double value)
{
    char buffer[32];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

std::string Pair(std::complex<double> s, const std::string& format)
{
    // The angle comes out between -180 and 180 degrees, and the magnitude and decibel forms share
    // it. Whatever format is neither RI nor MA is written as decibels, so a zero value must not be
    // passed there: its logarithm is minus infinity, which is no number to the reader.
    const double degrees = std::arg(s) * 180.0 / std::numbers::pi;
    if (format == "RI")
        return Shortest(s.real()) + " " + Shortest(s.imag());
    if (format == "MA")
        return Shortest(std::abs(s)) + " " + Shortest(degrees);
    return Shortest(20.0 * std::log10(std::abs(s))) + " " + Shortest(degrees);
}

// S21 of I (which = 0) or Q (1) through a balun of gain 0.9 and a common
// delay of 20 ns, with made-up reflections.
std::string S2p(const analysis::BuiltNetwork& ring, const std::vector<double>& hz, int which,
                const std::string& unit, double hzPerUnit, const std::string& format)
{
    std::string text = "! written by the test\n# " + unit + " S " + format + " R 50\n";
    text += "! freq S11 S21 S12 S22\n";
    for (const double f : hz) {
        const measure_test::ModelOutputs out = measure_test::SolveRing(ring, f);
        const std::complex<double> s21 = 0.9 *
                                         std::polar(1.0, -2.0 * std::numbers::pi * f * 20e-9) *
                                         (which == 0 ? out.i : out.q);
        // A two-port line gives S21 before S12. The reflections differ from S21, so reading the
        // wrong column would show in the rejection. The double space, the tab, the trailing
        // comment and the carriage return are there to be accepted as well.
        text += Shortest(f / hzPerUnit) + "  " + Pair({0.1, -0.02}, format) + " " +
                Pair(s21, format) + " " + Pair(s21, format) + "\t" + Pair({0.05, 0.0}, format) +
                " ! a comment\r\n";
    }
    return text;
}

std::vector<measure::OutputPair> Pairs(const std::string& iFile, const std::string& qFile)
{
    // A failed read is reported by the expectations, and std::get then throws, so the loop below
    // runs on two good lists.
    const auto i = measure::ReadTouchstone(iFile);
    const auto q = measure::ReadTouchstone(qFile);
    EXPECT_TRUE(std::holds_alternative<std::vector<measure::TransmissionPoint>>(i));
    EXPECT_TRUE(std::holds_alternative<std::vector<measure::TransmissionPoint>>(q));
    const auto& iPoints = std::get<std::vector<measure::TransmissionPoint>>(i);
    const auto& qPoints = std::get<std::vector<measure::TransmissionPoint>>(q);
    std::vector<measure::OutputPair> pairs;
    for (std::size_t k = 0; k < iPoints.size(); ++k)
        pairs.push_back({iPoints[k].hz, iPoints[k].s21, qPoints[k].s21, NAN, NAN});
    return pairs;
}

TEST(Touchstone, EveryFormatAndUnitGivesTheModelsRejection)
{
    const analysis::BuiltNetwork ring = measure_test::TestRing(6);
    // 61 points evenly spaced in log f, from 150 Hz to 150 * 40 = 6000 Hz, with the middle one at
    // about 949 Hz.
    std::vector<double> hz;
    for (int k = 0; k <= 60; ++k)
        hz.push_back(150.0 * std::pow(40.0, k / 60.0));
    struct Unit
    {
        const char* name;
        double hzPerUnit;
    };
    // The unit names mix upper and lower case on purpose: case carries no meaning in the option
    // line, so "mhz" is megahertz and not millihertz.
    for (const char* format : {"RI", "MA", "DB"}) {
        for (const Unit unit :
             {Unit{"Hz", 1.0}, Unit{"KHZ", 1e3}, Unit{"mhz", 1e6}, Unit{"GHz", 1e9}}) {
            const auto pairs = Pairs(S2p(ring, hz, 0, unit.name, unit.hzPerUnit, format),
                                     S2p(ring, hz, 1, unit.name, unit.hzPerUnit, format));
            ASSERT_EQ(pairs.size(), hz.size());
            for (std::size_t k = 0; k < hz.size(); ++k) {
                // Shortest round-trip digits, then the unit and the format's
                // own arithmetic: a few ulps of each number.
                EXPECT_NEAR(pairs[k].hz, hz[k], 1e-12 * hz[k]);
                const measure::MeasuredPoint point = measure::FiguresOf(pairs[k]);
                EXPECT_NEAR(point.rejectionDb, measure_test::ModelRejectionDb(ring, hz[k]), 1e-6)
                    << std::setprecision(17) << format << " " << unit.name << " " << hz[k];
                EXPECT_TRUE(std::isnan(point.snrDb));
                EXPECT_FALSE(point.lowerBound);
            }
        }
    }
}

TEST(Touchstone, DefaultOptionsAreGigahertzMagnitudeAngleAndNoiseParametersAreSkipped)
{
    const auto read = measure::ReadTouchstone("0.001 0 0 0.5 90 0 0 0 0\n"
                                              "0.002 0 0 2 -90 0 0 0 0\n"
                                              "0.001 1.5 0.5 45 0.2\n");
    ASSERT_TRUE(std::holds_alternative<std::vector<measure::TransmissionPoint>>(read));
    const auto& points = std::get<std::vector<measure::TransmissionPoint>>(read);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_DOUBLE_EQ(points[0].hz, 1e6);
    EXPECT_NEAR(points[0].s21.imag(), 0.5, 1e-16);
    EXPECT_NEAR(points[1].s21.imag(), -2.0, 4e-16);
}

TEST(Touchstone, MalformedLinesAreRefusedWithTheirNumber)
{
    // A valid line on its own: nine numbers at 1 GHz under the default options. Placed in front of
    // a bad line it moves the expected number to 2, or to 3 when an option line comes first.
    const std::string good = "1 0 0 1 0 0 0 0 0\n";
    struct Case
    {
        const char* name;
        std::string text;
        TouchstoneProblem problem;
        std::size_t line;
    };
    // Some rows turn on small differences. 9999 dB is a magnitude near 10^500, too large for a
    // double. The NUL row passes its length of 19, since the string would otherwise end at the
    // zero byte. A frequency that does not rise starts the noise parameters if its line has five
    // numbers, even at an equal frequency, and is an error with nine or four; once they have
    // started, a data line has the wrong count.
    const Case cases[] = {
        {"empty", "", TouchstoneProblem::Empty, 1},
        {"comments only", "! nothing\n!\n", TouchstoneProblem::Empty, 2},
        {"options only, no last newline", "# hz s db\n# h100", TouchstoneProblem::Empty, 2},
        {"unknown option", "# HZ S RI Q 50\n" + good, TouchstoneProblem::Option, 1},
        {"impedance without value", "# HZ S RI R\n" + good, TouchstoneProblem::Option, 1},
        {"Y parameters", "! c\n# HZ Y RI R 50\n" + good, TouchstoneProblem::NotS, 2},
        {"seven numbers", "# HZ S RI\n" + good + "2 0 0 1 0 0 0 0\n",
         TouchstoneProblem::NumberCount, 3},
        {"a word", good + "2 0 0 one 0 0 0 0 0\n", TouchstoneProblem::NotANumber, 2},
        {"a comma", good + "2,0 0 0 1 0 0 0 0 0\n", TouchstoneProblem::NotANumber, 2},
        {"infinity", good + "2 0 0 inf 0 0 0 0 0\n", TouchstoneProblem::NotANumber, 2},
        {"overflowing decibels", "# HZ S DB\n" + good + "2 0 0 9999 0 0 0 0 0\n",
         TouchstoneProblem::NotANumber, 3},
        {"falling", good + "3 0 0 1 0 0 0 0 0\n2 0 0 1 0 0 0 0 0\n", TouchstoneProblem::NotRising,
         3},
        {"zero frequency", "0 0 0 1 0 0 0 0 0\n", TouchstoneProblem::BadFrequency, 1},
        {"negative", "-1 0 0 1 0 0 0 0 0\n", TouchstoneProblem::BadFrequency, 1},
        {"long line", good + std::string(1001, ' ') + "\n", TouchstoneProblem::LineTooLong, 2},
        {"NUL", good + std::string("2 0 0 1\0 0 0 0 0 0\n", 19), TouchstoneProblem::NotText, 2},
        {"noise line short", good + "0.5 1 2 3\n", TouchstoneProblem::NotRising, 2},
        {"noise then data", good + "1 1 2 3 4\n2 0 0 1 0 0 0 0 0\n", TouchstoneProblem::NumberCount,
         3},
    };
    for (const Case& c : cases) {
        const auto read = measure::ReadTouchstone(c.text);
        // Accepting a malformed text stops the test here, as there is no error to look at; a wrong
        // kind or line number is reported and the remaining cases still run.
        ASSERT_TRUE(std::holds_alternative<measure::TouchstoneError>(read)) << c.name;
        const auto& error = std::get<measure::TouchstoneError>(read);
        EXPECT_EQ(error.problem, c.problem) << c.name;
        EXPECT_EQ(error.line, c.line) << c.name;
    }
}

} // namespace
