// SPDX-License-Identifier: GPL-3.0-or-later
// What both front ends read a measurement through: each file refused as data
// (which file, its path, the reason), so that the command line can name the
// option it came with; and the figures of a section that is off.
#include "MeasureFiles.h"
#include "RingComparison.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using measuring::FileRefusal;
using measuring::MeasureSources;
using measuring::RefusalReason;
using measuring::SourceFile;

class MeasureFilesTest : public ::testing::Test
{
protected:
    std::filesystem::path m_folder;

    void SetUp() override
    {
        m_folder =
            std::filesystem::temp_directory_path() /
            ("measure-files-" +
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

    // The refusal reading sources gives: fails the test when the files are read.
    static FileRefusal Refusal(const MeasureSources& sources)
    {
        const auto planned = measure::PlanStimulus(300.0, 3000.0, 48000);
        const measuring::OutputsRead read = measuring::ReadOutputs(sources, *planned.plan);
        EXPECT_TRUE(std::holds_alternative<FileRefusal>(read));
        return std::holds_alternative<FileRefusal>(read) ? std::get<FileRefusal>(read)
                                                         : FileRefusal{};
    }
};

TEST_F(MeasureFilesTest, EachRefusalNamesTheFileItCameFromAndWhy)
{
    const std::string pair = "# HZ S MA R 50\n100 0 0 1 0 0 0 0 0\n200 0 0 1 0 0 0 0 0\n";
    const std::string i = Write("i.s2p", pair);
    const std::string other = Write("other.s2p", "# HZ S MA R 50\n100 0 0 1 90 0 0 0 0\n");
    const std::string bad = Write("bad.s2p", "# HZ S MA R 50\n100 0 0 x 90 0 0 0 0\n");
    const std::string notWav = Write("rec.wav", "not a wav");
    const std::string missing = (m_folder / "missing.wav").string();
    // The loop recording is read only after the recording, so a missing
    // recording is refused before the loop recording is looked at.
    const struct
    {
        MeasureSources sources;
        SourceFile file;
        std::string path;
        RefusalReason reason;
        std::string reasonStart;
    } cases[] = {
        {{.recording = missing},
         SourceFile::Recording,
         missing,
         RefusalReason::Unreadable,
         "cannot read the file: "},
        {{.recording = notWav},
         SourceFile::Recording,
         notWav,
         RefusalReason::Malformed,
         "not a WAV file"},
        {{.recording = missing, .calibration = notWav},
         SourceFile::Recording,
         missing,
         RefusalReason::Unreadable,
         "cannot read the file: "},
        {{.touchstone = std::pair{i, bad}},
         SourceFile::Touchstone,
         bad,
         RefusalReason::Malformed,
         "line 2: "},
        {{.touchstone = std::pair{i, other}},
         SourceFile::Touchstone,
         i + "," + other,
         RefusalReason::DifferentFrequencies,
         "the two files hold different frequencies"},
    };
    for (const auto& c : cases) {
        const FileRefusal refusal = Refusal(c.sources);
        EXPECT_EQ(refusal.file, c.file) << c.path;
        EXPECT_EQ(refusal.path, c.path);
        EXPECT_EQ(refusal.reason, c.reason) << c.path;
        EXPECT_EQ(measuring::ReasonText(refusal).rfind(c.reasonStart, 0), 0u)
            << measuring::ReasonText(refusal);
    }
}

TEST_F(MeasureFilesTest, TheLoopRecordingIsRefusedAsTheCalibration)
{
    const auto planned = measure::PlanStimulus(300.0, 3000.0, 48000);
    const std::string recording = Write("rec.wav", measuring::StimulusWav(*planned.plan));
    const std::string loop = Write("loop.wav", "RIFF");
    const FileRefusal refusal = Refusal({.recording = recording, .calibration = loop});
    EXPECT_EQ(refusal.file, SourceFile::Calibration);
    EXPECT_EQ(refusal.path, loop);
    EXPECT_EQ(refusal.reason, RefusalReason::Malformed);
}

// "section 3: RC 2.9 % low, ±0.2 %: check R3_0…R3_3 and C3_0…C3_3", with
// the decimal comma asked for, each figure cut toward zero to one decimal as
// every measured figure is; the error's sign is the word, not the figure.
TEST(SectionCheck, GivesTheFiguresAndTheSectionsFirstAndLastParts)
{
    const struct
    {
        measure::SectionError error;
        bool low;
        const char* errorPct;
        const char* uncertaintyPct;
    } cases[] = {{{3, -2.96, 0.27}, true, "2,9", "0,2"}, {{3, 10.04, 1.0}, false, "10,0", "1,0"}};
    for (const auto& c : cases) {
        const measuring::SectionCheck check = measuring::SectionCheckOf(c.error, ",");
        EXPECT_EQ(check.section, "3");
        EXPECT_EQ(check.low, c.low);
        EXPECT_EQ(check.errorPct, c.errorPct);
        EXPECT_EQ(check.uncertaintyPct, c.uncertaintyPct);
        EXPECT_EQ(check.firstResistor + "…" + check.lastResistor, "R3_0…R3_3");
        EXPECT_EQ(check.firstCapacitor + "…" + check.lastCapacitor, "C3_0…C3_3");
    }
}

} // namespace
