// SPDX-License-Identifier: GPL-3.0-or-later
#include "MeasureOptions.h"

#include "ArgumentBytes.h"
#include "Catalogue.h"
#include "OptionValues.h"

#include <algorithm>

namespace {

using catalogue::Fill;
using catalogue::Tr;

// Declares the measurement options and turns the values given for them into one MeasureRequest.
// The constructor builds the option objects, AddTo registers them, and Read asks for the same
// objects again, so the parser must have parsed its arguments after AddTo and before Read. Read
// checks the form of the values and opens no file. The first bad value leaves through Fail, which
// throws, so a half-filled request is not returned.
bool EndsWith(const std::string& text, std::string_view suffix)
{
    // The comparison below takes suffix.size() characters from text, so a shorter text would be
    // read past its beginning.
    if (text.size() < suffix.size())
        return false;
    // Walks both from the last character back. Only the capitals of text are folded, so "REC.WAV"
    // ends in ".wav", but the suffix itself must be passed in lower case.
    return std::equal(suffix.rbegin(), suffix.rend(), text.rbegin(), [](char a, char b) {
        return a == (b >= 'A' && b <= 'Z' ? static_cast<char>(b - 'A' + 'a') : b);
    });
}

} // namespace

QString AsQString(std::string_view text)
{
    return QString::fromStdString(std::string(text));
}

MeasureOptions::MeasureOptions()
    : m_stimulus(
          QStringLiteral("stimulus"),
          AsQString(Tr("Test signal for measuring the built ring with a sound card, a stereo "
                       "WAV (left +s, right -s).")),
          AsQString(Tr("FILE"))),
      m_rate(QStringLiteral("stimulus-rate"),
             AsQString(Tr(
                 "Sample rate of the test signal: 44100, 48000, 96000 or 192000 (default 48000).")),
             "HZ"),
      m_tones(QStringLiteral("stimulus-tones"),
              AsQString(Tr("Tones in the test signal, 2 to 2000 (default: as many as fit in a "
                           "minute).")),
              "K"),
      m_measured(QStringLiteral("measured"),
                 AsQString(Tr("The built ring measured: a recording of the test signal (left I, "
                              "right Q), or two Touchstone files of S21 to I and to Q.")),
                 "REC.wav|I.s2p,Q.s2p"),
      m_calibration(QStringLiteral("calibration"),
                    AsQString(Tr("The test signal recorded with both inputs on one output, to take "
                                 "out the inputs' difference.")),
                    "LOOP.wav")
{}

void MeasureOptions::AddTo(QCommandLineParser& parser) const
{
    parser.addOptions({m_stimulus, m_rate, m_tones, m_measured, m_calibration});
}

std::optional<MeasureRequest> MeasureOptions::Read(const QCommandLineParser& parser) const
{
    // A rate or tone count alone still makes a request, so that the check at the end can refuse it
    // instead of ignoring it.
    if (!parser.isSet(m_stimulus) && !parser.isSet(m_rate) && !parser.isSet(m_tones) &&
        !parser.isSet(m_measured) && !parser.isSet(m_calibration))
        return std::nullopt;
    MeasureRequest request;
    const std::string_view measuredExpected =
        Tr("%1: expected a recording, REC.wav, or two Touchstone files, I.s2p,Q.s2p");
    if (parser.isSet(m_stimulus)) {
        const std::string path = ArgumentBytes(parser.value(m_stimulus));
        if (!EndsWith(path, ".wav"))
            Fail(Fill(Tr("%1: expected a file name ending in %2"), {"--stimulus", ".wav"}));
        request.stimulusPath = path;
    }
    if (parser.isSet(m_rate)) {
        const std::string text = ArgumentBytes(parser.value(m_rate));
        // The rate is matched as text: "48000" is found, while "48e3" or "048000" is refused
        // though the number is the same.
        const auto rate =
            std::find_if(measure::kStimulusRates.begin(), measure::kStimulusRates.end(),
                         [&](int known) { return std::to_string(known) == text; });
        if (rate == measure::kStimulusRates.end())
            Fail(Fill(Tr("%1: expected 44100, 48000, 96000 or 192000"), {"--stimulus-rate"}));
        request.sampleRateHz = *rate;
    }
    if (parser.isSet(m_tones))
        request.tones =
            static_cast<int>(ReadCount("--stimulus-tones", ArgumentBytes(parser.value(m_tones)),
                                       measure::kMinTones, measure::kMaxTones));
    if (parser.isSet(m_measured)) {
        const std::string text = ArgumentBytes(parser.value(m_measured));
        // The first comma decides the form, so a recording's name cannot hold one: "take1,2.wav"
        // splits into "take1" and "2.wav" and is refused.
        const std::size_t comma = text.find(',');
        if (comma == std::string::npos) {
            if (!EndsWith(text, ".wav"))
                Fail(Fill(measuredExpected, {"--measured"}));
            request.recordingPath = text;
        } else {
            const std::string i = text.substr(0, comma), q = text.substr(comma + 1);
            if (!EndsWith(i, ".s2p") || !EndsWith(q, ".s2p"))
                Fail(Fill(measuredExpected, {"--measured"}));
            request.touchstonePaths = std::pair(i, q);
        }
    }
    if (parser.isSet(m_calibration)) {
        // This has to follow the --measured block, which sets recordingPath. A Touchstone pair
        // leaves it empty, so a calibration beside one is refused.
        if (!request.recordingPath)
            Fail(Fill(Tr("%1: needs --measured with a recording"), {"--calibration"}));
        const std::string path = ArgumentBytes(parser.value(m_calibration));
        if (!EndsWith(path, ".wav"))
            Fail(Fill(Tr("%1: expected a file name ending in %2"), {"--calibration", ".wav"}));
        request.calibrationPath = path;
    }
    // Rate and tones describe the test signal, which two Touchstone files do not use. If both are
    // given without need, the refusal names --stimulus-rate, the first in the list.
    if (!request.stimulusPath && !request.recordingPath)
        for (const QCommandLineOption* option : {&m_rate, &m_tones})
            if (parser.isSet(*option))
                Fail(Fill(Tr("%1: needs --stimulus or --measured with a recording"),
                          {"--" + option->names().front().toStdString()}));
    return request;
}
