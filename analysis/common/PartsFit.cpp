// SPDX-License-Identifier: GPL-3.0-or-later
#include "PartsFit.h"

#include "Maths.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <numbers>
#include <stdexcept>

namespace analysis {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// A capacitor series offers the values within a decade centred on the design's
// capacitor: C / sqrt(10) .. C * sqrt(10).
constexpr double kDecadeHalfWidth = 3.1622776601683795;

// Neighbouring values of every series are at most a factor 2.2 apart (E3's
// 4.7 .. 10), so the nearest single value is within a factor sqrt(2.2) < 1.49
// of the exact R, and a winning pair v is closer still. The larger part a of a
// series pair then lies in [v / 2, R] (a part above R is closer alone), within
// [R / 2.97, R]; the smaller part a of a parallel pair lies in [v, 2 v], within
// [R / 1.49, 2.97 R]. The windows below hold those with room to spare.
constexpr double kSeriesPartFloor = 1.0 / 5.0;
constexpr double kParallelPartFloor = 1.0 / 4.0;
constexpr double kParallelPartCeiling = 5.0;

const std::array<std::string_view, 3> kFitNames = {"nearest", "best", "pairs"};

double Distance(double value, double exact)
{
    return std::fabs(maths::Log(value / exact));
}

double BuiltHz(double ohm, double farad)
{
    return 1.0 / (kTwoPi * ohm * farad);
}

ChosenResistor Single(double ohm)
{
    return {ohm, {ohm}, Joined::Single};
}

// The index range [first, last) of sortedValues within [low, high], widened by
// one value on each side so that a window past either end of the list still
// holds that end.
std::pair<std::size_t, std::size_t> WidenedRange(std::span<const double> sortedValues, double low,
                                                 double high)
{
    const auto begin = sortedValues.begin();
    auto first = std::lower_bound(begin, sortedValues.end(), low);
    auto last = std::upper_bound(begin, sortedValues.end(), high);
    if (first != begin)
        --first;
    if (last != sortedValues.end())
        ++last;
    return {static_cast<std::size_t>(first - begin), static_cast<std::size_t>(last - begin)};
}

// The resistor a fit gives a section whose exact resistance is exactOhm; with
// no series (exact resistors) that resistance itself. `best` starts here.
ChosenResistor ResistorFor(std::span<const double> resistorValues, ResistorFit fit, double exactOhm)
{
    if (resistorValues.empty())
        return Single(exactOhm);
    if (fit == ResistorFit::Pairs)
        return ClosestPair(resistorValues, exactOhm);
    return Single(NearestOnLogScale(resistorValues, exactOhm));
}

// One section's capacitor and resistor before `best` looks at the network.
struct SectionStart
{
    double capacitorFarad;
    double exactOhm;
    ChosenResistor resistor;
};

// The candidates of a capacitor series for a design capacitor: the values
// within a decade around it, the closest first (a tie keeps the lower).
std::vector<double> CapacitorCandidates(std::span<const double> capacitorValues, double farad)
{
    const auto low =
        std::lower_bound(capacitorValues.begin(), capacitorValues.end(), farad / kDecadeHalfWidth);
    const auto high =
        std::upper_bound(capacitorValues.begin(), capacitorValues.end(), farad * kDecadeHalfWidth);
    std::vector<double> candidates(low, high);
    if (candidates.empty())
        candidates.push_back(NearestOnLogScale(capacitorValues, farad));
    std::stable_sort(candidates.begin(), candidates.end(), [farad](double a, double b) {
        return Distance(a, farad) < Distance(b, farad);
    });
    return candidates;
}

// capacitorCandidates: from CapacitorCandidates, empty for the design's
// capacitor.
SectionStart StartSection(const Design& design, std::size_t j, const PartsRequest& request,
                          std::span<const double> resistorValues,
                          std::span<const double> capacitorCandidates)
{
    if (capacitorCandidates.empty()) {
        const double exactOhm = design.resistanceOhm[j];
        return {design.capacitanceFarad, exactOhm,
                ResistorFor(resistorValues, request.fit, exactOhm)};
    }
    const double exactHz = design.sectionHz[j];
    SectionStart best{};
    double bestDistance = std::numeric_limits<double>::infinity();
    for (double farad : capacitorCandidates) {
        const double exactOhm = 1.0 / (kTwoPi * exactHz * farad);
        ChosenResistor resistor = ResistorFor(resistorValues, request.fit, exactOhm);
        const double distance = Distance(resistor.ohm, exactOhm);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = {farad, exactOhm, std::move(resistor)};
        }
    }
    return best;
}

// The choice of `best` for one section: the built frequency with the resistor
// below and above the exact value.
struct TwoWays
{
    std::array<double, 2> builtHz; // [0] resistor below, [1] resistor above
    std::array<double, 2> ohm;
};

// The search of `best` over the combinations of `ways` (choice[j] = 0 below,
// 1 above). The incumbent changes only for a strictly better network, so the
// search never ends below where it starts.
//
// Most candidates are turned down without a full minimum search: the
// incumbent's ripple minima are kept as probes, and a candidate whose
// rejection at some probe is already no better than the incumbent's minimum
// cannot beat it (its own minimum is at most its value there). That value is
// the incumbent's plus the change of the few sections that differ, a handful
// of factors per probe instead of a root search per ripple.
class CombinationSearch
{
public:
    CombinationSearch(double lowHz, double highHz, std::span<const TwoWays> ways,
                      std::vector<int> start)
        : m_lowHz(lowHz), m_highHz(highHz), m_ways(ways), m_choice(std::move(start)),
          m_built(ways.size())
    {
        for (std::size_t j = 0; j < ways.size(); ++j) {
            if (ways[j].builtHz[0] != ways[j].builtHz[1])
                m_free.push_back(j);
        }
        Fill(m_choice);
        SetIncumbent(MatchedRejectionRippleMinima(m_lowHz, m_highHz, m_built));
    }

    std::vector<int> Run()
    {
        // A band outside the domain has no minimum to improve.
        if (std::isnan(m_bestDb))
            return m_choice;
        SearchNeighbourChoices(m_free.size(), [this](std::size_t first, std::size_t count) {
            return SearchWindow(first, count);
        });
        return m_choice;
    }

private:
    double Hz(std::size_t j, int way) const
    {
        return m_ways[j].builtHz[static_cast<std::size_t>(way)];
    }

    void Fill(const std::vector<int>& choice)
    {
        for (std::size_t j = 0; j < m_ways.size(); ++j)
            m_built[j] = Hz(j, choice[j]);
    }

    // The incumbent's ripple minima become the probes, lowest first.
    void SetIncumbent(std::vector<RejectionMinimum> minima)
    {
        m_probes = std::move(minima);
        std::sort(m_probes.begin(), m_probes.end(),
                  [](const RejectionMinimum& a, const RejectionMinimum& b) { return a.db < b.db; });
        m_bestDb = m_probes.empty() ? 0.0 : m_probes.front().db;
        m_probesMoved = false;
    }

    // Every combination of the sections m_free[first .. first + width), the
    // others as in the incumbent; true when one was strictly better.
    bool SearchWindow(std::size_t first, std::size_t width)
    {
        if (m_probesMoved) {
            Fill(m_choice);
            SetIncumbent(MatchedRejectionRippleMinima(m_lowHz, m_highHz, m_built));
        }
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
        m_oldHz.clear();
        m_newHz.clear();
        for (std::size_t j = 0; j < candidate.size(); ++j) {
            if (candidate[j] != m_choice[j]) {
                m_oldHz.push_back(Hz(j, m_choice[j]));
                m_newHz.push_back(Hz(j, candidate[j]));
            }
        }
        m_candidateDb.resize(m_probes.size());
        for (std::size_t i = 0; i < m_probes.size(); ++i) {
            const RejectionMinimum& probe = m_probes[i];
            m_candidateDb[i] = probe.db + MatchedRejectionDb(probe.hz, m_newHz) -
                               MatchedRejectionDb(probe.hz, m_oldHz);
            if (m_candidateDb[i] <= m_bestDb)
                return false;
        }
        Fill(candidate);
        const auto minimum = MinimumMatchedRejectionAbove(m_lowHz, m_highHz, m_built, m_bestDb);
        if (!minimum)
            return false;
        // The probes keep their frequencies with the new network's values
        // there, and the new minimum goes first, where a rival most likely
        // fails; the next window starts from the new ripple minima.
        for (std::size_t i = 0; i < m_probes.size(); ++i)
            m_probes[i].db = m_candidateDb[i];
        m_probes.push_back(*minimum);
        std::swap(m_probes.front(), m_probes.back());
        m_bestDb = minimum->db;
        m_probesMoved = true;
        return true;
    }

    double m_lowHz;
    double m_highHz;
    std::span<const TwoWays> m_ways;
    std::vector<int> m_choice; // the incumbent
    std::vector<double> m_built;
    std::vector<std::size_t> m_free; // sections with two different choices
    std::vector<RejectionMinimum> m_probes;
    double m_bestDb = 0.0;
    bool m_probesMoved = false; // the probes are no longer the incumbent's ripple minima
    std::vector<double> m_oldHz;
    std::vector<double> m_newHz;
    std::vector<double> m_candidateDb;
};

} // namespace

std::string_view FitName(ResistorFit fit)
{
    return kFitNames[static_cast<std::size_t>(fit)];
}

std::optional<ResistorFit> FitFromName(std::string_view name)
{
    for (ResistorFit fit : {ResistorFit::Nearest, ResistorFit::Best, ResistorFit::Pairs}) {
        if (FitName(fit) == name)
            return fit;
    }
    return std::nullopt;
}

/*
 * ClosestPair: for a fixed part a, the distance |ln(v / R)| of a + b, and of
 * a b / (a + b), falls and then rises as b grows, with its zero at b = R - a
 * (series) or b = R a / (a - R) (parallel); so the best partner of a is one of
 * the two listed values around that b, and the search runs over a only, in the
 * windows of kSeriesPartFloor / kParallelPart*, trying both neighbours. When
 * the ideal b is not positive (series a >= R, parallel a <= R) the neighbours
 * are the list's first or last value, which is then the best partner.
 */
ChosenResistor ClosestPair(std::span<const double> sortedValues, double exactOhm)
{
    ChosenResistor best = Single(NearestOnLogScale(sortedValues, exactOhm));
    double bestDistance = Distance(best.ohm, exactOhm);
    auto consider = [&](double a, double b, Joined joined) {
        const double ohm = joined == Joined::Series ? a + b : a * b / (a + b);
        const double distance = Distance(ohm, exactOhm);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = {ohm, {std::max(a, b), std::min(a, b)}, joined};
        }
    };

    const auto [seriesFirst, seriesLast] =
        WidenedRange(sortedValues, exactOhm * kSeriesPartFloor, exactOhm);
    for (std::size_t i = seriesFirst; i < seriesLast; ++i) {
        const double a = sortedValues[i];
        const Neighbours partner = NeighboursOf(sortedValues, exactOhm - a);
        consider(a, partner.below, Joined::Series);
        consider(a, partner.above, Joined::Series);
    }

    const auto [parallelFirst, parallelLast] =
        WidenedRange(sortedValues, exactOhm * kParallelPartFloor, exactOhm * kParallelPartCeiling);
    for (std::size_t i = parallelFirst; i < parallelLast; ++i) {
        const double a = sortedValues[i];
        const double ideal = a > exactOhm ? exactOhm * a / (a - exactOhm) : sortedValues.back();
        const Neighbours partner = NeighboursOf(sortedValues, ideal);
        consider(a, partner.below, Joined::Parallel);
        consider(a, partner.above, Joined::Parallel);
    }
    return best;
}

PartsFitResult FitParts(const Design& design, const PartsRequest& request)
{
    const std::size_t count = std::min(design.sectionHz.size(), design.resistanceOhm.size());
    const std::vector<double> resistorValues =
        request.resistors ? SeriesValues(*request.resistors, kResistorMinOhm, kResistorMaxOhm)
                          : std::vector<double>{};
    const std::vector<double> capacitorCandidates =
        request.capacitors
            ? CapacitorCandidates(
                  SeriesValues(*request.capacitors, kCapacitorMinFarad, kCapacitorMaxFarad),
                  design.capacitanceFarad)
            : std::vector<double>{};

    const std::vector<double>& chosen = request.sectionCapacitorsFarad;
    if (!chosen.empty() && chosen.size() != count)
        throw std::invalid_argument("one capacitor per section is needed");
    std::vector<SectionStart> starts;
    starts.reserve(count);
    for (std::size_t j = 0; j < count; ++j) {
        const std::span<const double> candidates =
            chosen.empty() ? std::span<const double>(capacitorCandidates)
                           : std::span<const double>(&chosen[j], 1);
        starts.push_back(StartSection(design, j, request, resistorValues, candidates));
    }

    if (request.fit == ResistorFit::Best && !resistorValues.empty()) {
        std::vector<TwoWays> ways(count);
        std::vector<int> choice(count);
        for (std::size_t j = 0; j < count; ++j) {
            const Neighbours n = NeighboursOf(resistorValues, starts[j].exactOhm);
            const double farad = starts[j].capacitorFarad;
            ways[j] = {{BuiltHz(n.below, farad), BuiltHz(n.above, farad)}, {n.below, n.above}};
            choice[j] = starts[j].resistor.ohm == n.below ? 0 : 1;
        }
        choice = CombinationSearch(design.lowHz, design.highHz, ways, std::move(choice)).Run();
        for (std::size_t j = 0; j < count; ++j)
            starts[j].resistor = Single(ways[j].ohm[static_cast<std::size_t>(choice[j])]);
    }

    PartsFitResult result;
    result.sections.reserve(count);
    std::vector<double> built;
    built.reserve(count);
    for (std::size_t j = 0; j < count; ++j) {
        SectionStart& start = starts[j];
        FittedSection section;
        section.section = static_cast<int>(j + 1);
        section.exactHz = design.sectionHz[j];
        section.exactOhm = start.exactOhm;
        section.capacitorFarad = start.capacitorFarad;
        section.builtHz = BuiltHz(start.resistor.ohm, start.capacitorFarad);
        section.errorPct = (section.builtHz / section.exactHz - 1.0) * 100.0;
        section.resistor = std::move(start.resistor);
        built.push_back(section.builtHz);
        result.sections.push_back(std::move(section));
    }
    result.minimum = MinimumMatchedRejection(design.lowHz, design.highHz, built);
    return result;
}

} // namespace analysis
