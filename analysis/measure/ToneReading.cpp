// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToneReading.h"

#include "ComplexMaths.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>

namespace measure {
namespace {

// The start is looked for in blocks of a millisecond; a block belongs to the
// signal when its energy reaches this fraction of the loudest block's.
constexpr double kBlockSeconds = 0.001;
constexpr double kOnsetFraction = 0.1;

// The first sample where the signal stands above the silence before it.
std::size_t FindStart(const StereoRecording& recording, const StimulusPlan& plan)
{
    const auto block =
        static_cast<std::size_t>(std::max(1.0, std::round(kBlockSeconds * recording.sampleRateHz)));
    const double searchS = kMaxLateStartS + plan.tones.front().seconds;
    const std::size_t samples =
        std::min(recording.left.size(), static_cast<std::size_t>(searchS * recording.sampleRateHz));
    std::vector<double> energy(samples / block, 0.0);
    for (std::size_t b = 0; b < energy.size(); ++b)
        for (std::size_t n = b * block; n < (b + 1) * block; ++n) {
            const double left = recording.left[n], right = recording.right[n];
            energy[b] += left * left + right * right;
        }
    const double loudest = energy.empty() ? 0.0 : *std::max_element(energy.begin(), energy.end());
    for (std::size_t b = 0; b < energy.size(); ++b)
        if (energy[b] > 0.0 && energy[b] >= kOnsetFraction * loudest)
            return b * block;
    return 0;
}

// The least-squares fit x[n] = a cos(w n) + b sin(w n) + c over the window,
// on both channels at once: the 3x3 normal equations share one matrix.
std::array<ChannelReading, 2> FitTone(std::span<const float> left, std::span<const float> right,
                                      double radiansPerSample)
{
    double cc = 0, ss = 0, cs = 0, c1 = 0, s1 = 0;
    std::array<std::array<double, 4>, 2> moments{}; // x cos, x sin, x, x^2
    const std::size_t n = left.size();
    for (std::size_t i = 0; i < n; ++i) {
        const double phase = radiansPerSample * static_cast<double>(i);
        const double c = maths::Cos(phase), s = maths::Sin(phase);
        cc += c * c;
        ss += s * s;
        cs += c * s;
        c1 += c;
        s1 += s;
        for (std::size_t ch = 0; ch < 2; ++ch) {
            const double x = static_cast<double>(ch == 0 ? left[i] : right[i]);
            moments[ch][0] += x * c;
            moments[ch][1] += x * s;
            moments[ch][2] += x;
            moments[ch][3] += x * x;
        }
    }
    const double m[3][3] = {{cc, cs, c1}, {cs, ss, s1}, {c1, s1, static_cast<double>(n)}};
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    std::array<ChannelReading, 2> readings{};
    for (std::size_t ch = 0; ch < 2; ++ch) {
        const auto& r = moments[ch];
        // Cramer's rule: well conditioned over a window of many cycles.
        const auto solve = [&](std::size_t column) {
            double a[3][3];
            for (std::size_t i = 0; i < 3; ++i)
                for (std::size_t j = 0; j < 3; ++j)
                    a[i][j] = j == column ? r[i] : m[i][j];
            return (a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                    a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                    a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0])) /
                   det;
        };
        const double a = solve(0), b = solve(1), c = solve(2);
        const double residual = std::max(0.0, r[3] - (a * r[0] + b * r[1] + c * r[2]));
        const double variance = residual / static_cast<double>(n - 3);
        // Each of a and b carries about 2 variance / n; the complex amplitude both.
        readings[ch] = {{b, a}, std::sqrt(4.0 * variance / static_cast<double>(n))};
    }
    return readings;
}

bool Found(const ToneReading& tone)
{
    const double ratio = maths::Pow(10.0, kFoundSnrDb / 20.0);
    return maths::Abs(tone.left.amplitude) > ratio * tone.left.noise &&
           maths::Abs(tone.right.amplitude) > ratio * tone.right.noise;
}

} // namespace

std::variant<RecordingReading, ToneProblem> ReadTones(const StereoRecording& recording,
                                                      const StimulusPlan& plan)
{
    if (plan.tones.empty() || recording.left.empty() || recording.sampleRateHz <= 0)
        return ToneProblem::NoTones;
    const double rate = recording.sampleRateHz;
    const std::size_t start = FindStart(recording, plan);
    RecordingReading reading;
    reading.startS = static_cast<double>(start) / rate;
    for (const Tone& tone : plan.tones) {
        const ReadWindow window = ToneReadWindow(tone);
        const double fromS = tone.startS + window.fromS;
        const auto first = start + static_cast<std::size_t>(std::llround(fromS * rate));
        const auto count = static_cast<std::size_t>(window.seconds * rate);
        if (count < 16 || first + count > recording.left.size())
            break;
        // Phase counted from the tone's start, so that the amplitude is the
        // tone's whatever the window.
        const auto readings = FitTone(std::span(recording.left).subspan(first, count),
                                      std::span(recording.right).subspan(first, count),
                                      2.0 * std::numbers::pi * tone.hz / rate);
        const std::complex<double> turn = maths::Polar(
            1.0, -2.0 * std::numbers::pi * tone.hz * static_cast<double>(first - start) / rate +
                     2.0 * std::numbers::pi * tone.hz * tone.startS);
        ToneReading read{tone.hz,
                         {readings[0].amplitude * turn, readings[0].noise},
                         {readings[1].amplitude * turn, readings[1].noise}};
        if (Found(read))
            reading.tones.push_back(read);
    }
    if (reading.tones.empty())
        return ToneProblem::NoTones;
    return reading;
}

} // namespace measure
