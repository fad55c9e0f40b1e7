// SPDX-License-Identifier: GPL-3.0-or-later
// The figures of a measured ring at each tone or frequency point, from the
// complex outputs I and Q (any common scale): with I = out0 - out2 and
// Q = out1 - out3, I + jQ carries the desired sequence and I - jQ the image.
#pragma once

#include "ToneReading.h"

#include <complex>
#include <vector>

namespace measure {

// A point's two outputs and the standard deviation of each one's complex
// error (NaN when unknown: a network analyser's file says nothing of it).
struct OutputPair
{
    double hz = 0.0;
    std::complex<double> i;
    std::complex<double> q;
    double iNoise = 0.0;
    double qNoise = 0.0;
};

struct MeasuredPoint
{
    double hz = 0.0;
    double rejectionDb = 0.0;   // 20 log10 |I + jQ| / |I - jQ|, or the bound
    double ratioDb = 0.0;       // 20 log10 |Q / I|
    double phaseErrorDeg = 0.0; // arg(I / Q) - 90 degrees, in (-180, 180]
    double snrDb = 0.0;         // 20 log10 |I + jQ| / (the noise of I - jQ); NaN when unknown
    // The image lies within kBoundSigmas of its noise: the rejection is then
    // given for an image of kBoundSigmas times the noise, a figure the network
    // reaches at least.
    bool lowerBound = false;
};

inline constexpr double kBoundSigmas = 3.0;

// Left is I and right is Q, tone by tone.
std::vector<OutputPair> OutputsOf(const RecordingReading& reading);

// The same, with the two inputs' difference taken out: at each tone the loop
// recording (both inputs on one output) gives right / left, by which Q is
// divided; its own noise is carried into Q's. Tones the loop lacks are dropped.
std::vector<OutputPair> CalibratedOutputs(const RecordingReading& reading,
                                          const RecordingReading& loop);

MeasuredPoint FiguresOf(const OutputPair& outputs);

// The least rejection over the points inside lowHz..highHz (NaN when none is).
double MinRejectionDb(const std::vector<MeasuredPoint>& points, double lowHz, double highHz);

} // namespace measure
