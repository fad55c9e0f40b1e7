// SPDX-License-Identifier: GPL-3.0-or-later
// The test signal a builder plays into the ring: sine tones spaced evenly in
// log f from half the lower band edge to twice the upper (at most 0.45 of the
// sample rate), one after another, each at -6 dBFS with short raised-cosine
// fades and a short silence after it. Each tone lasts long enough to settle
// and then to be read over a window of many samples and many cycles.
#pragma once

#include <array>
#include <optional>
#include <vector>

namespace measure {

struct Tone
{
    double hz = 0.0;
    double startS = 0.0; // from the start of the signal
    double seconds = 0.0;
};

struct StimulusPlan
{
    int sampleRateHz = 0;
    std::vector<Tone> tones; // rising in frequency, one after another
    double totalSeconds = 0.0;
};

inline constexpr std::array<int, 4> kStimulusRates = {44100, 48000, 96000, 192000};
inline constexpr int kDefaultStimulusRate = 48000;
// -6 dBFS: half of full scale, far from clipping in either channel.
inline constexpr double kToneAmplitude = 0.5;
// Each fade, and the silence between tones.
inline constexpr double kFadeSeconds = 0.005;
inline constexpr double kGapSeconds = 0.02;
// After the fade-in, what the ring and the input's coupling capacitors need to
// settle, and the margin either side of the read window that absorbs a start
// found a few milliseconds off and the two clocks' drift over a minute.
inline constexpr double kSettleSeconds = 0.03;
inline constexpr double kMarginSeconds = 0.02;
// The read window: at least this many samples and this many cycles.
inline constexpr double kWindowSamples = 8192.0;
inline constexpr double kWindowCycles = 40.0;
// The default plan lasts at most a minute; tones counts beyond these are refused.
inline constexpr double kDefaultMaxSeconds = 60.0;
inline constexpr int kDefaultMaxTones = 120;
inline constexpr int kMinTones = 2;
inline constexpr int kMaxTones = 2000;

enum class StimulusProblem {
    Rate,          // not one of kStimulusRates
    ToneCount,     // outside kMinTones..kMaxTones
    BandAboveRate, // half the lower edge is not below 0.45 of the rate
};

// The plan for the band lowHz..highHz at sampleRateHz; tones: the count, else
// as many as fit in a minute (at most kDefaultMaxTones).
// Domain: 0 < lowHz < highHz, finite.
struct StimulusPlanOrProblem
{
    std::optional<StimulusPlan> plan;
    StimulusProblem problem = StimulusProblem::Rate;
};
StimulusPlanOrProblem PlanStimulus(double lowHz, double highHz, int sampleRateHz,
                                   std::optional<int> tones = std::nullopt);

// The read window of a tone, from the tone's start: after its fade-in, settling
// and margin, up to the margin before its fade-out.
struct ReadWindow
{
    double fromS = 0.0;
    double seconds = 0.0;
};
ReadWindow ToneReadWindow(const Tone& tone);

// The signal s, one value a sample, in [-kToneAmplitude, kToneAmplitude].
std::vector<double> StimulusSamples(const StimulusPlan& plan);

} // namespace measure
