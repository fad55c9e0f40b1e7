// SPDX-License-Identifier: GPL-3.0-or-later
// A measurement as the window and the report read it, without Qt: the
// files refused in the command line's words, a Touchstone pair of the tests'
// own ring model read to the model's rejection, a lower bound marked in the
// table, the report's section, and the test signal refused where the rate
// cannot carry the band.
#include "RingMeasurement.h"
#include "ReportContent.h"
#include "RingModel.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <numbers>
#include <string>
#include <vector>

namespace {

using analysis_window::MeasureRefusal;
using analysis_window::MeasureSources;
using analysis_window::RingMeasurement;

constexpr forms::DesignInput kBand{5, 300.0, 3000.0, 10.0};

class RingMeasurementTest : public ::testing::Test
{
protected:
    std::filesystem::path m_folder;

    void SetUp() override
    {
        m_folder =
            std::filesystem::temp_directory_path() /
            ("ring-measurement-" +
             std::to_string(::testing::UnitTest::GetInstance()->current_test_info()->line()));
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::string Write(const std::string& name, const std::string& text) const
    {
        const std::string path = (m_folder / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // The ring the tests' model knows, as designed and as built alike.
    static forms::RingNetworks Ring()
    {
        const analysis::BuiltNetwork ring = measure_test::TestRing(5);
        return {ring, ring};
    }

    static std::variant<RingMeasurement, MeasureRefusal> Measure(const MeasureSources& sources)
    {
        const std::atomic<bool> cancel{false};
        return *analysis_window::MeasureRing(Ring(), kBand, {300.0, 1000.0, 3000.0}, sources, 48000,
                                             std::nullopt, cancel);
    }
};

std::string Number(double value)
{
    char text[32];
    return std::string(text, std::to_chars(std::begin(text), std::end(text), value).ptr);
}

// S21 of the model's output at each frequency, in the format asked for.
std::string S2p(const std::vector<double>& hz, bool qOutput, const std::string& format)
{
    std::string text = "# KHZ S " + format + " R 50\n";
    for (const double f : hz) {
        const measure_test::ModelOutputs out =
            measure_test::SolveRing(measure_test::TestRing(5), f);
        const std::complex<double> s = qOutput ? out.q : out.i;
        const double degrees = std::arg(s) * 180.0 / std::numbers::pi;
        const std::string pair =
            format == "RI"   ? Number(s.real()) + " " + Number(s.imag())
            : format == "MA" ? Number(std::abs(s)) + " " + Number(degrees)
                             : Number(20.0 * std::log10(std::abs(s))) + " " + Number(degrees);
        text += Number(f / 1000.0) + " 0 0 " + pair + " 0 0 0 0\n";
    }
    return text;
}

std::vector<double> Frequencies()
{
    std::vector<double> hz;
    for (int k = 0; k < 25; ++k)
        hz.push_back(200.0 * std::pow(20.0, k / 24.0));
    return hz;
}

TEST_F(RingMeasurementTest, RefusesInTheCommandLinesWords)
{
    const std::string text = Write("notes.wav", "not a recording\n");
    const std::string bad =
        Write("bad.s2p", "! analyser\n# Hz S RI\n100 0 0 1 0 0 0 0 0\n200 0 0 1 0 0 0\n");
    const std::string good =
        Write("good.s2p", "# Hz S RI\n100 0 0 1 0 0 0 0 0\n200 0 0 1 0 0 0 0 0\n");
    const std::string other =
        Write("other.s2p", "# Hz S RI\n100 0 0 1 0 0 0 0 0\n300 0 0 1 0 0 0 0 0\n");
    const std::string none = (m_folder / "none.wav").string();
    struct Case
    {
        MeasureSources sources;
        std::string path;
        std::string reasonStart;
    };
    MeasureSources recording, badPair, otherPair, missing;
    recording.recording = text;
    badPair.touchstone = {good, bad};
    otherPair.touchstone = {good, other};
    missing.recording = none;
    for (const Case& c :
         {Case{recording, text, "not a WAV file"},
          Case{badPair, bad, "line 4: expected a frequency and 8 numbers"},
          Case{otherPair, good + "," + other, "the two files hold different frequencies"},
          Case{missing, none, "cannot read the file: "}}) {
        const auto outcome = Measure(c.sources);
        ASSERT_TRUE(std::holds_alternative<MeasureRefusal>(outcome)) << c.path;
        EXPECT_EQ(std::get<MeasureRefusal>(outcome).path, c.path);
        const std::string reason = ReasonText(std::get<MeasureRefusal>(outcome));
        EXPECT_EQ(reason.rfind(c.reasonStart, 0), 0u) << reason;
    }
}

// In every format, the rejection read is the model's, by the identity
// 20 log10 |I + jQ| / |I - jQ| of the outputs written; the least in the
// band is the model's least over the points inside it; the predicted curves
// are the ring's.
TEST_F(RingMeasurementTest, AnalyserFilesGiveTheModelsRejection)
{
    const std::vector<double> hz = Frequencies();
    for (const std::string format : {"RI", "MA", "DB"}) {
        MeasureSources sources;
        sources.touchstone = {Write("i.s2p", S2p(hz, false, format)),
                              Write("q.s2p", S2p(hz, true, format))};
        const auto outcome = Measure(sources);
        ASSERT_TRUE(std::holds_alternative<RingMeasurement>(outcome)) << format;
        const RingMeasurement& measured = std::get<RingMeasurement>(outcome);
        ASSERT_EQ(measured.points.size(), hz.size());
        double least = INFINITY;
        for (std::size_t k = 0; k < hz.size(); ++k) {
            const double model = measure_test::ModelRejectionDb(Ring().built, hz[k]);
            if (hz[k] >= kBand.lowHz && hz[k] <= kBand.highHz)
                least = std::min(least, model);
            // The files' 17 digits and the two solvers' rounding: far
            // below a thousandth of a dB at rejections under 100 dB.
            EXPECT_NEAR(measured.points[k].rejectionDb, model, 1e-6)
                << format << std::setprecision(17) << " " << hz[k];
            EXPECT_NEAR(measured.builtDb[k], model, 1e-6) << std::setprecision(17) << hz[k];
            EXPECT_FALSE(measured.points[k].lowerBound);
        }
        EXPECT_NEAR(measured.minRejectionDb, least, 1e-6) << std::setprecision(17) << least;
        ASSERT_EQ(measured.builtCurve.size(), 3u);
        EXPECT_NEAR(measured.builtCurve[1].second,
                    measure_test::ModelRejectionDb(Ring().built, 1000.0), 1e-6);
        ASSERT_TRUE(measured.diagnosis.has_value());
        EXPECT_TRUE(measured.diagnosis->Named().empty());
    }
}

// A lower bound reads "≥" in its rejection cell and says so in its column;
// the report's last section is the measurement, with its table and lines.
TEST_F(RingMeasurementTest, TableAndReportSection)
{
    RingMeasurement measured;
    measured.points = {{1000.0, 61.5, 0.01, 0.02, 70.0, true},
                       {2000.0, 40.25, 0.1, 0.5, 80.0, false}};
    measured.designDb = {70.0, 45.0};
    measured.builtDb = {65.0, 41.0};
    measured.minRejectionDb = 40.25;
    const analysis_window::TextTable table = analysis_window::MeasuredPointsTable(measured, ".");
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.rows[0][1], "≥ 61.50");
    EXPECT_NE(table.rows[0][5], table.rows[1][5]);
    EXPECT_EQ(table.rows[1][1], "40.25");
    EXPECT_EQ(table.rows[1][7], "41.00");

    analysis_window::ReportStudy report = analysis_window::NewReportStudy(kBand, forms::Choices{});
    ASSERT_TRUE(analysis_window::CompleteReportStudy(report));
    const std::size_t without =
        analysis_window::report::ReportDocument(report, ".").sections.size();
    report.measurement = measured;
    const analysis_window::report::Document document =
        analysis_window::report::ReportDocument(report, ".");
    ASSERT_EQ(document.sections.size(), without + 1);
    const auto& blocks = document.sections.back().blocks;
    const auto* points = std::get_if<analysis_window::report::Table>(&blocks.at(1));
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(points->text.rows, table.rows);
}

// The signal's tones start at half the lower edge and stay below 0.45 of the
// rate: a band from 50 kHz needs more than 44.1 kHz.
TEST(StimulusWav, RefusedWhereTheRateCannotCarryTheBand)
{
    constexpr forms::DesignInput high{5, 50000.0, 90000.0, 1.0};
    EXPECT_FALSE(analysis_window::StimulusWav(high, 44100).has_value());
    EXPECT_TRUE(analysis_window::StimulusWav(high, 192000).has_value());
}

} // namespace
