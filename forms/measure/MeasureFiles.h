// SPDX-License-Identifier: GPL-3.0-or-later
// The files a measurement of the built ring is read from, read whole with a
// cap on their size and checked: a recording (and its loop recording for the
// calibration) against the test signal's plan, or a network analyser's two
// Touchstone files. A file refused is returned as data, which file it was,
// its path and why; the command line and the window word it each their way.
// Also the test signal's own file.
#pragma once

#include "FileRead.h"
#include "MeasuredPoints.h"
#include "Stimulus.h"
#include "ToneReading.h"
#include "Touchstone.h"
#include "Wav.h"

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace measuring {

// A recording (with its loop recording for the calibration, if any) or the
// network analyser's two Touchstone files.
struct MeasureSources
{
    std::optional<std::string> recording;
    std::optional<std::pair<std::string, std::string>> touchstone; // I, then Q
    std::optional<std::string> calibration;                        // with a recording only
    bool Empty() const { return !recording && !touchstone; }
};

// Which of the sources a refused file was given as.
enum class SourceFile {
    Recording,
    Calibration,
    Touchstone,
};

enum class RefusalReason {
    Unreadable,           // missing, a folder, too large: the cause says which
    Malformed,            // not a WAV of the plan, no tones, a bad Touchstone line: the cause
    DifferentFrequencies, // the two Touchstone files do not hold the same points
    NoToneInLoop,         // none of the recording's tones found in the loop recording
};

// What the reader found, for Unreadable and Malformed.
using RefusalCause = std::variant<std::monostate, exports::ReadFailure, measure::WavError,
                                  measure::ToneProblem, measure::TouchstoneError>;

struct FileRefusal
{
    SourceFile file = SourceFile::Recording;
    std::string path; // "I,Q" for the two Touchstone files together
    RefusalReason reason = RefusalReason::Malformed;
    RefusalCause cause;
};

// The reason without the path, in the catalogue's current language: "cannot
// read the file: …", "not a WAV file".
std::string ReasonText(const FileRefusal& refusal);

// The complex outputs I and Q at each tone or frequency, or the first file
// refused, in the order: the recording, its loop recording; or I, then Q.
using OutputsRead = std::variant<std::vector<measure::OutputPair>, FileRefusal>;
OutputsRead ReadOutputs(const MeasureSources& sources, const measure::StimulusPlan& plan);

// The test signal's stereo WAV: left +s, right −s.
std::string StimulusWav(const measure::StimulusPlan& plan);

} // namespace measuring
