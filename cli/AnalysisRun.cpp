// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnalysisRun.h"

#include "Design.h"

namespace {

// The load capacitor in farads the way the design's is made (MakeDesign), so
// that both read back to the nanofarads given.
constexpr double kFaradPerNanofarad = 1e-9;

PlotCurveData Rejection(const std::vector<analysis::ResponsePoint>& response)
{
    PlotCurveData curve;
    for (const analysis::ResponsePoint& point : response) {
        curve.hz.push_back(point.hz);
        curve.db.push_back(point.rejectionDb);
    }
    return curve;
}

template <typename Run> PlotData Plot(const Run& run, const std::string& path)
{
    PlotData plot;
    plot.path = path;
    plot.lowHz = run.request.design.lowHz;
    plot.highHz = run.request.design.highHz;
    plot.design = Rejection(run.study.design);
    plot.built = Rejection(run.study.response);
    if (run.tolerance) {
        const analysis::ToleranceResult& result = run.tolerance->study.result;
        plot.p50 = {result.hz, result.p50Db};
        plot.p10 = {result.hz, result.p10Db};
    }
    plot.targetDb = run.request.targetDb;
    return plot;
}

} // namespace

AnalysisRun RunAnalysis(const DesignInputs& inputs, const AnalysisChoices& choices)
{
    AnalysisRun run;
    analysis::StudyRequest& request = run.request;
    request.design = analysis::MakeDesign(static_cast<int>(inputs.nSections), inputs.dLowFreq,
                                          inputs.dHighFreq, inputs.dCapacitanceNf);
    request.parts = choices.parts;
    request.order = choices.order;
    request.termination.sourceOhm = choices.sourceOhm;
    request.termination.loadOhm = choices.loadOhm;
    if (choices.loadNf)
        request.termination.loadFarad = *choices.loadNf * kFaradPerNanofarad;
    request.responsePoints = choices.responsePoints;
    request.targetDb = choices.targetDb;
    run.study = analysis::RunStudy(request);
    if (choices.RunsToleranceStudy())
        run.tolerance = exports::ToleranceAnalysis{
            choices.tolerance, analysis::RunToleranceStudy(run.study, request.design,
                                                           choices.tolerance, choices.targetDb)};
    return run;
}

AllpassAnalysisRun RunAllpassAnalysis(const DesignInputs& inputs, const AnalysisChoices& choices)
{
    AllpassAnalysisRun run;
    analysis::AllpassStudyRequest& request = run.request;
    request.design =
        analysis::MakeAllpassDesign(static_cast<int>(inputs.nSections), inputs.dLowFreq,
                                    inputs.dHighFreq, inputs.dCapacitanceNf);
    request.gainOhm = choices.gainOhm;
    request.parts = choices.parts;
    request.responsePoints = choices.responsePoints;
    request.targetDb = choices.targetDb;
    run.study = analysis::RunAllpassStudy(request);
    if (choices.RunsToleranceStudy())
        run.tolerance = exports::ToleranceAnalysis{
            choices.tolerance, analysis::RunAllpassToleranceStudy(
                                   run.study, request.design, choices.tolerance, choices.targetDb)};
    return run;
}

PlotData MakePlotData(const AnalysisRun& run, const std::string& path)
{
    return Plot(run, path);
}

PlotData MakePlotData(const AllpassAnalysisRun& run, const std::string& path)
{
    return Plot(run, path);
}
