// SPDX-License-Identifier: GPL-3.0-or-later
// WAV files: what is written reads back, and what is not a stereo recording
// at the signal's rate is refused with its fault.
#include "Wav.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using measure::ReadStereoWav;
using measure::WavProblem;

// Builds small WAV files in memory and checks what ReadStereoWav makes of them. The reader answers
// with a variant, a StereoRecording or a WavError, so the tests first assert which one is held and
// then look inside. One test takes its file from PushPullWav and reads it back; the others take
// theirs mostly from Wav(), which writes its numbers through PutLittle. Because Wav() takes the
// claimed data size apart from the data itself, a test can write a header that does not match its
// contents.
void PutLittle(std::string& out, std::uint32_t value, int bytes)
{
    // The lowest byte goes out first: 44100 is 0xAC44, so four bytes come out as 44 AC 00 00.
    // bytes must not exceed 4, as shifting a 32-bit value by 32 or more is undefined.
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A WAV header written by hand, field by field, with data bytes after it.
std::string Wav(std::uint16_t format, std::uint16_t channels, std::uint32_t rate,
                std::uint16_t bits, const std::string& data, std::uint32_t dataSize)
{
    // Bytes in one frame over the channels: 2 channels of 24 bits give 6.
    const std::uint16_t block = static_cast<std::uint16_t>(channels * bits / 8);
    std::string out = "RIFF";
    // RIFF counts what follows its own 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for
    // the data header make 36, plus the real data.
    PutLittle(out, static_cast<std::uint32_t>(36 + data.size()), 4);
    out += "WAVEfmt ";
    PutLittle(out, 16, 4);
    PutLittle(out, format, 2);
    PutLittle(out, channels, 2);
    PutLittle(out, rate, 4);
    PutLittle(out, rate * block, 4);
    PutLittle(out, block, 2);
    PutLittle(out, bits, 2);
    out += "data";
    PutLittle(out, dataSize, 4);
    return out + data;
}

TEST(Wav, PushPullFileHoldsPlusAndMinusTheSignalIn24Bits)
{
    const std::vector<double> s = {0.0, 0.5, -0.25, 1.0, -1.0};
    const std::string file = measure::PushPullWav(s, 48000);
    // A 44-byte header, then five frames of two 3-byte samples: 74 bytes.
    EXPECT_EQ(file.size(), 44u + 5u * 6u);
    const auto read = ReadStereoWav(file, 48000);
    ASSERT_TRUE(std::holds_alternative<measure::StereoRecording>(read));
    const auto& recording = std::get<measure::StereoRecording>(read);
    // Fatal on a mismatch, because the loop below indexes left by the length of s.
    ASSERT_EQ(recording.left.size(), s.size());
    // One step of 24 bits: full scale +1 is clipped to 8388607 / 8388608.
    for (std::size_t n = 0; n < s.size(); ++n) {
        EXPECT_NEAR(recording.left[n], s[n], 1.0 / 8388608.0) << n;
        EXPECT_NEAR(recording.right[n], -s[n], 1.0 / 8388608.0) << n;
    }
}

TEST(Wav, ReadsEveryEncodingOfARecording)
{
    // 0.5 and -0.5 in each encoding, little-endian.
    struct Case
    {
        std::uint16_t format;
        std::uint16_t bits;
        std::string frame;
    };
    // The explicit lengths are needed: these frames start with a zero byte, where a string made
    // from the bare literal would end.
    const Case cases[] = {
        {1, 16, std::string("\x00\x40\x00\xC0", 4)},
        {1, 24, std::string("\x00\x00\x40\x00\x00\xC0", 6)},
        {1, 32, std::string("\x00\x00\x00\x40\x00\x00\x00\xC0", 8)},
        {3, 32, std::string("\x00\x00\x00\x3F\x00\x00\x00\xBF", 8)},
        {3, 64,
         std::string("\x00\x00\x00\x00\x00\x00\xE0\x3F\x00\x00\x00\x00\x00\x00\xE0\xBF", 16)},
    };
    for (const Case& c : cases) {
        const auto read = ReadStereoWav(
            Wav(c.format, 2, 44100, c.bits, c.frame, static_cast<std::uint32_t>(c.frame.size())),
            44100);
        ASSERT_TRUE(std::holds_alternative<measure::StereoRecording>(read)) << c.bits;
        const auto& recording = std::get<measure::StereoRecording>(read);
        // Exact comparison works because 0.5 is a power of two and has no rounding error in these
        // encodings.
        EXPECT_EQ(recording.left.at(0), 0.5f) << c.bits;
        EXPECT_EQ(recording.right.at(0), -0.5f) << c.bits;
    }
}

TEST(Wav, RefusesWhatIsNotAStereoRecordingAtTheRate)
{
    const std::string frame("\x00\x40\x00\xC0", 4);
    struct Case
    {
        const char* name;
        std::string file;
        WavProblem problem;
    };
    std::string listChunk = Wav(1, 2, 48000, 16, frame, 4);
    // Offset 36 is just past the 12-byte RIFF header and the 24-byte format chunk, so LIST comes
    // before the data chunk. It claims 65535 bytes while 12 follow.
    listChunk.insert(36, std::string("LIST\xFF\xFF\x00\x00", 8)); // runs past the end
    // Some rows fix which fault wins: "enormous" also has just 4 bytes of data behind its claim,
    // yet must report TooLong and not Truncated. A missing data chunk is Truncated, while one that
    // is present with size 0 is Empty.
    const Case cases[] = {
        {"text", "id,kind,value\n", WavProblem::NotWav},
        {"empty", "", WavProblem::NotWav},
        {"mono", Wav(1, 1, 48000, 16, frame, 4), WavProblem::NotStereo},
        {"six channels", Wav(1, 6, 48000, 16, std::string(12, '\0'), 12), WavProblem::NotStereo},
        {"wrong rate", Wav(1, 2, 44100, 16, frame, 4), WavProblem::Rate},
        {"8-bit", Wav(1, 2, 48000, 8, "\x80\x80", 2), WavProblem::Encoding},
        {"a-law", Wav(6, 2, 48000, 8, "\x80\x80", 2), WavProblem::Encoding},
        {"truncated", Wav(1, 2, 48000, 16, frame, 400), WavProblem::Truncated},
        {"no data chunk", Wav(1, 2, 48000, 16, "", 0).substr(0, 36), WavProblem::Truncated},
        {"chunk past end", listChunk, WavProblem::Truncated},
        {"enormous", Wav(1, 2, 48000, 16, frame, 0xFFFFFFF0u), WavProblem::TooLong},
        {"no samples", Wav(1, 2, 48000, 16, "", 0), WavProblem::Empty},
        {"no format", std::string("RIFF\x04\x00\x00\x00WAVEdata\x04\x00\x00\x00", 20) + frame,
         WavProblem::NoFormat},
    };
    for (const Case& c : cases) {
        const auto read = ReadStereoWav(c.file, 48000);
        ASSERT_TRUE(std::holds_alternative<measure::WavError>(read)) << c.name;
        const auto& error = std::get<measure::WavError>(read);
        EXPECT_EQ(error.problem, c.problem) << c.name;
    }
}

} // namespace
