// SPDX-License-Identifier: GPL-3.0-or-later
// A measurement of the built ring as the window and the report hold it: the
// recording (or the network analyser's two files) read against the test
// signal of the design, the figures at each point beside the design's and
// the built network's predicted rejection, and which section is off; read
// and fitted off the interface thread. Also the test signal itself, the same
// file quadrature-calc --stimulus writes. Standard C++ only.
#pragma once

#include "DesignInput.h"
#include "MeasureFiles.h"
#include "MeasuredPoints.h"
#include "PartsTable.h"
#include "PolyphaseForm.h"
#include "RingFit.h"
#include "Stimulus.h"

#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace analysis_window {

// The files a measurement is read from: a recording (with its loop recording
// for the calibration, if any) or the network analyser's two Touchstone files.
using MeasureSources = measuring::MeasureSources;

// A point of a curve: frequency in Hz, rejection in dB.
using CurvePoint = std::pair<double, double>;

struct RingMeasurement
{
    bool fromRecording = true;
    bool calibrated = false;
    std::vector<measure::MeasuredPoint> points;
    std::vector<double> designDb; // the design's rejection at each point, driven push-pull
    std::vector<double> builtDb;  // the built network's
    double minRejectionDb = 0.0;  // over the band; NaN when no point lies in it
    std::optional<measure::RingDiagnosis> diagnosis;
    // The predicted curves over the study's sweep, driven push-pull as the
    // measurement is.
    std::vector<CurvePoint> designCurve;
    std::vector<CurvePoint> builtCurve;
};

// A file refused: its path and why, as data, so that the tab and the report
// word it in the language shown (ReasonText).
struct MeasureRefusal
{
    std::string path;
    std::variant<measuring::FileRefusal, measure::StimulusProblem> why;
};

// Why, in the catalogue's current language and the command line's words.
std::string ReasonText(const MeasureRefusal& refusal);

// Reads the sources with the test signal of the design at sampleRateHz (of
// tones tones, else the plan's count) and compares them with the ring;
// sweepHz: the frequencies of the curves.
// cancel, checked between the long steps, gives nullopt.
using MeasureOutcome = std::variant<RingMeasurement, MeasureRefusal>;
std::optional<MeasureOutcome>
MeasureRing(const forms::RingNetworks& ring, const forms::DesignInput& design,
            const std::vector<double>& sweepHz, const MeasureSources& sources, int sampleRateHz,
            std::optional<int> tones, const std::atomic<bool>& cancel);

// The test signal for the design at sampleRateHz, byte for byte the file
// quadrature-calc --stimulus writes; nullopt when the rate cannot carry the
// band.
std::optional<std::string> StimulusWav(const forms::DesignInput& design, int sampleRateHz);

// The texts the tab and the report show, in the catalogue's language, numbers
// with separator as the decimal point: the points table (f, rejection with
// "≥" for a lower bound, Q/I, phase error, SNR, lower bound, design, built),
// the least rejection, and the diagnosis a line a section named.
TextTable MeasuredPointsTable(const RingMeasurement& measurement, std::string_view separator);
std::string MinRejectionText(const RingMeasurement& measurement, std::string_view separator);
std::vector<std::string> DiagnosisLines(const RingMeasurement& measurement,
                                        std::string_view separator);
// "Recording, calibrated", "Recording" or "Network analyser".
std::string SourceText(const RingMeasurement& measurement);

} // namespace analysis_window
