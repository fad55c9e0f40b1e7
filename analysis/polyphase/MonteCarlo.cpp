// SPDX-License-Identifier: GPL-3.0-or-later
#include "MonteCarlo.h"

#include "BlockSolver.h"
#include "Cascade.h"
#include "MonteCarloTrials.h"
#include "Response.h"
#include "SequenceSolver.h"

#include <algorithm>
#include <array>
#include <memory>
#include <numbers>
#include <span>
#include <vector>

namespace analysis {
namespace {

// The parts of one trial: the nominal cascade with every part scaled by
// its factor 1 + deviation. Draws run over the sections in design order, the
// resistors' then the capacitors': a kind drawn on its own takes four
// deviations; a sorted kind one for the section's common value and, unless
// its parts are identical, one for each part around it (within the smaller of
// the match and the tolerance). So a plan sorting
// both kinds to identical parts draws one resistor then one capacitor
// deviation per section.
class PartDraw
{
public:
    PartDraw(const BuiltNetwork& nominal, const TolerancePlan& plan)
        : m_nominal(MakeCascade(nominal)), m_order(nominal.order), m_plan(plan)
    {}

    const Cascade& Nominal() const { return m_nominal; }

    void Draw(RandomStream& random, Cascade& trial) const
    {
        const std::size_t count = m_nominal.conductance.size();
        std::array<double, kPhases> factors{};
        for (std::size_t j = 0; j < count; ++j) {
            const std::size_t p = WiringPosition(j, count, m_order);
            DrawFactors(random, m_plan.SortsResistors(), m_plan.resistorPct, factors);
            for (std::size_t k = 0; k < kPhases; ++k)
                trial.conductance[p][k] = m_nominal.conductance[p][k] / factors[k];
            DrawFactors(random, m_plan.SortsCapacitors(), m_plan.capacitorPct, factors);
            for (std::size_t k = 0; k < kPhases; ++k)
                trial.capacitance[p][k] = m_nominal.capacitance[p][k] * factors[k];
        }
    }

private:
    Cascade m_nominal;
    SectionOrder m_order;
    TolerancePlan m_plan;

    double Deviation(RandomStream& random, double pct) const
    {
        return DrawDeviation(random, pct, m_plan.distribution);
    }

    void DrawFactors(RandomStream& random, bool sorted, double pct,
                     std::array<double, kPhases>& factors) const
    {
        if (!sorted) {
            for (double& factor : factors)
                factor = 1.0 + Deviation(random, pct);
            return;
        }
        // Sorting cannot spread the parts wider than their tolerance.
        const double spreadPct = std::min(m_plan.matchPct, pct);
        const double common = 1.0 + Deviation(random, pct);
        for (double& factor : factors)
            factor = spreadPct > 0.0 ? common * (1.0 + Deviation(random, spreadPct)) : common;
    }
};

// The rejection of one trial's network at every point.
class TrialSolver
{
public:
    TrialSolver(std::span<const double> omega, bool bySequences)
        : m_omega(omega.begin(), omega.end()), m_outputs(omega.size()), m_bySequences(bySequences)
    {}

    void Solve(const Cascade& cascade, std::span<double> rejectionDb)
    {
        if (m_bySequences)
            SolveMatched(cascade, m_omega, m_outputs);
        else
            SolveBlockTridiagonal(cascade, m_omega, m_outputs);
        for (std::size_t i = 0; i < m_omega.size(); ++i)
            rejectionDb[i] = RejectionDb(m_outputs[i]);
    }

private:
    std::vector<double> m_omega;
    std::vector<SequenceOutputs> m_outputs;
    bool m_bySequences;
};

} // namespace

ToleranceResult RunMonteCarlo(const BuiltNetwork& nominal, double lowHz, double highHz,
                              const TolerancePlan& plan, std::optional<double> targetDb,
                              const std::function<void(double fraction)>& progress,
                              const std::atomic<bool>* cancel)
{
    const PartDraw draw(nominal, plan);
    const bool bySequences = plan.Identical() && IsMatched(nominal);
    const auto makeTrial = [&](std::span<const double> hz) -> TrialFunction {
        std::vector<double> omega(hz.size());
        std::transform(hz.begin(), hz.end(), omega.begin(),
                       [](double f) { return 2.0 * std::numbers::pi * f; });
        auto solver = std::make_shared<TrialSolver>(omega, bySequences);
        auto cascade = std::make_shared<Cascade>(draw.Nominal());
        return [&draw, solver, cascade](RandomStream& random, std::span<double> rejectionDb) {
            draw.Draw(random, *cascade);
            solver->Solve(*cascade, rejectionDb);
        };
    };
    return RunTrials(lowHz, highHz, plan, targetDb, makeTrial, progress, cancel);
}

} // namespace analysis
