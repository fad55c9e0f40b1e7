// SPDX-License-Identifier: GPL-3.0-or-later
// The tones of the test signal found in a recording: where the signal starts
// (up to kMaxLateStartS after the recording does), and each tone's complex
// amplitude on both channels, read by a least-squares fit of a sine of the
// tone's frequency and an offset over the tone's read window, after the tone
// has settled. Only the ratio of the two channels matters downstream, so the
// common delay and the drift of the two sound cards' clocks drop out.
#pragma once

#include "Stimulus.h"
#include "Wav.h"

#include <complex>
#include <variant>
#include <vector>

namespace measure {

inline constexpr double kMaxLateStartS = 2.0;
// A tone is found when its amplitude stands this far (dB) above the noise of
// its reading on both channels.
inline constexpr double kFoundSnrDb = 20.0;

// x(t) = Im(amplitude e^{j 2 pi f t}), t from the tone's start; noise: the
// standard deviation of the complex amplitude's error, from the fit's residual.
struct ChannelReading
{
    std::complex<double> amplitude;
    double noise = 0.0;
};

struct ToneReading
{
    double hz = 0.0;
    ChannelReading left;
    ChannelReading right;
};

struct RecordingReading
{
    double startS = 0.0;            // where the signal was found
    std::vector<ToneReading> tones; // the tones found, in the plan's order
};

enum class ToneProblem {
    NoTones, // nothing like the signal: silence, noise, or another signal
};

std::variant<RecordingReading, ToneProblem> ReadTones(const StereoRecording& recording,
                                                      const StimulusPlan& plan);

} // namespace measure
