// SPDX-License-Identifier: GPL-3.0-or-later
#include "AllpassPartsFit.h"

#include "AllpassMinimum.h"
#include "AllpassNetwork.h"
#include "AllpassResponse.h"
#include "StandardSeries.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>

namespace analysis {
namespace {

double PoleHz(double ohm, double farad)
{
    return 1.0 / (2.0 * std::numbers::pi * ohm * farad);
}

// The two resistors `best` chooses between for one section: [0] the series
// value at or below the exact resistance, [1] the one at or above.
using TwoWays = std::array<double, 2>;

/*
 * The search of `best` over the combinations of `ways` (choice[j] = 0 below,
 * 1 above), each judged by the pair's minimum rejection over the band. The
 * incumbent changes only for a strictly better pair, so the search never ends
 * below where it starts, and on a tie the earlier choice stays.
 *
 * Most candidates are turned down without a minimum search: the incumbent's
 * ripple minima are kept as probes, and a candidate whose rejection at some
 * probe is already no higher than the incumbent's minimum cannot beat it. The
 * probes start as the first incumbent's ripple minima and gain the minimum of
 * every pair that replaces it (they stay useful: the ripples move little
 * between neighbouring candidates).
 */
class AllpassCombinationSearch
{
public:
    AllpassCombinationSearch(const AllpassDesign& design, std::vector<double> capacitorFarad,
                             std::vector<TwoWays> ways, std::vector<int> start,
                             std::optional<double> opAmpGbwHz)
        : m_grid(RippleGrid(design.lowHz, design.highHz, static_cast<int>(ways.size()))),
          m_ways(std::move(ways)), m_choice(std::move(start))
    {
        const std::vector<double> resistors(m_ways.size(), 0.0);
        m_pair = AllpassChains(resistors, capacitorFarad, kDefaultGainOhm);
        m_pair.opAmpGbwHz = opAmpGbwHz;
        for (std::size_t j = 0; j < m_ways.size(); ++j)
            if (m_ways[j][0] != m_ways[j][1])
                m_free.push_back(j);
        Fill(m_choice);
        m_probes = AllpassRippleMinimaOnGrid(m_pair, m_grid);
        m_bestDb = MinimumOf(m_probes);
    }

    std::vector<int> Run()
    {
        if (std::isnan(m_bestDb))
            return m_choice;
        SearchNeighbourChoices(m_free.size(), [this](std::size_t first, std::size_t count) {
            return SearchWindow(first, count);
        });
        return m_choice;
    }

private:
    static double MinimumOf(const std::vector<RejectionMinimum>& minima)
    {
        return std::min_element(
                   minima.begin(), minima.end(),
                   [](const RejectionMinimum& a, const RejectionMinimum& b) { return a.db < b.db; })
            ->db;
    }

    void Fill(const std::vector<int>& choice)
    {
        for (std::size_t j = 0; j < m_ways.size(); ++j)
            m_pair.sections[j].resistorOhm = m_ways[j][static_cast<std::size_t>(choice[j])];
    }

    // Every combination of the sections m_free[first .. first + width), the
    // others as in the incumbent; true when one was strictly better.
    bool SearchWindow(std::size_t first, std::size_t width)
    {
        const std::vector<int> start = m_choice;
        std::vector<int> candidate = m_choice;
        bool improved = false;
        const std::uint32_t combinations = std::uint32_t{1} << width;
        for (std::uint32_t mask = 0; mask < combinations; ++mask) {
            for (std::size_t i = 0; i < width; ++i)
                candidate[m_free[first + i]] = static_cast<int>((mask >> i) & 1u);
            if (candidate != start && TryCandidate(candidate)) {
                m_choice = candidate;
                improved = true;
            }
        }
        return improved;
    }

    bool TryCandidate(const std::vector<int>& candidate)
    {
        Fill(candidate);
        // The newest probes first: they are where the latest rivals fell.
        for (auto probe = m_probes.rbegin(); probe != m_probes.rend(); ++probe)
            if (!(AllpassRejectionDb(m_pair, probe->hz) > m_bestDb))
                return false;
        const std::vector<RejectionMinimum> minima = AllpassRippleMinimaOnGrid(m_pair, m_grid);
        const double db = MinimumOf(minima);
        if (!(db > m_bestDb))
            return false;
        m_bestDb = db;
        for (const RejectionMinimum& m : minima)
            if (m.db == db)
                m_probes.push_back(m);
        return true;
    }

    std::vector<double> m_grid;
    std::vector<TwoWays> m_ways;
    std::vector<int> m_choice; // the incumbent
    AllpassNetwork m_pair;     // the pair being judged
    std::vector<std::size_t> m_free;
    std::vector<RejectionMinimum> m_probes;
    double m_bestDb = 0.0;
};

} // namespace

AllpassPartsFit FitAllpassParts(const AllpassDesign& design, const PartsRequest& request,
                                std::optional<double> opAmpGbwHz)
{
    const bool best = request.fit == ResistorFit::Best && request.resistors.has_value();
    PartsRequest sectionwise = request;
    if (best)
        sectionwise.fit = ResistorFit::Nearest; // where `best` starts
    const PartsFitResult fitted = FitParts(PoleSections(design), sectionwise);

    AllpassPartsFit result;
    for (const FittedSection& section : fitted.sections)
        result.sections.push_back({section, ChainOfSection(section.section)});

    if (best) {
        const std::vector<double> values =
            SeriesValues(*request.resistors, kResistorMinOhm, kResistorMaxOhm);
        std::vector<double> capacitors;
        std::vector<TwoWays> ways;
        std::vector<int> start;
        for (const AllpassFittedSection& section : result.sections) {
            const Neighbours n = NeighboursOf(values, section.exactOhm);
            capacitors.push_back(section.capacitorFarad);
            ways.push_back({n.below, n.above});
            start.push_back(section.resistor.ohm == n.below ? 0 : 1);
        }
        const std::vector<int> choice =
            AllpassCombinationSearch(design, capacitors, ways, start, opAmpGbwHz).Run();
        for (std::size_t j = 0; j < result.sections.size(); ++j) {
            AllpassFittedSection& section = result.sections[j];
            const double ohm = ways[j][static_cast<std::size_t>(choice[j])];
            section.resistor = {ohm, {ohm}, Joined::Single};
            section.builtHz = PoleHz(ohm, section.capacitorFarad);
            section.errorPct = (section.builtHz / section.exactHz - 1.0) * 100.0;
        }
    }

    std::vector<double> resistors;
    std::vector<double> capacitors;
    for (const AllpassFittedSection& section : result.sections) {
        resistors.push_back(section.resistor.ohm);
        capacitors.push_back(section.capacitorFarad);
    }
    AllpassNetwork pair = AllpassChains(resistors, capacitors, kDefaultGainOhm);
    pair.opAmpGbwHz = opAmpGbwHz;
    result.minimum = MinimumAllpassRejection(pair, design.lowHz, design.highHz);
    return result;
}

} // namespace analysis
