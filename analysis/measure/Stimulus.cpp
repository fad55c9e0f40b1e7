// SPDX-License-Identifier: GPL-3.0-or-later
#include "Stimulus.h"

#include "Maths.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace measure {
namespace {

// The highest tone, as a fraction of the rate: well inside the band the
// sound card's anti-alias filters pass.
constexpr double kHighestFraction = 0.45;

// The longer of the two window terms wins: at 48000 Hz, 8192 samples last about 0.171 s, so below
// roughly 234 Hz the 40 cycles decide. The 0.08 s added here is exactly what ToneReadWindow takes
// off again, so the two must change together.
double ToneSeconds(double lowestHz, int sampleRateHz)
{
    const double window = std::max(kWindowSamples / sampleRateHz, kWindowCycles / lowestHz);
    return window + 2.0 * (kFadeSeconds + kMarginSeconds) + kSettleSeconds;
}

} // namespace

StimulusPlanOrProblem PlanStimulus(double lowHz, double highHz, int sampleRateHz,
                                   std::optional<int> tones)
{
    if (std::find(kStimulusRates.begin(), kStimulusRates.end(), sampleRateHz) ==
        kStimulusRates.end())
        return {std::nullopt, StimulusProblem::Rate};
    if (tones && (*tones < kMinTones || *tones > kMaxTones))
        return {std::nullopt, StimulusProblem::ToneCount};
    const double from = 0.5 * lowHz;
    const double to = std::min(2.0 * highHz, kHighestFraction * sampleRateHz);
    // Written as a negation so that a NaN edge is refused too. At 48000 Hz the top is capped at
    // 21600 Hz, so a lowHz of 43200 or more fails here.
    if (!(from < to))
        return {std::nullopt, StimulusProblem::BandAboveRate};
    const double seconds = ToneSeconds(from, sampleRateHz);
    // n tones need n - 1 gaps, hence one gap added to the minute before dividing. For 300 to 3000
    // Hz at 48000 Hz a tone lasts about 0.347 s, 163 would fit, and the clamp gives 120.
    const int count = tones.value_or(
        std::clamp(static_cast<int>((kDefaultMaxSeconds + kGapSeconds) / (seconds + kGapSeconds)),
                   kMinTones, kDefaultMaxTones));
    StimulusPlan plan;
    plan.sampleRateHz = sampleRateHz;
    const double ratio = maths::Log(to / from);
    double start = 0.0;
    for (int k = 0; k < count; ++k) {
        // The last tone takes the upper limit itself, so rounding in Exp and Log cannot push it
        // past the cap. Both ways of choosing count give at least 2, which keeps the divisor above
        // zero.
        const double hz = k + 1 == count ? to : from * maths::Exp(ratio * k / (count - 1));
        plan.tones.push_back({hz, start, seconds});
        start += seconds + kGapSeconds;
    }
    // The loop leaves a gap after the last tone; the signal ends without it.
    plan.totalSeconds = start - kGapSeconds;
    return {plan, StimulusProblem::Rate};
}

ReadWindow ToneReadWindow(const Tone& tone)
{
    const double from = kFadeSeconds + kSettleSeconds + kMarginSeconds;
    return {from, tone.seconds - from - kFadeSeconds - kMarginSeconds};
}

std::vector<double> StimulusSamples(const StimulusPlan& plan)
{
    const double rate = plan.sampleRateHz;
    std::vector<double> samples(static_cast<std::size_t>(std::ceil(plan.totalSeconds * rate)), 0.0);
    for (const Tone& tone : plan.tones) {
        // Rounding up picks the first sample at or after the tone's start, so t does not begin
        // before zero beyond rounding.
        const auto first = static_cast<std::size_t>(std::ceil(tone.startS * rate));
        const auto last =
            std::min(samples.size(),
                     static_cast<std::size_t>(std::ceil((tone.startS + tone.seconds) * rate)));
        for (std::size_t n = first; n < last; ++n) {
            const double t = static_cast<double>(n) / rate - tone.startS;
            // Distance to the nearer end, so one formula shapes both fades: 2.5 ms from either end
            // the gain is 0.5.
            const double edge = std::min(t, tone.seconds - t);
            const double fade =
                edge >= kFadeSeconds
                    ? 1.0
                    : 0.5 - 0.5 * maths::Cos(std::numbers::pi * std::max(edge, 0.0) / kFadeSeconds);
            samples[n] = kToneAmplitude * fade * maths::Sin(2.0 * std::numbers::pi * tone.hz * t);
        }
    }
    return samples;
}

} // namespace measure
