// SPDX-License-Identifier: GPL-3.0-or-later
#include "YieldStudy.h"

#include "ChoiceNames.h"
#include "FormParts.h"
#include "InputLimits.h"
#include "PartsToBuy.h"
#include "SectionCount.h"

#include <algorithm>
#include <map>
#include <utility>

namespace forms {
namespace {

// The order carries meaning. RunYieldStudy recommends the first plan in this order that meets the
// goal, so no sorting wins over sorting one kind, and that over sorting both. SearchTighter also
// takes the first plan's rows as those without sorting.
constexpr analysis::Matching kPlans[] = {analysis::Matching::None, analysis::Matching::Resistors,
                                         analysis::Matching::Capacitors, analysis::Matching::Both};
// The yield of a count compared with that of three counts fewer.
constexpr std::size_t kRowsOverThree = 4;
constexpr int kPartsPerSet = 4;

// The form sorts parts when it takes the matching plan's parameter.
bool OffersSorting(const NetworkForm& form)
{
    // The form itself is asked whether it refuses the parameter, so a form gains or loses the
    // sorting plans with its own rule. Without a "match" entry in the shared table the answer is
    // no.
    for (const Parameter& shared : SharedParameters())
        if (shared.key == "match")
            return !form.Refuses(shared.key).has_value();
    return false;
}

// Runs the form at whatever section count is asked for and keeps each study by its count, so the
// plans and grades searched one after another build a network once. The key is the count alone: a
// tolerance plan that differs from the choices must therefore be handed to Row, not looked for in
// the kept study. Design and choices are copies, but the form and the cancel flag are referred to
// and must outlive the object.
class Search
{
public:
    Search(const NetworkForm& form, const DesignInput& design, const Choices& choices,
           const std::shared_ptr<const FormStudy>& current, const std::atomic<bool>* cancel)
        : m_form(form), m_design(design), m_choices(choices), m_cancel(cancel)
    {
        m_choices.responsePoints = analysis::kMinResponsePoints; // the figures need no sweep
        // The window's finished study stands in for its own count, so asking for that count builds
        // nothing anew.
        m_studies[design.sections] = current;
    }

    // The parts to buy for matching's sorting at sections.
    PartsToBuy Buy(analysis::Matching matching, int sections)
    {
        return BuyForSorting(StudyAt(sections)->Sets(), Plan(matching), sections,
                             m_choices.own.IsSet("taper"));
    }

    // The choices' tolerance plan with matching.
    analysis::TolerancePlan Plan(analysis::Matching matching) const
    {
        analysis::TolerancePlan plan = m_choices.tolerance;
        plan.matching = matching;
        return plan;
    }

    // The parts of kind in the network of sections, each bought once.
    int PartsOf(PartKind kind, int sections)
    {
        // Each resistor or capacitor value is placed four times in a section. Resistors made of 1,
        // 1 and 2 parts in three sections give 4 + 4 + 8 = 16 parts; two capacitor values shared
        // by 2 and 1 sections give 8 + 4 = 12.
        const SortingSets sets = StudyAt(sections)->Sets();
        int parts = 0;
        if (kind == PartKind::Resistors)
            for (const int perResistor : sets.resistorPartsPerSection)
                parts += kPartsPerSet * perResistor;
        else
            for (const int sharing : sets.sectionsPerCapacitorValue)
                parts += kPartsPerSet * sharing;
        return parts;
    }

    // The row of the tolerance plan at sections; nullopt when cancelled.
    // Throws StockShortfall when a stock cannot fill that many sections.
    std::optional<YieldRow> Row(analysis::TolerancePlan plan, int sections, double goal)
    {
        const std::shared_ptr<const FormStudy>& study = StudyAt(sections);
        plan.stopAtYield = goal;
        const analysis::ToleranceStudy run =
            study->RunTolerance(plan, m_choices.targetDb, {}, m_cancel);
        // A cancelled run has figures from part of its trials, so no row is made of them.
        if (run.result.cancelled)
            return std::nullopt;
        const Figures& figures = study->Shown();
        return YieldRow{sections,
                        figures.designDb,
                        figures.built.db,
                        run.result.p50,
                        run.result.p10,
                        run.result.yield.value_or(0.0),
                        run.result.trialsDone};
    }

private:
    const std::shared_ptr<const FormStudy>& StudyAt(int sections)
    {
        // The lookup adds an empty entry for a new count. If Run then throws a StockShortfall the
        // entry stays empty, so the next plan asking for this count tries again and meets the same
        // exception instead of a null study. The returned reference stays good while other counts
        // are added, as a map does not move its elements.
        std::shared_ptr<const FormStudy>& study = m_studies[sections];
        if (!study) {
            DesignInput design = m_design;
            design.sections = sections;
            study = m_form.Run(design, m_choices);
        }
        return study;
    }

    const NetworkForm& m_form;
    DesignInput m_design;
    Choices m_choices;
    const std::atomic<bool>* m_cancel;
    std::map<int, std::shared_ptr<const FormStudy>> m_studies;
};

void Conclude(PlanSearch& search)
{
    // max_element keeps the first of equal yields, and rows are in rising section count, so a tie
    // goes to fewer sections: 0.5, 0.8 and 0.8 at 4, 5 and 6 sections give 5. With no rows the
    // best figures stay unset.
    const auto best =
        std::max_element(search.rows.begin(), search.rows.end(),
                         [](const YieldRow& a, const YieldRow& b) { return a.yield < b.yield; });
    if (best != search.rows.end()) {
        search.bestSections = best->sections;
        search.bestYield = best->yield;
    }
    // A stock shortfall met on the way counts as the obstacle only if no section count reached the
    // goal. The order matters, as the next line reads the corrected flag, so at most one of the
    // two is true.
    search.heldByStock = search.heldByStock && !search.minSections;
    search.heldByTolerances = !search.minSections && !search.heldByStock;
}

// What every plan's search shares.
struct PlanContext
{
    // The references lead to locals of RunYieldStudy, so a context must not be kept beyond that
    // call. Writing stockLimit through it changes the study being reported.
    Search& search;
    std::optional<int> fewest; // of the ideal design
    int currentSections;
    double goal;
    const std::function<void()>& report;
    // The fewest sections a stock could not fill, and why; set by the search.
    std::optional<StockLimit>& stockLimit;
};

// Searches plan with the tolerance plan from the ideal design's fewest
// sections up, and its yield at the study's count unless known; false when
// cancelled.
bool SearchPlan(const PlanContext& context, PlanSearch& plan, const analysis::TolerancePlan& run)
{
    // Without a fewest count the loop starts past its end, and no row is run.
    for (int n = context.fewest.value_or(kMaxYieldSections + 1); n <= kMaxYieldSections; ++n) {
        std::optional<YieldRow> row;
        try {
            row = context.search.Row(run, n, context.goal);
        } catch (const analysis::StockShortfall& shortfall) {
            // All plans and grades share this limit, so it is replaced only by a smaller count,
            // whichever search meets it.
            if (!context.stockLimit || n < context.stockLimit->sections)
                context.stockLimit = StockLimit{n, shortfall};
            plan.heldByStock = true;
            // A shortfall does not end the search; the larger counts are still tried and the
            // failed one leaves no row.
            continue;
        }
        if (!row)
            return false;
        plan.rows.push_back(*row);
        context.report();
        if (row->yield >= context.goal) {
            plan.minSections = n;
            break;
        }
        const std::size_t count = plan.rows.size();
        // Stops when more sections hardly help. With four rows the last, at index 3, is compared
        // with index 0; fewer than four never stop the search here. Counts skipped for the stock
        // have no row, so the comparison is by rows and may then span more than three counts.
        if (count >= kRowsOverThree &&
            row->yield - plan.rows[count - kRowsOverThree].yield < kYieldGainOverThree)
            break;
    }
    Conclude(plan);
    for (const YieldRow& row : plan.rows)
        if (row.sections == context.currentSections)
            plan.yieldAtCurrent = row.yield;
    // The present count may lie outside the rows searched, or its yield may have been filled in
    // beforehand by SearchTighter. A row run here gives its yield alone and is not added to rows,
    // so it does not alter the best count concluded above.
    if (!plan.yieldAtCurrent) {
        const std::optional<YieldRow> row =
            context.search.Row(run, context.currentSections, context.goal);
        if (!row)
            return false;
        plan.yieldAtCurrent = row->yield;
    }
    return true;
}

double& ToleranceOf(analysis::TolerancePlan& plan, PartKind kind)
{
    // Returns a reference into the plan, so the callers can both read the tolerance and overwrite
    // it.
    return kind == PartKind::Resistors ? plan.resistorPct : plan.capacitorPct;
}

// The yield without sorting at the study's count with one kind at its next
// grade: none when the kind has no next grade.
struct NextYield
{
    bool cancelled = false;
    std::optional<double> yield;
};

NextYield YieldAtNextGrade(const PlanContext& context, PartKind kind)
{
    analysis::TolerancePlan run = context.search.Plan(analysis::Matching::None);
    const std::optional<double> next = NextGrade(ToleranceOf(run, kind));
    if (!next)
        return {};
    ToleranceOf(run, kind) = *next;
    const std::optional<YieldRow> row =
        context.search.Row(run, context.currentSections, context.goal);
    // The flag keeps a cancelled run apart from a kind that has no next grade; both come without a
    // yield.
    if (!row)
        return {true, std::nullopt};
    return {false, row->yield};
}

// Decides the limiting kind and searches its tighter grades; false when
// cancelled.
bool SearchTighter(const PlanContext& context, YieldStudy& study)
{
    // Each kind is tightened alone while the other keeps its tolerance, so the two yields can be
    // compared as the effect of one purchase.
    const NextYield resistors = YieldAtNextGrade(context, PartKind::Resistors);
    if (resistors.cancelled)
        return false;
    const NextYield capacitors = YieldAtNextGrade(context, PartKind::Capacitors);
    if (capacitors.cancelled)
        return false;
    // With no tighter grade for either kind there is nothing to search: the study's tighter part
    // stays unset, which is not a cancellation.
    if (!resistors.yield && !capacitors.yield)
        return true;
    const analysis::TolerancePlan base = context.search.Plan(analysis::Matching::None);
    // The kind whose next grade yields more is chosen: 0.62 for resistors against 0.55 for
    // capacitors picks resistors. If only one kind has a next grade, it is taken. Equal yields go
    // to the kind with the wider tolerance now, and to capacitors if those are equal too.
    PartKind kind = PartKind::Capacitors;
    if (!capacitors.yield)
        kind = PartKind::Resistors;
    else if (resistors.yield && *resistors.yield != *capacitors.yield)
        kind = *resistors.yield > *capacitors.yield ? PartKind::Resistors : PartKind::Capacitors;
    else if (resistors.yield && base.resistorPct > base.capacitorPct)
        kind = PartKind::Resistors;
    TighterParts& tighter = study.tighter.emplace();
    tighter.kind = kind;
    tighter.tolerancePct = kind == PartKind::Resistors ? base.resistorPct : base.capacitorPct;
    tighter.resistorsNextYield = resistors.yield;
    tighter.capacitorsNextYield = capacitors.yield;
    // No grade needs fewer sections than the fewest whose built network
    // reaches the target with its nominal parts.
    std::optional<int> floor;
    for (const YieldRow& row : study.plans.front().rows)
        if (row.builtDb >= study.targetDb) {
            floor = row.sections;
            break;
        }
    const std::optional<double> firstYield =
        kind == PartKind::Resistors ? resistors.yield : capacitors.yield;
    // SearchPlan must already have filled the plan without sorting, whose rows gave the floor
    // above. Grades not tighter than the present one are passed over.
    for (const double grade : kToleranceGrades) {
        if (grade >= tighter.tolerancePct)
            continue;
        GradeSearch& searched = tighter.grades.emplace_back();
        searched.tolerancePct = grade;
        // The first grade searched is the one NextGrade found, as both walk the same table with
        // the same test. Its yield at the present count is therefore known, and SearchPlan need
        // not run those trials again.
        if (tighter.grades.size() == 1)
            searched.search.yieldAtCurrent = firstYield;
        analysis::TolerancePlan run = base;
        ToleranceOf(run, kind) = grade;
        if (!SearchPlan(context, searched.search, run))
            return false;
        if (searched.search.minSections)
            searched.parts = context.search.PartsOf(kind, *searched.search.minSections);
        context.report();
        // Reaching the floor ends the search, since a still tighter grade could not save a
        // section. The first test is needed because two empty optionals compare equal, which would
        // stop the search when neither count exists.
        if (searched.search.minSections && searched.search.minSections == floor)
            break;
    }
    return true;
}

} // namespace

// The pointer leads into plans and holds while that vector is neither changed nor destroyed; null
// means the plan is not listed.
const PlanSearch* YieldStudy::InUse() const
{
    for (const PlanSearch& plan : plans)
        if (plan.matching == inUse)
            return &plan;
    return nullptr;
}

const PlanSearch* YieldStudy::Recommended() const
{
    if (recommended)
        for (const PlanSearch& plan : plans)
            if (plan.matching == recommended->matching)
                return &plan;
    return nullptr;
}

PartsToBuy BuyForSorting(const SortingSets& sets, const analysis::TolerancePlan& plan, int sections,
                         bool tapered)
{
    PartsToBuy buy;
    buy.matching = plan.matching;
    buy.sections = sections;
    // Parts of zero tolerance are all alike, so there is nothing to sort and the list stays unset.
    // A list with an empty element is different: sorting applies, but PartsForSets gave no count.
    if (plan.SortsResistors() && plan.resistorPct > 0.0 && !sets.resistorPartsPerSection.empty()) {
        const std::optional<int> perValue =
            analysis::PartsForSets(1, plan.resistorPct, plan.matchPct, plan.distribution);
        auto& perSection = buy.resistorsPerSection.emplace();
        // Each part of a resistor needs a purchase of its own: if one set takes 10 parts, a
        // resistor made of 2 parts takes 20.
        for (const int parts : sets.resistorPartsPerSection)
            perSection.push_back(perValue ? std::optional(*perValue * parts) : std::nullopt);
    }
    if (plan.SortsCapacitors() && plan.capacitorPct > 0.0 &&
        !sets.sectionsPerCapacitorValue.empty()) {
        // Sections sharing a capacitor value draw on one pool, so PartsForSets is asked for all
        // their sets together. One pool without a count empties the total, and it stays empty
        // through the remaining values, so a partial sum is never shown.
        std::optional<int> total = 0;
        for (const int sharing : sets.sectionsPerCapacitorValue) {
            const std::optional<int> pool = analysis::PartsForSets(
                sharing, plan.capacitorPct, plan.matchPct, plan.distribution);
            total = pool && total ? std::optional(*total + *pool) : std::nullopt;
        }
        buy.capacitors = total;
        buy.capacitorValues = static_cast<int>(sets.sectionsPerCapacitorValue.size());
        buy.tapered = tapered && buy.capacitorValues > 1;
    }
    return buy;
}

std::optional<double> NextGrade(double tolerancePct)
{
    // Takes the first entry below the tolerance, which is the nearest only while the table runs
    // from coarse to fine: with 5, 2, 1 a tolerance of 2 gives 1. An equal grade does not count as
    // tighter.
    for (const double grade : kToleranceGrades)
        if (grade < tolerancePct)
            return grade;
    return std::nullopt;
}

std::string GradeOptions(const TighterParts& tighter, const GradeSearch& grade, int currentSections)
{
    // A grade that never met the goal is shown at the present section count. The point is fixed as
    // "." so that the options do not change with the display language.
    return "-n " + std::to_string(grade.search.minSections.value_or(currentSections)) +
           " --match none " +
           (tighter.kind == PartKind::Resistors ? "--tolerance-r " : "--tolerance-c ") +
           GivenText(grade.tolerancePct, ".");
}

std::string RecommendedOptions(const YieldStudy& study)
{
    if (!study.recommended)
        return {};
    std::string options = "-n " + std::to_string(study.recommended->sections) + " --match " +
                          std::string(exports::MatchingName(study.recommended->matching));
    if (study.recommended->matching != analysis::Matching::None)
        options += " --match-pct " + GivenText(study.matchPct, ".");
    return options;
}

YieldStudy RunYieldStudy(const NetworkForm& form, const DesignInput& design, const Choices& choices,
                         const std::shared_ptr<const FormStudy>& current,
                         const std::function<void(const YieldStudy& sofar)>& update,
                         const std::atomic<bool>* cancel)
{
    YieldStudy study;
    // The goal is a fraction, as the rows' yields are: 90 percent becomes 0.9. The zeros used for
    // missing values here and below are not searched with, because the function returns early
    // without a target or a goal.
    study.goal = choices.yieldPct.value_or(0.0) / 100.0;
    study.targetDb = choices.targetDb.value_or(0.0);
    study.matchPct = choices.tolerance.matchPct;
    study.currentSections = design.sections;
    const bool sorts = OffersSorting(form);
    study.inUse = sorts ? choices.tolerance.matching : analysis::Matching::None;
    for (const analysis::Matching matching : kPlans)
        if (sorts || matching == analysis::Matching::None) {
            PlanSearch plan;
            plan.matching = matching;
            study.plans.push_back(std::move(plan));
        }
    // The parts for the present design need no goal, so they are given even when no search
    // follows.
    if (sorts)
        study.buy = BuyForSorting(current->Sets(), choices.tolerance, design.sections,
                                  choices.own.IsSet("taper"));
    if (!choices.targetDb || !choices.yieldPct)
        return study;

    const std::optional<int> fewest =
        analysis::FewestSections(design.lowHz, design.highHz, *choices.targetDb, kMaxYieldSections);
    Search search(form, design, choices, current, cancel);
    // The plan in use is searched first so its rows are reported soonest, while study.plans keeps
    // its order for the recommendation. The pointers lead into that vector, so it must not grow
    // from here on.
    std::vector<PlanSearch*> order; // the plan in use first
    for (PlanSearch& plan : study.plans)
        if (plan.matching == study.inUse)
            order.push_back(&plan);
    for (PlanSearch& plan : study.plans)
        if (plan.matching != study.inUse)
            order.push_back(&plan);
    const std::function<void()> report = [&] {
        if (update)
            update(study);
    };
    const PlanContext context{search,     fewest, design.sections,
                              study.goal, report, study.stockLimit};
    for (PlanSearch* plan : order) {
        // A cancelled study is returned with what it has so far and its flag set; the plan cut
        // short may lack its conclusions.
        if (!SearchPlan(context, *plan, search.Plan(plan->matching))) {
            study.cancelled = true;
            return study;
        }
        if (plan->minSections && plan->matching != analysis::Matching::None)
            plan->buy = search.Buy(plan->matching, *plan->minSections);
        report();
    }
    // Runs after every plan is done and takes the first that met the goal, not the one with the
    // fewest sections: no sorting at 8 sections is recommended over sorting both kinds at 5.
    for (const PlanSearch& plan : study.plans)
        if (plan.minSections) {
            study.recommended = Recommendation{plan.matching, *plan.minSections};
            break;
        }
    report();
    // Comes last because it reads the finished rows of the plan without sorting.
    if (sorts && !SearchTighter(context, study)) {
        study.cancelled = true;
        return study;
    }
    report();
    return study;
}

} // namespace forms
