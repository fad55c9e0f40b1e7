// SPDX-License-Identifier: GPL-3.0-or-later
// What --report hands to the analysis module: the design and the choices of
// the run (their seed among them), and how its numbers are written.
#pragma once

#include "Choices.h"

#include <optional>
#include <string>

// The files of the measurement the run read, which the report reads again:
// a recording (with its loop recording, if any), or the network analyser's
// file of I with measuredQ its file of Q; the test signal's rate and count of
// tones (0: the plan's own).
struct ReportMeasurement
{
    std::string measured;
    std::optional<std::string> measuredQ;
    std::optional<std::string> calibration;
    int stimulusRateHz = 0;
    int stimulusTones = 0;
};

struct ReportData
{
    std::string path; // ends in .html or .pdf
    forms::DesignInput design;
    forms::Choices choices;
    std::string separator; // the decimal separator of the run's texts
    std::optional<ReportMeasurement> measurement;
};
