// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnalysisJson.h"

#include "ChoiceNames.h"
#include "FileNumbers.h"
#include "JsonObject.h"

namespace forms {
namespace {

using exports::JsonArray;
using exports::JsonNumber;
using exports::JsonObject;

// Builds one JSON object from a finished study and its optional tolerance, yield and capacitor
// results. Small helpers each return a complete piece of JSON text, which the caller nests with
// Raw or gathers with JsonArray; nothing is calculated here beyond choosing what to write. Missing
// results mostly become null so that their keys stay present, though a few keys are left out
// altogether. The study adds keys of its own to the same object near the start and near the end,
// so the order of calls is the order of the output.
std::string Point(const analysis::ResponsePoint& point)
{
    return JsonObject()
        .Number("f_hz", point.hz)
        .Number("rejection_db", point.rejectionDb)
        .Number("gain_db", point.gainDb)
        .Number("phase_error_deg", point.phaseErrorDeg)
        .Number("amplitude_error_db", point.amplitudeErrorDb)
        .Number("noise_nv_rthz", point.noiseNvRtHz)
        .Number("nf_db", point.noiseFigureDb)
        .Close();
}

// The settings come from the plan and the outcomes from the study's result, flattened into one
// object; only the rejection statistics are nested. Without an analysis the text is null, and the
// return must come before the two references below, which read through the optional.
std::string Tolerance(const std::optional<ToleranceAnalysis>& tolerance)
{
    if (!tolerance)
        return "null";
    const analysis::TolerancePlan& plan = tolerance->plan;
    const analysis::ToleranceResult& result = tolerance->study.result;
    // Closed before the outer object is begun, because Raw is given finished JSON text. It becomes
    // the value of min_rejection_db.
    const std::string statistics = JsonObject()
                                       .Number("mean", result.mean)
                                       .Number("p50", result.p50)
                                       .Number("p10", result.p10)
                                       .Number("p1", result.p1)
                                       .Number("worst", result.worst)
                                       .Close();
    return JsonObject()
        .Text("distribution", exports::DistributionName(plan.distribution))
        .Number("tolerance_r_pct", plan.resistorPct)
        .Number("tolerance_c_pct", plan.capacitorPct)
        .Raw("matched", plan.Identical() ? "true" : "false")
        .Integer("trials", plan.trials)
        .Raw("seed", std::to_string(plan.seed))
        .Integer("points", plan.points)
        .Number("estimate_db", tolerance->study.estimateDb)
        .Raw("min_rejection_db", statistics)
        .Number("yield", result.yield)
        .Integer("trials_without_figure", result.trialsWithoutFigure)
        .Text("match", exports::MatchingName(plan.matching))
        .Number("match_pct", plan.matchPct)
        .Close();
}

// The column's quantity decides which part of the cell is read: the number, the text or the
// resistor. The other members are ignored, so a cell has to be filled in to suit its column.
std::string CellJson(const Column& column, const Cell& cell)
{
    switch (column.quantity) {
    case Quantity::Index:
        // The cast drops the fractional part, so that an index is printed as a plain integer such
        // as 3.
        return cell.number ? std::to_string(static_cast<long long>(*cell.number)) : "null";
    case Quantity::Label: {
        std::string quoted = "\"";
        quoted += cell.text;
        return quoted + '"';
    }
    case Quantity::Resistor:
        return JsonNumber(cell.resistor.ohm);
    case Quantity::PartValues:
        // Writes the values of the single parts as an array, where a Resistor column gives the one
        // value in ohm.
        return JsonArray(cell.resistor.partsOhm, JsonNumber);
    // Named one by one instead of under a default, so a compiler that checks enum switches can
    // report a quantity added later. These share the plain number below, or null when the cell has
    // none.
    case Quantity::Frequency:
    case Quantity::Resistance:
    case Quantity::Capacitor:
    case Quantity::ErrorPercent:
    case Quantity::Coefficient:
        break;
    }
    return cell.number ? JsonNumber(*cell.number) : "null";
}

// One object per row, with its keys taken from the columns. An empty table gives "[]".
std::string Parts(const PartsTable& parts)
{
    std::string text = "[";
    for (const std::vector<Cell>& row : parts.rows) {
        // The text starts as "[", of length 1, so the first row gets no comma and each later one
        // does.
        if (text.size() > 1)
            text += ',';
        JsonObject object;
        // parts.json holds column positions, and its order is the order of the keys. The same
        // position indexes columns and row without a check, so each row needs a cell at every
        // position listed.
        for (const std::size_t c : parts.json)
            object.Raw(parts.columns[c].key, CellJson(parts.columns[c], row[c]));
        text += object.Close();
    }
    return text + "]";
}

std::string PlacementJson(const PlacementRows& placement)
{
    return JsonArray(placement.parts, [](const PlacedPart& part) {
        return JsonObject()
            .Text("designator", part.designator)
            .Text("id", part.id)
            .Number("value", part.value)
            .Close();
    });
}

// Keeps an absent count, null, distinct from a count of 0. It also serves Buy as the element
// writer for JsonArray, where a single resistor's count may be absent.
std::string Count(const std::optional<int>& count)
{
    return count ? std::to_string(*count) : "null";
}

std::string Row(const YieldRow& row)
{
    return JsonObject()
        .Integer("n", row.sections)
        .Number("design_db", row.designDb)
        .Number("built_db", row.builtDb)
        .Number("p50_db", row.p50Db)
        .Number("p10_db", row.p10Db)
        .Number("yield", row.yield)
        .Close();
}

// Used both for a plan's own list and for the study's overall one. Absence has two levels:
// resistors_per_section is null when there is no list at all, while an entry within the list may
// be null by itself.
std::string Buy(const PartsToBuy& buy)
{
    return JsonObject()
        .Text("match", exports::MatchingName(buy.matching))
        .Integer("n", buy.sections)
        .Raw("resistors_per_section",
             buy.resistorsPerSection ? JsonArray(*buy.resistorsPerSection, Count) : "null")
        .Raw("capacitors", buy.capacitors ? Count(*buy.capacitors) : "null")
        .Integer("capacitor_values", buy.capacitorValues)
        .Close();
}

// Writes a plan's summary without its rows; YieldJson writes those for the plan in use alone.
std::string Plan(const PlanSearch& plan)
{
    return JsonObject()
        .Text("match", exports::MatchingName(plan.matching))
        .Number("yield", plan.yieldAtCurrent)
        .Raw("min_sections", Count(plan.minSections))
        .Raw("buy", plan.buy ? Buy(*plan.buy) : "null")
        .Close();
}

// Reads yield.tighter without testing it, so call it only when that is set, as YieldJson does. It
// takes the whole study because the options text also needs the current number of sections.
std::string Tighter(const YieldStudy& yield)
{
    const TighterParts& tighter = *yield.tighter;
    // The yield and the fewest sections come from the search nested in the grade, the tolerance
    // and the part count from the grade itself.
    const auto grade = [&](const GradeSearch& searched) {
        return JsonObject()
            .Number("tolerance_pct", searched.tolerancePct)
            .Number("yield", searched.search.yieldAtCurrent)
            .Raw("min_sections", Count(searched.search.minSections))
            .Raw("parts", Count(searched.parts))
            .Text("options", GradeOptions(tighter, searched, yield.currentSections))
            .Close();
    };
    return JsonObject()
        .Text("kind", tighter.kind == PartKind::Resistors ? "resistors" : "capacitors")
        .Number("tolerance_pct", tighter.tolerancePct)
        .Number("resistors_next_yield", tighter.resistorsNextYield)
        .Number("capacitors_next_yield", tighter.capacitorsNextYield)
        .Raw("grades", JsonArray(tighter.grades, grade))
        .Close();
}

std::string YieldJson(const YieldStudy& yield)
{
    // May be null when no plan is in use. Then sections is an empty array and min_sections is
    // null, while plans still lists what was searched.
    const PlanSearch* inUse = yield.InUse();
    // Gives the conditional below an empty list to refer to, so that sections remains an array.
    const std::vector<YieldRow> none;
    return JsonObject()
        .Number("goal", yield.goal)
        .Raw("sections", JsonArray(inUse ? inUse->rows : none, Row))
        .Raw("min_sections", Count(inUse ? inUse->minSections : std::nullopt))
        .Raw("plans", JsonArray(yield.plans, Plan))
        .Raw("recommended",
             yield.recommended
                 ? JsonObject()
                       .Text("match", exports::MatchingName(yield.recommended->matching))
                       .Integer("n", yield.recommended->sections)
                       .Text("options", RecommendedOptions(yield))
                       .Close()
                 : "null")
        .Raw("buy", Buy(yield.buy))
        .Raw("tighter_parts", yield.tighter ? Tighter(yield) : "null")
        .Close();
}

} // namespace

// An empty tolerance or yield is written as null. best_capacitor has three states: no key for a
// form that takes no source and load, null when it does but best is empty, and otherwise an
// object.
std::string AnalysisJson(const NetworkForm& form, const FormStudy& study,
                         const std::optional<ToleranceAnalysis>& tolerance,
                         std::optional<double> targetDb, const std::optional<YieldStudy>& yield,
                         const std::optional<BestCapacitor>& best)
{
    const Figures& figures = study.Shown();
    JsonObject object;
    study.WriteChoiceKeys(object);
    object.Raw("parts", Parts(study.Parts()));
    // Without a placement both placement and stock_left are left out, not written as null, so a
    // reader must test for the keys.
    if (const PlacementRows* placement = study.Placement())
        object.Raw("placement", PlacementJson(*placement))
            .Raw("stock_left", JsonArray(placement->leftOver, exports::JsonString));
    object.Number("min_rejection_db", figures.built.db)
        .Number("min_rejection_hz", figures.built.hz)
        .Number("gain_min_db", figures.gainMinDb)
        .Number("gain_max_db", figures.gainMaxDb)
        .Number("nf_max_db", figures.noiseFigureMaxDb);
    // A form with a source and a load: the best common capacitor for them.
    if (TakesSourceAndLoad(form))
        object.Raw("best_capacitor", best ? JsonObject()
                                                .Number("capacitance_nf", best->capacitanceNf)
                                                .Text("series", analysis::SeriesName(best->series))
                                                .Number("gain_min_db", best->gainMinDb)
                                                .Number("nf_max_db", best->noiseFigureMaxDb)
                                                .Close()
                                          : "null");
    object.Raw("response", JsonArray(figures.response, Point))
        .Raw("tolerance", Tolerance(tolerance))
        .Number("target_db", targetDb)
        .Raw("min_sections", figures.minSections ? std::to_string(*figures.minSections) : "null")
        .Raw("yield_study", yield ? YieldJson(*yield) : "null");
    // Has to come before Close, which ends the object; topology then follows as the last key.
    study.WriteExtraKeys(object);
    return object.Text("topology", form.Name()).Close();
}

} // namespace forms
