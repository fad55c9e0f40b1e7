// SPDX-License-Identifier: GPL-3.0-or-later
#include "PageView.h"

#include "AnalysisRun.h"
#include "AnalysisTable.h"
#include "Catalogue.h"
#include "FormWords.h"
#include "PartsTable.h"
#include "PlanTable.h"
#include "SectionCount.h"
#include "SectionsChart.h"
#include "StockTexts.h"
#include "Summary.h"

#include <cmath>
#include <span>

namespace web {
namespace {

using emscripten::val;

// A number for the charts; one that is not finite is a gap (null).
val Number(double value)
{
    return std::isfinite(value) ? val(value) : val::null();
}

// Builds a JavaScript array by calling its push for each text in turn, so a cell keeps on the page
// the index it has here.
val Texts(const std::vector<std::string>& texts)
{
    val list = val::array();
    for (const std::string& text : texts)
        list.call<void>("push", text);
    return list;
}

// A row's cells match the headers by position alone: both are plain arrays, and no column carries
// a key.
val Table(const analysis_window::TextTable& table)
{
    val rows = val::array();
    for (const std::vector<std::string>& row : table.rows)
        rows.call<void>("push", Texts(row));
    val out = val::object();
    out.set("headers", Texts(table.headers));
    out.set("rows", rows);
    return out;
}

// The same nested arrays as Table makes, for rows that have no headers: the study's choices and
// results.
val Rows(const std::vector<std::vector<std::string>>& rows)
{
    val list = val::array();
    for (const std::vector<std::string>& row : rows)
        list.call<void>("push", Texts(row));
    return list;
}

// The pointer to member picks which figure of each point is drawn, so one function serves
// rejection, noise density and noise figure. A value that is not finite is sent as null rather
// than left out, which keeps entry i of the curve at point i of the sweep.
val Curve(std::span<const analysis::ResponsePoint> response,
          double analysis::ResponsePoint::*figure)
{
    val list = val::array();
    for (const analysis::ResponsePoint& point : response)
        list.call<void>("push", Number(point.*figure));
    return list;
}

// Keeps a null in the place of a value that is not finite, so the band's hz, p50 and p10 still
// match by index.
val Numbers(std::span<const double> values)
{
    val list = val::array();
    for (const double value : values)
        list.call<void>("push", Number(value));
    return list;
}

// The summary as the window lists it once the runs are done: the tolerance
// run finished (or never started without tolerances), the placement's rows
// last.
val Summary(const AnalysisRun& run, const std::string& separator)
{
    using analysis_window::ToleranceStage;
    const forms::FormStudy& study = *run.study;
    // Points into run, or is null when there was no tolerance run; the null also selects the
    // Waiting stage below.
    const analysis::ToleranceResult* tolerance =
        run.tolerance ? &run.tolerance->study.result : nullptr;
    // A finished tolerance run carries its own estimate, which is preferred; without a run the
    // study works one out from the chosen tolerance. Either may be empty.
    const std::optional<double> estimate = run.tolerance
                                               ? run.tolerance->study.estimateDb
                                               : study.ToleranceEstimateDb(run.choices.tolerance);
    analysis_window::SummaryFacts facts = analysis_window::FactsOf(
        study, *run.form, run.choices, estimate,
        tolerance ? ToleranceStage::Finished : ToleranceStage::Waiting, tolerance, separator);
    // The placement's rows have to be in facts.extra before SummaryRowsOf reads facts, or the
    // summary would lack them. A study without a placement gives null and adds nothing.
    if (const forms::PlacementRows* placement = study.Placement())
        for (analysis_window::SummaryRow& row :
             analysis_window::PlacementSummaryRows(*placement, study.Shown().built.db, separator))
            facts.extra.push_back(std::move(row));
    val rows = val::array();
    for (const analysis_window::SummaryRow& row : analysis_window::SummaryRowsOf(facts, separator))
        rows.call<void>("push", Texts({row.label, row.value}));
    return rows;
}

// The plans, their recommendation and what it buys, as the window's tab
// shows them with the search done.
val Plans(const AnalysisRun& run, const std::string& separator)
{
    val out = val::object();
    // Without a yield study the table is null and the recommendation's place holds the reason:
    // either the target and yield are still to be set, or the network has no parts with tolerances
    // and so nothing to sort.
    if (!run.yield) {
        out.set("table", val::null());
        out.set("recommendation",
                std::string(run.form->HasTolerances()
                                ? catalogue::Tr("Set the target and the yield, %: the plans for "
                                                "sorting the parts appear here.")
                                : catalogue::Tr("No sorting plans: this network has no parts "
                                                "with tolerances.")));
        return out;
    }
    std::string recommendation = analysis_window::RecommendationText(*run.yield, separator);
    // The space is added only together with a text to follow it, so a recommendation with nothing
    // to buy has no trailing blank.
    if (const std::string buy = analysis_window::RecommendedBuyText(*run.yield); !buy.empty())
        recommendation += ' ' + buy;
    out.set("table", Table(analysis_window::PlanTableOf(*run.yield, separator, false)));
    out.set("recommendation", recommendation);
    return out;
}

// The rejection chart: the designed and built curves over the sweep, the
// Monte-Carlo band where every trial gave a figure, the target.
val Rejection(const AnalysisRun& run)
{
    const forms::Figures& figures = run.study->Shown();
    val out = val::object();
    val hz = val::array();
    // Only the response's frequencies are sent for the two curves, so the design's points must
    // stand at the same frequencies in the same order to line up with them.
    for (const analysis::ResponsePoint& point : figures.response)
        hz.call<void>("push", point.hz);
    out.set("hz", hz);
    out.set("design", Curve(figures.design, &analysis::ResponsePoint::rejectionDb));
    out.set("built", Curve(figures.response, &analysis::ResponsePoint::rejectionDb));
    out.set("target", run.choices.targetDb ? val(*run.choices.targetDb) : val::null());
    const analysis::ToleranceResult* result =
        run.tolerance ? &run.tolerance->study.result : nullptr;
    // One trial without a figure is enough to drop the band: with 999 good trials of 1000 it is
    // null. The band brings its own hz, apart from the curves' one.
    if (result && result->trialsDone > 0 && result->trialsWithoutFigure == 0) {
        val band = val::object();
        band.set("hz", Numbers(result->hz));
        band.set("p50", Numbers(result->p50Db));
        band.set("p10", Numbers(result->p10Db));
        out.set("band", band);
    } else
        out.set("band", val::null());
    return out;
}

// The sections chart: the ideal design's rejection for N = 1 to the chosen N
// and six more (or the largest count the yield study tried), the chosen and
// the fewest N, and the plan in use's p50, p10 and yield for each N it tried.
val Sections(const AnalysisRun& run)
{
    const forms::Figures& figures = run.study->Shown();
    // Null both when no yield study was made and when the study has no plan in use; the tried list
    // then stays empty and fewestForYield is null.
    const forms::PlanSearch* inUse = run.yield ? run.yield->InUse() : nullptr;
    int last = run.design.sections + analysis_window::kExtraSections;
    val tried = val::array();
    if (inUse)
        for (const forms::YieldRow& row : inUse->rows) {
            val entry = val::object();
            entry.set("n", row.sections);
            entry.set("p50", Number(row.p50Db));
            entry.set("p10", Number(row.p10Db));
            entry.set("yield", Number(row.yield));
            tried.call<void>("push", entry);
            // Stretches the ideal curve to cover every count tried. With 3 sections chosen and 6
            // extra, last starts at 9; a tried row of 12 sections raises it to 12.
            last = std::max(last, row.sections);
        }
    val design = val::array();
    // Counts from 1, so the array's entry 0 is the figure for one section and entry n - 1 the one
    // for n.
    for (int n = 1; n <= last; ++n)
        design.call<void>(
            "push", Number(analysis::DesignRejectionDb(figures.LawLow(), figures.LawHigh(), n)));
    val out = val::object();
    out.set("design", design);
    out.set("chosen", run.design.sections);
    out.set("fewest", figures.minSections ? val(*figures.minSections) : val::null());
    out.set("target", run.choices.targetDb ? val(*run.choices.targetDb) : val::null());
    out.set("tried", tried);
    // Needs both a plan in use and a count that plan found; && binds tighter than ?:, so the
    // pointer is tested before it is read.
    out.set("fewestForYield", inUse && inUse->minSections ? val(*inUse->minSections) : val::null());
    return out;
}

// The noise chart: density and noise figure over the sweep, and the window's
// note where a curve is missing.
val Noise(const AnalysisRun& run)
{
    const forms::Figures& figures = run.study->Shown();
    // Each flag turns true at the first finite point and stays so: a curve with gaps counts as
    // present, and only one with no finite point at all is missing.
    bool density = false;
    bool figure = false;
    for (const analysis::ResponsePoint& point : figures.response) {
        density = density || std::isfinite(point.noiseNvRtHz);
        figure = figure || std::isfinite(point.noiseFigureDb);
    }
    val out = val::object();
    out.set("output", figures.gainOutput);
    out.set("density", Curve(figures.response, &analysis::ResponsePoint::noiseNvRtHz));
    out.set("figure", Curve(figures.response, &analysis::ResponsePoint::noiseFigureDb));
    // The missing density is explained first, as the note has room for one reason; the figure's
    // own reason is given only when there is a density. With both curves present the note stays
    // empty. For the density, the reason stored with the figures is preferred to the general one
    // that names the form.
    std::string note;
    if (!density)
        note = figures.noNoise ? std::string(forms::Say(*figures.noNoise))
                               : forms::Say(forms::Text::NoNoiseForForm, forms::TitleOf(*run.form));
    else if (!figure)
        note = catalogue::Tr("The noise figure is not defined: the source's resistance is 0 Ω, "
                             "the source makes no noise.");
    out.set("note", note);
    return out;
}

} // namespace

// The run must hold a study and a form, since both are dereferenced without a test; the tolerance
// and yield parts may be absent, and the helpers then send null or an explaining text. The texts
// follow the catalogue's language at the time of the call, so it has to be set before.
val PageViewOf(const AnalysisRun& run, const std::string& separator)
{
    const forms::FormStudy& study = *run.study;
    val view = val::object();
    view.set("summary", Summary(run, separator));
    view.set("choices", Rows(StudyLineRows(study.ChoiceLines(), separator)));
    view.set("results", Rows(StudyLineRows(study.ResultLines(), separator)));
    view.set("parts", Table(analysis_window::PartsTableOf(study.Parts(), separator)));
    view.set("plans", Plans(run, separator));
    const forms::PlacementRows* placement = study.Placement();
    // Null tells the page there is no placement, as distinct from a table without rows.
    view.set("placement", placement
                              ? Table(analysis_window::PlacementTableOf(*placement, separator))
                              : val::null());
    val charts = val::object();
    charts.set("rejection", Rejection(run));
    charts.set("sections", Sections(run));
    charts.set("noise", Noise(run));
    view.set("charts", charts);
    return view;
}

} // namespace web
