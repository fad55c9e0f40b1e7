// SPDX-License-Identifier: GPL-3.0-or-later
// Which section of a built ring is off: the measured image ratio
// rho = (I - jQ) / (I + jQ) over the band, fitted with the ring's own model
// (the built parts, each section's four capacitors scaled by one free factor,
// so each section's RC product free), by Levenberg-Marquardt on the points
// weighted by their noise. Then each section in turn gets its four
// capacitors free apart, and that fit is kept when it explains the data far
// better: one part off unbalances a section's phases, which no RC alone
// reproduces, and the other sections' RCs would otherwise bend to it.
// A section is named when its RC differs from the built value by more than
// its uncertainty (three standard deviations, the fit's scatter included);
// when what is left after the fit stands far above the noise, the network
// does not behave like the ring at all.
#pragma once

#include "MeasuredPoints.h"
#include "polyphase/Network.h"

#include <optional>
#include <vector>

namespace measure {

// The noise assumed for a point that carries none (a network analyser's),
// as an image ratio: -80 dB, what a careful two-port measurement resolves.
inline constexpr double kUnknownNoiseRatio = 1e-4;
// The least noise a point is taken to carry (-120 dB): a recording whose
// fit leaves nothing, as a 24-bit file of a clean signal may, still weighs
// its points alike.
inline constexpr double kLeastNoiseRatio = 1e-6;
// What is left after the fit, as an image ratio in dB, that still reads as a
// ring with its parts off; above it (and far above the noise), a wiring fault.
inline constexpr double kRingResidualDb = -30.0;
inline constexpr double kResidualAboveNoiseDb = 30.0;
// Left above this, the image is not a ring's whatever the noise.
inline constexpr double kMostResidualDb = -10.0;

struct SectionError
{
    int section = 0;             // from 1, in design order
    double rcErrorPct = 0.0;     // (fitted RC / built RC - 1) in percent
    double uncertaintyPct = 0.0; // three standard deviations, percent
};

struct RingDiagnosis
{
    std::vector<SectionError> sections; // every section, in design order
    double residualDb = 0.0;            // 20 log10 of the rms image ratio left after the fit
    double noiseDb = 0.0;               // 20 log10 of the rms noise of the image ratio
    bool fitsRing = true;

    // The sections whose RC is off by more than its uncertainty (none when the
    // network does not fit a ring).
    std::vector<SectionError> Named() const;
};

// nullopt with fewer points than sections (nothing to tell them apart).
std::optional<RingDiagnosis> DiagnoseRing(const analysis::BuiltNetwork& built,
                                          const std::vector<OutputPair>& measured);

// The image ratio rho = (I - jQ) / (I + jQ) of the network at hz, driven
// push-pull as the sound card or the balun drives it.
std::vector<std::complex<double>> ModelImageRatios(const analysis::BuiltNetwork& network,
                                                   const std::vector<double>& hz);

} // namespace measure
