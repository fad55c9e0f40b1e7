// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnalysisRun.h"

#include "PlotSubtitle.h"

namespace {

PlotCurveData Rejection(const std::vector<analysis::ResponsePoint>& response)
{
    PlotCurveData curve;
    for (const analysis::ResponsePoint& point : response) {
        curve.hz.push_back(point.hz);
        curve.db.push_back(point.rejectionDb);
    }
    return curve;
}

} // namespace

AnalysisRun RunAnalysis(const DesignInputs& inputs, const AnalysisChoices& choices)
{
    AnalysisRun run;
    run.form = choices.form;
    run.choices = choices.analysis;
    run.design = {static_cast<int>(inputs.nSections), inputs.dLowFreq, inputs.dHighFreq,
                  inputs.dCapacitanceNf};
    run.study = run.form->Run(run.design, run.choices);
    run.bestCapacitor = forms::FindBestCapacitor(*run.form, run.design, run.choices);
    if (run.choices.RunsToleranceStudy()) {
        const analysis::TolerancePlan& plan = run.choices.tolerance;
        run.tolerance =
            forms::ToleranceAnalysis{plan, run.study->RunTolerance(plan, run.choices.targetDb)};
    }
    if (run.choices.yieldPct && run.choices.targetDb)
        run.yield = forms::RunYieldStudy(*run.form, run.design, run.choices, run.study);
    return run;
}

PlotData MakePlotData(const AnalysisRun& run, const std::string& path)
{
    const forms::Figures& figures = run.study->Shown();
    PlotData plot;
    plot.path = path;
    plot.lowHz = figures.lowHz;
    plot.highHz = figures.highHz;
    plot.design = Rejection(figures.design);
    plot.built = Rejection(figures.response);
    if (run.tolerance) {
        const analysis::ToleranceResult& result = run.tolerance->study.result;
        plot.p50 = {result.hz, result.p50Db};
        plot.p10 = {result.hz, result.p10Db};
    }
    plot.targetDb = run.choices.targetDb;
    plot.subtitle = forms::PlotSubtitle(*run.form, run.design, run.choices);
    return plot;
}
