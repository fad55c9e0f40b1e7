// SPDX-License-Identifier: GPL-3.0-or-later
#include "MeasuredPoints.h"

#include "ComplexMaths.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace measure {
namespace {

// Turns tone readings into output pairs, either as read or with the channel mismatch of a loop
// recording divided out, and a pair into its rejection, ratio, phase error and signal to noise
// ratio. Both ways give the pairs that FiguresOf takes, and MinRejectionDb searches the resulting
// points over a band.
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
        // k only moves forward, so both recordings must list their tones in ascending hz. With
        // tones 100, 200, 300 and a loop of 100, 300, k waits at 300 while 200 is dropped, then
        // matches.
        while (k < loop.tones.size() && loop.tones[k].hz < tone.hz)
            ++k;
        if (k == loop.tones.size() || loop.tones[k].hz != tone.hz)
            continue;
        const ToneReading& same = loop.tones[k];
        const std::complex<double> channels =
            maths::Divide(same.right.amplitude, same.left.amplitude);
        const std::complex<double> q = maths::Divide(tone.right.amplitude, channels);
        // The loop's relative errors add to Q's.
        const double relative = Square(tone.right.noise / maths::Abs(tone.right.amplitude)) +
                                Square(same.right.noise / maths::Abs(same.right.amplitude)) +
                                Square(same.left.noise / maths::Abs(same.left.amplitude));
        outputs.push_back({tone.hz, tone.left.amplitude, q, tone.left.noise,
                           maths::Abs(q) * std::sqrt(relative)});
    }
    return outputs;
}

MeasuredPoint FiguresOf(const OutputPair& outputs)
{
    constexpr std::complex<double> j(0.0, 1.0);
    // For q = -j i the sum is 2i and the difference 0: all desired, no image.
    const double desired = maths::Abs(outputs.i + j * outputs.q);
    const double image = maths::Abs(outputs.i - j * outputs.q);
    // Turning Q by j keeps its size, so sum and difference carry the same noise.
    const double noise = maths::Hypot(outputs.iNoise, outputs.qNoise);
    MeasuredPoint point;
    point.hz = outputs.hz;
    point.ratioDb = 20.0 * maths::Log10(maths::Abs(outputs.q) / maths::Abs(outputs.i));
    double phase =
        maths::Arg(maths::Divide(outputs.i, outputs.q)) * 180.0 / std::numbers::pi - 90.0;
    // Taking off 90 can reach below -180: an argument of -120 gives -210, wrapped to 150.
    if (phase <= -180.0)
        phase += 360.0;
    point.phaseErrorDeg = phase;
    point.snrDb = std::isnan(noise) ? std::numeric_limits<double>::quiet_NaN()
                                    : 20.0 * maths::Log10(desired / noise);
    // Unknown noise sets no bound, and the image is then used as measured. With desired 1, noise
    // 0.001 and image 0.002, the limit 0.003 replaces the image and the rejection reads about 50.5
    // dB, not 54.
    point.lowerBound = !std::isnan(noise) && image < kBoundSigmas * noise;
    point.rejectionDb =
        20.0 * maths::Log10(desired / (point.lowerBound ? kBoundSigmas * noise : image));
    return point;
}

double MinRejectionDb(const std::vector<MeasuredPoint>& points, double lowHz, double highHz)
{
    // NaN stands for no point yet: the negated comparison below holds against it, so the first
    // point in the band is taken, where a plain less-than would never replace it.
    double least = std::numeric_limits<double>::quiet_NaN();
    for (const MeasuredPoint& point : points)
        if (point.hz >= lowHz && point.hz <= highHz && !(point.rejectionDb >= least))
            least = point.rejectionDb;
    return least;
}

} // namespace measure
