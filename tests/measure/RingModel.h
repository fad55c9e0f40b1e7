// SPDX-License-Identifier: GPL-3.0-or-later
// The tests' own model of a built ring: a dense nodal solve of every node,
// written here apart from the program's solvers, and recordings made from it
// as a sound card would hear the test signal through the ring.
#pragma once

#include "Stimulus.h"
#include "polyphase/Network.h"

#include <complex>
#include <string>
#include <vector>

namespace measure_test {

// The outputs I = out0 - out2 and Q = out1 - out3 for an EMF difference of
// 1 V between the two push-pull sources, each behind the source resistance.
struct ModelOutputs
{
    std::complex<double> i;
    std::complex<double> q;
};
ModelOutputs SolveRing(const analysis::BuiltNetwork& network, double hz);

// 20 log10 |I + jQ| / |I - jQ| of the model.
double ModelRejectionDb(const analysis::BuiltNetwork& network, double hz);

// A test ring: sections at frequencies spread over 300..3000 Hz, 10 nF
// capacitors, a 600-ohm source and a 47-kilohm load.
analysis::BuiltNetwork TestRing(int sections);

struct RecordingConditions
{
    double lateS = 1.37;                      // silence before the signal
    double tailS = 0.8;                       // after it
    double noise = 2e-5;                      // Gaussian, of full scale
    std::complex<double> rightGain{1.0, 0.0}; // the Q input's gain against the I input's
    double rightDelayS = 0.0;                 // and its delay
    bool loop = false;                        // both inputs on one output (the calibration)
    unsigned seed = 1;
};

// A stereo recording of the plan's tones through the network, left I, right Q.
std::string RecordThrough(const analysis::BuiltNetwork& network, const measure::StimulusPlan& plan,
                          const RecordingConditions& when, bool asFloat = false);

} // namespace measure_test
