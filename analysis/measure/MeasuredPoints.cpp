// SPDX-License-Identifier: GPL-3.0-or-later
#include "MeasuredPoints.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace measure {
namespace {

double Square(double x)
{
    return x * x;
}

} // namespace

std::vector<OutputPair> OutputsOf(const RecordingReading& reading)
{
    std::vector<OutputPair> outputs;
    for (const ToneReading& tone : reading.tones)
        outputs.push_back({tone.hz, tone.left.amplitude, tone.right.amplitude, tone.left.noise,
                           tone.right.noise});
    return outputs;
}

std::vector<OutputPair> CalibratedOutputs(const RecordingReading& reading,
                                          const RecordingReading& loop)
{
    std::vector<OutputPair> outputs;
    std::size_t k = 0;
    for (const ToneReading& tone : reading.tones) {
        while (k < loop.tones.size() && loop.tones[k].hz < tone.hz)
            ++k;
        if (k == loop.tones.size() || loop.tones[k].hz != tone.hz)
            continue;
        const ToneReading& same = loop.tones[k];
        const std::complex<double> channels = same.right.amplitude / same.left.amplitude;
        const std::complex<double> q = tone.right.amplitude / channels;
        // The loop's relative errors add to Q's.
        const double relative = Square(tone.right.noise / std::abs(tone.right.amplitude)) +
                                Square(same.right.noise / std::abs(same.right.amplitude)) +
                                Square(same.left.noise / std::abs(same.left.amplitude));
        outputs.push_back(
            {tone.hz, tone.left.amplitude, q, tone.left.noise, std::abs(q) * std::sqrt(relative)});
    }
    return outputs;
}

MeasuredPoint FiguresOf(const OutputPair& outputs)
{
    constexpr std::complex<double> j(0.0, 1.0);
    const double desired = std::abs(outputs.i + j * outputs.q);
    const double image = std::abs(outputs.i - j * outputs.q);
    const double noise = std::hypot(outputs.iNoise, outputs.qNoise);
    MeasuredPoint point;
    point.hz = outputs.hz;
    point.ratioDb = 20.0 * std::log10(std::abs(outputs.q) / std::abs(outputs.i));
    double phase = std::arg(outputs.i / outputs.q) * 180.0 / std::numbers::pi - 90.0;
    if (phase <= -180.0)
        phase += 360.0;
    point.phaseErrorDeg = phase;
    point.snrDb = std::isnan(noise) ? std::numeric_limits<double>::quiet_NaN()
                                    : 20.0 * std::log10(desired / noise);
    point.lowerBound = !std::isnan(noise) && image < kBoundSigmas * noise;
    point.rejectionDb =
        20.0 * std::log10(desired / (point.lowerBound ? kBoundSigmas * noise : image));
    return point;
}

double MinRejectionDb(const std::vector<MeasuredPoint>& points, double lowHz, double highHz)
{
    double least = std::numeric_limits<double>::quiet_NaN();
    for (const MeasuredPoint& point : points)
        if (point.hz >= lowHz && point.hz <= highHz && !(point.rejectionDb >= least))
            least = point.rejectionDb;
    return least;
}

} // namespace measure
