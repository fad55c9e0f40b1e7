// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportStudy.h"

#include "Registry.h"

#include <stdexcept>

namespace analysis_window {

// Works out which studies a report lacks and runs them in order: the form's own study first, since
// the later steps read it, then tolerance, yield and measurement. Each result is stored in the
// report only once its step has finished, so a call after a cancelled one skips what is already
// there. NewReportStudy may leave the form null, and that must be ruled out before the form's
// study has to be run.
bool WantsTolerance(const ReportStudy& report)
{
    return report.form != nullptr && report.form->HasTolerances() &&
           report.choices.RunsToleranceStudy();
}

bool WantsYield(const ReportStudy& report)
{
    return report.choices.targetDb.has_value() && report.choices.yieldPct.has_value();
}

ReportStudy NewReportStudy(const forms::DesignInput& design, const forms::Choices& choices)
{
    ReportStudy report;
    report.form = forms::FindForm(choices.form);
    report.design = design;
    report.choices = choices;
    return report;
}

bool CompleteReportStudy(ReportStudy& report,
                         const std::function<void(const ReportProgress&)>& progress,
                         const std::atomic<bool>* cancel)
{
    const auto cancelled = [cancel] { return cancel != nullptr && cancel->load(); };
    const auto tell = [&](const ReportProgress& step) {
        if (progress)
            progress(step);
    };
    if (!report.study)
        report.study = report.form->Run(report.design, report.choices);
    if (WantsTolerance(report) && !report.tolerance) {
        analysis::ToleranceStudy tolerance = report.study->RunTolerance(
            report.choices.tolerance, report.choices.targetDb,
            [&](double fraction) {
                tell({false, fraction, 0});
            },
            cancel);
        // The flag is read again beside the result's own mark, so a cancel that arrives just as
        // the study ends still drops it and leaves tolerance empty.
        if (tolerance.result.cancelled || cancelled())
            return false;
        report.tolerance = std::move(tolerance);
    }
    if (WantsYield(report) && !report.yield) {
        // Told before the run starts, so that a listener leaves the tolerance stage even before
        // any section has been tried.
        tell({true, 0.0, 0});
        forms::YieldStudy yield = forms::RunYieldStudy(
            *report.form, report.design, report.choices, report.study,
            [&](const forms::YieldStudy& sofar) {
                const forms::PlanSearch* inUse = sofar.InUse();
                tell({true, 0.0, inUse != nullptr ? static_cast<int>(inUse->rows.size()) : 0});
            },
            cancel);
        if (yield.cancelled || cancelled())
            return false;
        report.yield = std::move(yield);
    }
    if (!report.measurement && !report.measureSources.Empty()) {
        // A form without ring networks leaves its sources unread, and the report still counts as
        // complete.
        const std::optional<forms::RingNetworks> ring = forms::RingNetworksOf(*report.study);
        if (!ring)
            return true;
        std::vector<double> sweepHz;
        for (const analysis::ResponsePoint& point : report.study->Shown().response)
            sweepHz.push_back(point.hz);
        // MeasureRing takes the flag by reference, so a caller without one gets a flag that stays
        // false.
        const std::atomic<bool> never{false};
        const std::optional<MeasureOutcome> outcome =
            MeasureRing(*ring, report.design, sweepHz, report.measureSources, report.measureRateHz,
                        report.measureTones, cancel != nullptr ? *cancel : never);
        if (!outcome)
            return false;
        if (const auto* refusal = std::get_if<MeasureRefusal>(&*outcome))
            throw std::runtime_error(refusal->path + ": " + ReasonText(*refusal));
        report.measurement = std::get<RingMeasurement>(*outcome);
    }
    return true;
}

} // namespace analysis_window
