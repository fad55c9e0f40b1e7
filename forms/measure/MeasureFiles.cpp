// SPDX-License-Identifier: GPL-3.0-or-later
#include "MeasureFiles.h"

#include "Catalogue.h"
#include "FileRead.h"
#include "MeasureWords.h"
#include "RefusalWords.h"

#include <limits>
#include <type_traits>

namespace measuring {

namespace {

// A network analyser's file of a few thousand points is well under a
// megabyte; the cap keeps a wrong file from being read into memory whole.
constexpr std::size_t kMaxTouchstoneBytes = 16u * 1024u * 1024u;

// Either the value read or the refusal that stopped the reading. A caller tests for the refusal
// first and hands it up unchanged, so the first file to fail is the one ReadOutputs reports.
template <class T> using Read = std::variant<T, FileRefusal>;

// Turns a failed read into a refusal that keeps the file's role and path beside the reader's own
// failure. The cap in bytes comes from the caller, since a WAV and a Touchstone file have
// different ones.
Read<std::string> FileBytes(SourceFile file, const std::string& path, std::size_t most)
{
    auto read = exports::ReadWholeFile(path, most);
    if (const auto* failure = std::get_if<exports::ReadFailure>(&read))
        return FileRefusal{file, path, RefusalReason::Unreadable, *failure};
    // The text is moved out, not copied, which is why read is not const.
    return std::move(std::get<std::string>(read));
}

// Goes from bytes to samples to tones and stops at the first stage that fails. Only the byte stage
// gives Unreadable; the two later ones give Malformed, and the type of the cause tells them apart
// when ReasonText words it.
Read<measure::RecordingReading> ReadRecording(SourceFile file, const std::string& path,
                                              const measure::StimulusPlan& plan)
{
    const Read<std::string> bytes = FileBytes(file, path, measure::kMaxWavBytes);
    if (const auto* refusal = std::get_if<FileRefusal>(&bytes))
        return *refusal;
    // The plan's rate goes in as the one expected, so a WAV at another rate can be refused here,
    // before the tones are looked for.
    const auto wav = measure::ReadStereoWav(std::get<std::string>(bytes), plan.sampleRateHz);
    if (const auto* error = std::get_if<measure::WavError>(&wav))
        return FileRefusal{file, path, RefusalReason::Malformed, *error};
    const auto tones = measure::ReadTones(std::get<measure::StereoRecording>(wav), plan);
    if (const auto* problem = std::get_if<measure::ToneProblem>(&tones))
        return FileRefusal{file, path, RefusalReason::Malformed, *problem};
    return std::get<measure::RecordingReading>(tones);
}

Read<std::vector<measure::TransmissionPoint>> ReadS2p(const std::string& path)
{
    const Read<std::string> bytes = FileBytes(SourceFile::Touchstone, path, kMaxTouchstoneBytes);
    if (const auto* refusal = std::get_if<FileRefusal>(&bytes))
        return *refusal;
    auto read = measure::ReadTouchstone(std::get<std::string>(bytes));
    if (const auto* error = std::get_if<measure::TouchstoneError>(&read))
        return FileRefusal{SourceFile::Touchstone, path, RefusalReason::Malformed, *error};
    return std::move(std::get<std::vector<measure::TransmissionPoint>>(read));
}

// The points are paired by index, so both files must hold the same frequencies in the same order.
// When both files are bad, the refusal is that of I, which is read first.
Read<std::vector<measure::OutputPair>> ReadTouchstonePair(const std::string& iPath,
                                                          const std::string& qPath)
{
    auto i = ReadS2p(iPath);
    if (const auto* refusal = std::get_if<FileRefusal>(&i))
        return *refusal;
    auto q = ReadS2p(qPath);
    if (const auto* refusal = std::get_if<FileRefusal>(&q))
        return *refusal;
    const auto& iPoints = std::get<std::vector<measure::TransmissionPoint>>(i);
    const auto& qPoints = std::get<std::vector<measure::TransmissionPoint>>(q);
    // The sizes are compared first and the loop runs only while same holds, so qPoints is not
    // indexed past its end: with 201 and 101 points the loop body never runs.
    bool same = iPoints.size() == qPoints.size();
    // The frequencies are compared exactly. Nothing is interpolated, so even a difference in the
    // last digit refuses the pair.
    for (std::size_t k = 0; same && k < iPoints.size(); ++k)
        same = iPoints[k].hz == qPoints[k].hz;
    if (!same)
        return FileRefusal{
            // The refusal concerns both files together, hence the joined paths. The cause stays
            // empty because ReasonText words this reason without it.
            SourceFile::Touchstone, iPath + "," + qPath, RefusalReason::DifferentFrequencies, {}};
    // A network analyser gives no noise figure: the points' SNR is unknown.
    std::vector<measure::OutputPair> pairs;
    const double unknown = std::numeric_limits<double>::quiet_NaN();
    for (std::size_t k = 0; k < iPoints.size(); ++k)
        pairs.push_back({iPoints[k].hz, iPoints[k].s21, qPoints[k].s21, unknown, unknown});
    return pairs;
}

} // namespace

std::string ReasonText(const FileRefusal& refusal)
{
    // The two reasons that carry a cause leave the switch and are worded from it below; the other
    // two return here and ignore the cause.
    switch (refusal.reason) {
    case RefusalReason::Unreadable:
    case RefusalReason::Malformed:
        break;
    case RefusalReason::DifferentFrequencies:
        return std::string(catalogue::Tr("the two files hold different frequencies"));
    case RefusalReason::NoToneInLoop:
        return std::string(catalogue::Tr("none of the recording's tones found in it"));
    }
    return std::visit(
        [](const auto& cause) -> std::string {
            using Cause = std::decay_t<decltype(cause)>;
            // The branch is chosen at compile time from the type the variant holds. A monostate
            // reaches the last one and gives an empty text.
            if constexpr (std::is_same_v<Cause, exports::ReadFailure>)
                return std::string(catalogue::Tr("cannot read the file")) + ": " +
                       forms::ReadFailureText(cause);
            else if constexpr (std::is_same_v<Cause, measure::WavError>)
                return WavErrorText(cause);
            else if constexpr (std::is_same_v<Cause, measure::ToneProblem>)
                return ToneProblemText(cause);
            else if constexpr (std::is_same_v<Cause, measure::TouchstoneError>)
                return TouchstoneErrorText(cause);
            else
                return std::string();
        },
        refusal.cause);
}

// Either the Touchstone pair or the recording must be set, since the recording is dereferenced
// without a test. The Touchstone pair wins when both are given, and the calibration and the plan
// are then not used.
OutputsRead ReadOutputs(const MeasureSources& sources, const measure::StimulusPlan& plan)
{
    if (sources.touchstone)
        return ReadTouchstonePair(sources.touchstone->first, sources.touchstone->second);
    const auto measured = ReadRecording(SourceFile::Recording, *sources.recording, plan);
    if (const auto* refusal = std::get_if<FileRefusal>(&measured))
        return *refusal;
    const auto& reading = std::get<measure::RecordingReading>(measured);
    if (!sources.calibration)
        return measure::OutputsOf(reading);
    const auto loop = ReadRecording(SourceFile::Calibration, *sources.calibration, plan);
    if (const auto* refusal = std::get_if<FileRefusal>(&loop))
        return *refusal;
    // An empty result is taken to mean that the loop recording shares no tone with the
    // measurement. It is refused under the calibration's path, because the recording itself has
    // already been read with its tones found.
    std::vector<measure::OutputPair> outputs =
        measure::CalibratedOutputs(reading, std::get<measure::RecordingReading>(loop));
    if (outputs.empty())
        return FileRefusal{
            SourceFile::Calibration, *sources.calibration, RefusalReason::NoToneInLoop, {}};
    return outputs;
}

std::string StimulusWav(const measure::StimulusPlan& plan)
{
    // The rate is used twice, in the plan for computing the samples and by itself for the file.
    // Both must be the same, or the tones would play at other frequencies than planned.
    return measure::PushPullWav(measure::StimulusSamples(plan), plan.sampleRateHz);
}

} // namespace measuring
