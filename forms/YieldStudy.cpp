// SPDX-License-Identifier: GPL-3.0-or-later
#include "YieldStudy.h"

#include "InputLimits.h"
#include "PartsToBuy.h"
#include "SectionCount.h"

#include <algorithm>
#include <map>
#include <utility>

namespace forms {
namespace {

constexpr analysis::Matching kPlans[] = {analysis::Matching::None, analysis::Matching::Resistors,
                                         analysis::Matching::Capacitors, analysis::Matching::Both};
// The yield of a count compared with that of three counts fewer.
constexpr std::size_t kRowsOverThree = 4;

// The form sorts parts when it takes the matching plan's parameter.
bool OffersSorting(const NetworkForm& form)
{
    for (const Parameter& shared : SharedParameters())
        if (shared.key == "match")
            return !form.RefusesShared(shared).has_value();
    return false;
}

class Search
{
public:
    Search(const NetworkForm& form, const DesignInput& design, const Choices& choices,
           const std::shared_ptr<const FormStudy>& current, const std::atomic<bool>* cancel)
        : m_form(form), m_design(design), m_choices(choices), m_cancel(cancel)
    {
        m_choices.responsePoints = analysis::kMinResponsePoints; // the figures need no sweep
        m_studies[design.sections] = current;
    }

    // The row of plan at sections; nullopt when cancelled. Throws
    // StockShortfall when a stock cannot fill that many sections.
    std::optional<YieldRow> Row(analysis::Matching matching, int sections, double goal)
    {
        const std::shared_ptr<const FormStudy>& study = StudyAt(sections);
        analysis::TolerancePlan plan = m_choices.tolerance;
        plan.matching = matching;
        plan.stopAtYield = goal;
        const analysis::ToleranceStudy run =
            study->RunTolerance(plan, m_choices.targetDb, {}, m_cancel);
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
    const auto best =
        std::max_element(search.rows.begin(), search.rows.end(),
                         [](const YieldRow& a, const YieldRow& b) { return a.yield < b.yield; });
    if (best != search.rows.end()) {
        search.bestSections = best->sections;
        search.bestYield = best->yield;
    }
    search.heldByStock = search.heldByStock && !search.minSections;
    search.heldByTolerances = !search.minSections && !search.heldByStock;
}

} // namespace

const PlanSearch* YieldStudy::InUse() const
{
    for (const PlanSearch& plan : plans)
        if (plan.matching == inUse)
            return &plan;
    return nullptr;
}

PartsToBuy BuyForSorting(const SortingSets& sets, const analysis::TolerancePlan& plan)
{
    PartsToBuy buy;
    if (plan.resistorPct > 0.0 && !sets.resistorPartsPerSection.empty()) {
        const std::optional<int> perValue =
            analysis::PartsForSets(1, plan.resistorPct, plan.matchPct, plan.distribution);
        auto& perSection = buy.resistorsPerSection.emplace();
        for (const int parts : sets.resistorPartsPerSection)
            perSection.push_back(perValue ? std::optional(*perValue * parts) : std::nullopt);
    }
    if (plan.capacitorPct > 0.0 && !sets.sectionsPerCapacitorValue.empty()) {
        std::optional<int> total = 0;
        for (const int sections : sets.sectionsPerCapacitorValue) {
            const std::optional<int> pool = analysis::PartsForSets(
                sections, plan.capacitorPct, plan.matchPct, plan.distribution);
            total = pool && total ? std::optional(*total + *pool) : std::nullopt;
        }
        buy.capacitors = total;
    }
    return buy;
}

YieldStudy RunYieldStudy(const NetworkForm& form, const DesignInput& design, const Choices& choices,
                         const std::shared_ptr<const FormStudy>& current,
                         const std::function<void(const YieldStudy& sofar)>& update,
                         const std::atomic<bool>* cancel)
{
    YieldStudy study;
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
    if (sorts)
        study.buy = BuyForSorting(current->Sets(), choices.tolerance);
    if (!choices.targetDb || !choices.yieldPct)
        return study;

    const std::optional<int> fewest =
        analysis::FewestSections(design.lowHz, design.highHz, *choices.targetDb, kMaxYieldSections);
    Search search(form, design, choices, current, cancel);
    std::vector<PlanSearch*> order; // the plan in use first
    for (PlanSearch& plan : study.plans)
        if (plan.matching == study.inUse)
            order.push_back(&plan);
    for (PlanSearch& plan : study.plans)
        if (plan.matching != study.inUse)
            order.push_back(&plan);
    const auto report = [&] {
        if (update)
            update(study);
    };
    for (PlanSearch* plan : order) {
        for (int n = fewest.value_or(kMaxYieldSections + 1); n <= kMaxYieldSections; ++n) {
            std::optional<YieldRow> row;
            try {
                row = search.Row(plan->matching, n, study.goal);
            } catch (const analysis::StockShortfall& shortfall) {
                if (!study.stockLimit || n < study.stockLimit->sections)
                    study.stockLimit = StockLimit{n, shortfall};
                plan->heldByStock = true;
                continue;
            }
            if (!row) {
                study.cancelled = true;
                return study;
            }
            plan->rows.push_back(*row);
            report();
            if (row->yield >= study.goal) {
                plan->minSections = n;
                break;
            }
            const std::size_t count = plan->rows.size();
            if (count >= kRowsOverThree &&
                row->yield - plan->rows[count - kRowsOverThree].yield < kYieldGainOverThree)
                break;
        }
        Conclude(*plan);
        for (const YieldRow& row : plan->rows)
            if (row.sections == design.sections)
                plan->yieldAtCurrent = row.yield;
        if (!plan->yieldAtCurrent) {
            const std::optional<YieldRow> row =
                search.Row(plan->matching, design.sections, study.goal);
            if (!row) {
                study.cancelled = true;
                return study;
            }
            plan->yieldAtCurrent = row->yield;
        }
        report();
    }
    for (const PlanSearch& plan : study.plans)
        if (plan.minSections) {
            study.recommended = Recommendation{plan.matching, *plan.minSections};
            break;
        }
    report();
    return study;
}

} // namespace forms
