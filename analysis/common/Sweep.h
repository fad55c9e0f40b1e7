// SPDX-License-Identifier: GPL-3.0-or-later
// Where the figures of a network are taken: the frequencies of a response
// and what is measured at each, the same for every form of the network.
#pragma once

#include <limits>
#include <vector>

namespace analysis {

// The response sweep runs from lowHz / kSweepBandFactor to
// highHz * kSweepBandFactor, log-spaced, both ends included.
inline constexpr double kSweepBandFactor = 2.0;
inline constexpr int kDefaultResponsePoints = 201;

// The figures at one frequency, for a source EMF difference of 1 V, from the
// output voltages V_k and their sequence components c_desired (lambda = -j)
// and c_image (lambda = +j); I = V0 - V2, Q = V1 - V3.
struct ResponsePoint
{
    double hz;
    double rejectionDb;      // 20 log10(|c_desired| / |c_image|)
    double gainDb;           // 20 log10 |I|
    double phaseErrorDeg;    // arg(I / Q) in degrees minus 90, wrapped to (-180, 180]
    double amplitudeErrorDb; // 20 log10(|Q| / |I|)
    // The thermal noise at I (nV/sqrt(Hz)) and the noise figure against the
    // source resistors' own noise (dB); NaN where not computed (or, for the
    // figure, without source resistance).
    double noiseNvRtHz = std::numeric_limits<double>::quiet_NaN();
    double noiseFigureDb = std::numeric_limits<double>::quiet_NaN();
};

// points frequencies spaced evenly in log f from fromHz to toHz, the first and
// last exactly fromHz and toHz. One point gives {fromHz}; none, an empty list.
// Domain: fromHz, toHz > 0; other ends give what the arithmetic gives.
std::vector<double> LogSweep(double fromHz, double toHz, int points);

} // namespace analysis
