// SPDX-License-Identifier: GPL-3.0-or-later
// One analysis as quadrature-calc runs it, in any form of the network: the
// form's study of the design with the chosen parameters, and the tolerance
// study when a tolerance is set.
#pragma once

#include "AnalysisJson.h"
#include "AnalysisOptions.h"
#include "BestCapacitor.h"
#include "DesignOutput.h"
#include "NetworkForm.h"
#include "PlotData.h"
#include "YieldStudy.h"

#include <memory>
#include <optional>
#include <string>

struct AnalysisRun
{
    const forms::NetworkForm* form = nullptr;
    forms::DesignInput design;
    forms::Choices choices;
    std::shared_ptr<const forms::FormStudy> study;
    std::optional<forms::ToleranceAnalysis> tolerance;
    std::optional<forms::YieldStudy> yield;            // with a yield goal
    std::optional<forms::BestCapacitor> bestCapacitor; // with a source or a load
};

AnalysisRun RunAnalysis(const DesignInputs& inputs, const AnalysisRequest& choices);

// The curves of the run for a plot at path.
PlotData MakePlotData(const AnalysisRun& run, const std::string& path);
