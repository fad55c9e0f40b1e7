// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnalysisRun.h"

#include "Catalogue.h"
#include "PlotSubtitle.h"
#include "ProgressLine.h"

#include <atomic>
#include <string>

namespace {

PlotCurveData Rejection(const std::vector<analysis::ResponsePoint>& response)
{
    // Both vectors grow together, so hz[i] and db[i] belong to the same point.
    PlotCurveData curve;
    for (const analysis::ResponsePoint& point : response) {
        curve.hz.push_back(point.hz);
        curve.db.push_back(point.rejectionDb);
    }
    return curve;
}

} // namespace

AnalysisRun RunAnalysis(const DesignInputs& inputs, const AnalysisRequest& choices)
{
    // The order matters: the tolerance study runs on run.study and the yield study is handed it,
    // so the form's study has to be finished first.
    AnalysisRun run;
    run.form = choices.form;
    run.choices = choices.analysis;
    run.design = {static_cast<int>(inputs.nSections), inputs.dLowFreq, inputs.dHighFreq,
                  inputs.dCapacitanceNf};
    // The long parts tell how far they have come on a terminal; the line is
    // wiped when each ends, also when it throws.
    {
        ProgressLine line;
        // This flag stays false throughout, so the study is not cancelled through it.
        const std::atomic<bool> never{false};
        run.study = run.form->RunCancellable(run.design, run.choices, never, [&](double fraction) {
            line.Show(ProgressText(catalogue::Tr("placing the stock"), fraction));
        });
    }
    run.bestCapacitor = forms::FindBestCapacitor(*run.form, run.design, run.choices);
    if (run.choices.RunsToleranceStudy()) {
        ProgressLine line;
        const analysis::TolerancePlan& plan = run.choices.tolerance;
        run.tolerance = forms::ToleranceAnalysis{
            plan, run.study->RunTolerance(plan, run.choices.targetDb, [&](double fraction) {
                line.Show(ProgressText(catalogue::Tr("Monte Carlo"), fraction));
            })};
    }
    // A yield is the share of builds that reach a target rejection, so a goal without a target
    // gives nothing to count.
    if (run.choices.yieldPct && run.choices.targetDb) {
        ProgressLine line;
        run.yield = forms::RunYieldStudy(
            *run.form, run.design, run.choices, run.study, [&](const forms::YieldStudy& sofar) {
                // The rows of all plans are added up: plans with 3 and 2 rows so far show 5 counts
                // tried.
                std::size_t rows = 0;
                for (const forms::PlanSearch& plan : sofar.plans)
                    rows += plan.rows.size();
                line.Show(catalogue::Fill(catalogue::Tr("yield study: %1 counts of sections tried"),
                                          {std::to_string(rows)}));
            });
    }
    return run;
}

PlotData MakePlotData(const AnalysisRun& run, const std::string& path)
{
    // The study is read without a test, so the run has to come from a finished RunAnalysis.
    const forms::Figures& figures = run.study->Shown();
    PlotData plot;
    plot.path = path;
    plot.lowHz = figures.lowHz;
    plot.highHz = figures.highHz;
    plot.design = Rejection(figures.design);
    plot.built = Rejection(figures.response);
    // The percentile curves exist only with a tolerance study. Both use its frequencies, which
    // need not be those of the design's curve. Without the study they keep PlotData's initial
    // state.
    if (run.tolerance) {
        const analysis::ToleranceResult& result = run.tolerance->study.result;
        plot.p50 = {result.hz, result.p50Db};
        plot.p10 = {result.hz, result.p10Db};
    }
    plot.targetDb = run.choices.targetDb;
    plot.subtitle = forms::PlotSubtitle(*run.form, run.design, run.choices);
    return plot;
}
