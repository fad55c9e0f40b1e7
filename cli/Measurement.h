// SPDX-License-Identifier: GPL-3.0-or-later
// A measurement of the built ring beside its analysis: the test signal's
// file and plan, the measured figures at each tone or frequency against the
// design's and the built network's, and which section is off, as table
// lines and as the JSON's "stimulus" and "measurement".
#pragma once

#include "AnalysisRun.h"
#include "MeasureOptions.h"
#include "Program.h"

#include <string>
#include <vector>

struct MeasurementOutput
{
    std::vector<OutputFile> files; // the test signal, if asked for
    std::string table;             // lines after the analysis's table
    std::string jsonKeys;          // ,"stimulus":{...},"measurement":{...}
};

// Reads the files the request names (a refusal, and nothing written, for
// any fault in them) and measures. Throws Refusal.
MeasurementOutput RunMeasurement(const AnalysisRun& run, const MeasureRequest& request,
                                 const std::string& separator);

// The analysis's JSON with keys added right after "yield_study"'s value.
std::string WithKeysAfterYieldStudy(const std::string& analysisJson, const std::string& keys);
