// SPDX-License-Identifier: GPL-3.0-or-later
// Stereo WAV files: the test signal written as 24-bit PCM, and a recording
// read back. A recording comes from outside, so the reader takes nothing on
// trust: it reads RIFF/WAVE with PCM of 16, 24 or 32 bits or 32/64-bit float
// (plain or WAVE_FORMAT_EXTENSIBLE), two channels, the rate asked for, and
// refuses anything else with the fault named; the chunks it does not need are
// skipped, bounded by the file's own length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace measure {

// The longest recording read: five minutes at the highest rate, and the
// largest file (bytes) a caller should hand over.
inline constexpr std::size_t kMaxWavFrames = 192000u * 300u;
inline constexpr std::size_t kMaxWavBytes = 512u * 1024u * 1024u;

struct StereoRecording
{
    int sampleRateHz = 0;
    std::vector<float> left;  // in [-1, 1]
    std::vector<float> right; // as long as left
};

enum class WavProblem {
    NotWav,    // no RIFF/WAVE header
    Truncated, // a chunk runs past the end of the file, or no data chunk
    NoFormat,  // no fmt chunk before the data
    Encoding,  // not PCM 16/24/32 or float 32/64
    NotStereo, // one channel, or more than two
    Rate,      // not the rate asked for
    TooLong,   // over kMaxWavFrames frames
    Empty,     // no samples at all
};

struct WavError
{
    WavProblem problem = WavProblem::NotWav;
    int channels = 0;   // for NotStereo
    int rateHz = 0;     // for Rate: the file's
    int expectedHz = 0; // for Rate
};

std::variant<StereoRecording, WavError> ReadStereoWav(std::string_view bytes, int expectedRateHz);

std::string PushPullWav(std::span<const double> s, int sampleRateHz);

// A stereo WAV of the two channels, 24-bit PCM or 32-bit float, for tests and
// for writing back what was read.
std::string StereoWav(std::span<const double> left, std::span<const double> right, int sampleRateHz,
                      bool asFloat);

} // namespace measure
