// SPDX-License-Identifier: GPL-3.0-or-later
// One analysis as quadrature-calc runs it: the study of the design with the
// chosen parts and circuit, and the tolerance study when a tolerance is set,
// of the polyphase network or of the all-pass pair.
#pragma once

#include "AllpassStudy.h"
#include "AnalysisJson.h"
#include "AnalysisOptions.h"
#include "DesignOutput.h"
#include "PlotData.h"
#include "Study.h"

#include <optional>
#include <string>

struct AnalysisRun
{
    analysis::StudyRequest request;
    analysis::Study study;
    std::optional<exports::ToleranceAnalysis> tolerance;
};

struct AllpassAnalysisRun
{
    analysis::AllpassStudyRequest request;
    analysis::AllpassStudy study;
    std::optional<exports::ToleranceAnalysis> tolerance;
};

AnalysisRun RunAnalysis(const DesignInputs& inputs, const AnalysisChoices& choices);

// The all-pass pair of as many sections for the same band and capacitor.
AllpassAnalysisRun RunAllpassAnalysis(const DesignInputs& inputs, const AnalysisChoices& choices);

// The curves of the run for a plot at path.
PlotData MakePlotData(const AnalysisRun& run, const std::string& path);
PlotData MakePlotData(const AllpassAnalysisRun& run, const std::string& path);
