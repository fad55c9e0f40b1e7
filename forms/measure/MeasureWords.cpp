// SPDX-License-Identifier: GPL-3.0-or-later
#include "MeasureWords.h"

#include "Catalogue.h"

namespace measuring {

using catalogue::Fill;
using catalogue::Tr;

std::string WavErrorText(const measure::WavError& error)
{
    using measure::WavProblem;
    // Every case returns, so the empty text at the end is reached only by a value outside those
    // listed. A new problem needs its own case here, or it would be shown as a blank reason.
    switch (error.problem) {
    case WavProblem::NotWav:
        return std::string(Tr("not a WAV file"));
    case WavProblem::Truncated:
        return std::string(Tr("the WAV file is truncated"));
    case WavProblem::NoFormat:
        return std::string(Tr("the WAV file has no format chunk before its samples"));
    case WavProblem::Encoding:
        return std::string(
            Tr("the samples are neither 16, 24 or 32-bit PCM nor 32 or 64-bit float"));
    case WavProblem::NotStereo:
        // One channel gets a sentence of its own; other counts are filled in, so a file of six
        // reads "6 channels: ...".
        if (error.channels == 1)
            return std::string(Tr("mono: the recording needs two channels, I left and Q right"));
        return Fill(Tr("%1 channels: the recording needs two, I left and Q right"),
                    {std::to_string(error.channels)});
    case WavProblem::Rate:
        // The rate found goes first and the expected one second: 96000 against a plan of 48000
        // reads "recorded at 96000 Hz, the signal's rate is 48000 Hz".
        return Fill(Tr("recorded at %1 Hz, the signal's rate is %2 Hz"),
                    {std::to_string(error.rateHz), std::to_string(error.expectedHz)});
    case WavProblem::TooLong:
        // The limit is written out in the text, not filled in from a constant, so it has to be
        // kept in step with the reader's by hand.
        return std::string(Tr("the recording is longer than five minutes at 192000 Hz"));
    case WavProblem::Empty:
        return std::string(Tr("the recording holds no samples"));
    }
    return {};
}

std::string ToneProblemText(measure::ToneProblem problem)
{
    // The only problem leaves the switch for the text below, which therefore also serves a value
    // that is not listed.
    switch (problem) {
    case measure::ToneProblem::NoTones:
        break;
    }
    return std::string(Tr("no tone of the test signal found in the recording"));
}

std::string TouchstoneErrorText(const measure::TouchstoneError& error)
{
    using measure::TouchstoneProblem;
    // Puts the line number before a problem that is already translated. The problem arrives as
    // finished text, so its own numbers must be filled in before the call.
    const auto onLine = [&error](std::string_view problem) {
        return Fill(Tr("line %1: %2"), {std::to_string(error.line), problem});
    };
    switch (error.problem) {
    case TouchstoneProblem::Empty:
        // There is no line to point at when the file holds no data, so this text goes without the
        // line number.
        return std::string(Tr("no data: expected a frequency and 8 numbers a line"));
    case TouchstoneProblem::Option:
        return onLine(Tr("expected an option line of HZ, KHZ, MHZ or GHZ, S, RI, MA or DB, R and "
                         "a number"));
    case TouchstoneProblem::NotS:
        return onLine(Tr("the file holds other parameters than S"));
    case TouchstoneProblem::NumberCount:
        return onLine(Tr("expected a frequency and 8 numbers"));
    case TouchstoneProblem::NotANumber:
        return onLine(Tr("expected numbers"));
    case TouchstoneProblem::NotRising:
        return onLine(Tr("the frequency does not rise"));
    case TouchstoneProblem::BadFrequency:
        return onLine(Tr("the frequency must be greater than zero"));
    case TouchstoneProblem::LineTooLong:
        // The inner Fill has to run first: its template and the one in onLine both use %1, for the
        // length limit here and for the line number there.
        return onLine(Fill(Tr("longer than %1 characters"),
                           {std::to_string(measure::kMaxTouchstoneLineLength)}));
    case TouchstoneProblem::TooManyPoints:
        return onLine(
            Fill(Tr("more than %1 frequencies"), {std::to_string(measure::kMaxTouchstonePoints)}));
    case TouchstoneProblem::NotText:
        return onLine(Tr("a control character"));
    }
    return {};
}

std::string StimulusProblemText(measure::StimulusProblem problem)
{
    // The band problem leaves the switch for the text at the end, so a value not listed would get
    // that text too.
    switch (problem) {
    case measure::StimulusProblem::Rate:
        return std::string(Tr("the sample rate must be 44100, 48000, 96000 or 192000"));
    case measure::StimulusProblem::ToneCount:
        // The bounds are part of the text here, as are the rates above, so a change of the plan's
        // limits must be repeated in these words.
        return std::string(Tr("the number of tones must be 2 to 2000"));
    case measure::StimulusProblem::BandAboveRate:
        break;
    }
    return std::string(Tr("the band lies above what the sample rate can carry"));
}

} // namespace measuring
