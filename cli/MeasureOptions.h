// SPDX-License-Identifier: GPL-3.0-or-later
// The options of a measurement of the built ring: the test signal to play,
// and what was recorded or measured with a network analyser, read against
// the analysis of the same design.
#pragma once

#include "Stimulus.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <optional>
#include <string>
#include <utility>

struct MeasureRequest
{
    std::optional<std::string> stimulusPath;
    int sampleRateHz = measure::kDefaultStimulusRate;
    std::optional<int> tones;
    std::optional<std::string> recordingPath;                           // --measured REC.wav
    std::optional<std::pair<std::string, std::string>> touchstonePaths; // --measured I.s2p,Q.s2p
    std::optional<std::string> calibrationPath;
};

class MeasureOptions
{
public:
    MeasureOptions();

    void AddTo(QCommandLineParser& parser) const;

    // nullopt when no measurement option is given. Throws Refusal for a value
    // refused or an option without the one it needs.
    std::optional<MeasureRequest> Read(const QCommandLineParser& parser) const;

private:
    QCommandLineOption m_stimulus;
    QCommandLineOption m_rate;
    QCommandLineOption m_tones;
    QCommandLineOption m_measured;
    QCommandLineOption m_calibration;
};
