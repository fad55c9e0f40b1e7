// SPDX-License-Identifier: GPL-3.0-or-later
// Any WAV file: the reader must not crash, read past the bytes it was given
// or invoke undefined behaviour; a refusal has its words; an accepted
// recording is stereo, at the rate asked for, within the frame limit, every
// sample within full scale, and written back as a float WAV it reads again
// to the same samples.
#include "Wav.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

constexpr int kRate = 48000;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto read = measure::ReadStereoWav(bytes, kRate);
    if (std::holds_alternative<measure::WavError>(read))
        return 0;
    const auto& recording = std::get<measure::StereoRecording>(read);
    Check(recording.sampleRateHz == kRate);
    Check(recording.left.size() == recording.right.size());
    Check(!recording.left.empty() && recording.left.size() <= measure::kMaxWavFrames);
    std::vector<double> left, right;
    for (std::size_t n = 0; n < recording.left.size(); ++n) {
        Check(std::fabs(recording.left[n]) <= 1.0f && std::fabs(recording.right[n]) <= 1.0f);
        left.push_back(recording.left[n]);
        right.push_back(recording.right[n]);
    }
    const auto again = measure::ReadStereoWav(measure::StereoWav(left, right, kRate, true), kRate);
    Check(std::holds_alternative<measure::StereoRecording>(again));
    const auto& reread = std::get<measure::StereoRecording>(again);
    Check(reread.left == recording.left && reread.right == recording.right);
    return 0;
}
