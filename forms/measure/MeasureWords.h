// SPDX-License-Identifier: GPL-3.0-or-later
// Why a measurement was refused, in the catalogue's current language: the
// readers of the recording, the Touchstone files and the test signal's plan
// hand out their reasons as data, and both front ends word them here, so a
// reason reads the same on the command line and in the window (its English
// the catalogue's id).
#pragma once

#include "Stimulus.h"
#include "ToneReading.h"
#include "Touchstone.h"
#include "Wav.h"

#include <string>

namespace measuring {

// "not a WAV file", "mono: the recording needs two channels, I left and Q
// right", "recorded at 44100 Hz, the signal's rate is 48000 Hz".
std::string WavErrorText(const measure::WavError& error);

// "no tone of the test signal found in the recording".
std::string ToneProblemText(measure::ToneProblem problem);

// "line 7: expected a frequency and 8 numbers" and the like.
std::string TouchstoneErrorText(const measure::TouchstoneError& error);

// "the sample rate must be 44100, 48000, 96000 or 192000" and the others.
std::string StimulusProblemText(measure::StimulusProblem problem);

} // namespace measuring
