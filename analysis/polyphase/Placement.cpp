// SPDX-License-Identifier: GPL-3.0-or-later
#include "Placement.h"

#include "Maths.h"
#include "NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>
#include <numeric>
#include <optional>
#include <random>

namespace analysis {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr std::size_t kKinds = 2; // [0] resistors, [1] capacitors
// The kicks out of the best local optimum, their random moves, and the seed.
constexpr int kPlacementKicks = 32;
constexpr int kIdleKicks = 8; // kicks in a row that find nothing better end them
// A move is kept when it raises the minimum by at least this: a search that
// creeps up by far less would spend its passes on nothing a builder sees.
constexpr double kMinGainDb = 1e-3;
constexpr int kMovesPerKick = 2;
constexpr std::uint64_t kKickSeed = 20261217;

std::size_t KindIndex(StockKind kind)
{
    return kind == StockKind::Resistor ? 0 : 1;
}

double Distance(double value, double wanted)
{
    return std::fabs(maths::Log(value / wanted));
}

bool Fits(double value, double wanted)
{
    return value >= wanted / kPlacementValueFactor && value <= wanted * kPlacementValueFactor;
}

// Which stock part sits in each position, per kind: index section * 4 + phase.
using Slots = std::array<std::vector<std::size_t>, kKinds>;

constexpr std::size_t kNoSlot = std::numeric_limits<std::size_t>::max();

// Whether rejection a beats b; a network whose rejection cannot be computed
// (NaN) beats none and is beaten by any other.
bool Beats(double a, double b)
{
    return !std::isnan(a) && (std::isnan(b) || a > b);
}

// The search's state: the placement under way, the cascade its parts make,
// and the incumbent's minimum and probes.
class PlacementSearch
{
public:
    PlacementSearch(const Design& design, const Stock& stock,
                    std::span<const double> sectionCapacitorsFarad, SectionOrder order,
                    const Termination& termination, const std::atomic<bool>* cancel,
                    const std::function<void(double)>& progress)
        : m_design(design), m_stock(stock), m_order(order), m_termination(termination),
          m_cancel(cancel), m_progress(progress), m_sections(design.sectionHz.size()),
          m_search(design.lowHz, design.highHz)
    {
        for (std::size_t j = 0; j < m_sections; ++j) {
            const double farad = sectionCapacitorsFarad.empty() ? design.capacitanceFarad
                                                                : sectionCapacitorsFarad[j];
            m_wanted[1].push_back(farad);
            m_wanted[0].push_back(1.0 / (kTwoPi * design.sectionHz[j] * farad));
        }
        for (std::size_t i = 0; i < stock.parts.size(); ++i)
            m_byValue[KindIndex(stock.parts[i].kind)].push_back(i);
        for (auto& parts : m_byValue)
            std::stable_sort(parts.begin(), parts.end(),
                             [&](std::size_t a, std::size_t b) { return Value(a) < Value(b); });
    }

    StockPlacement Run()
    {
        const std::vector<Slots> starts = Starts();
        std::vector<double> rating;
        for (const Slots& start : starts) {
            Load(start);
            rating.push_back(m_bestDb);
        }
        std::vector<std::size_t> order(starts.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return Beats(rating[a], rating[b]); });
        Slots best = starts[order.front()];
        double bestDb = rating[order.front()];
        for (std::size_t i = 0; i < order.size() && m_work < kPlacementWork; ++i) {
            Load(starts[order[i]]);
            if (std::isnan(m_bestDb))
                continue;
            // Each start may spend its share of what is left; what one does
            // not spend passes to the next.
            m_workLimit =
                m_work + (kPlacementWork - m_work) / static_cast<double>(order.size() - i);
            for (int pass = 0; pass < kMaxPlacementPasses && m_work < m_workLimit && Pass();
                 ++pass) {
            }
            if (Beats(m_bestDb, bestDb)) {
                best = m_slots;
                bestDb = m_bestDb;
            }
        }
        // Kicks out of the best placement's local optimum: two random moves
        // taken whatever they do, then the passes again; the end is kept when
        // it is better. The same seed every time: the same stock places the
        // same way.
        std::mt19937_64 random(kKickSeed);
        int idle = 0; // kicks since the last that found better
        for (int kick = 0; kick < kPlacementKicks && idle < kIdleKicks && m_work < kPlacementWork;
             ++kick) {
            ++idle;
            Load(best);
            for (int move = 0; move < kMovesPerKick; ++move)
                RandomMove(random);
            SetIncumbent(*Minima(-std::numeric_limits<double>::infinity()));
            if (std::isnan(m_bestDb))
                continue;
            m_workLimit =
                m_work + (kPlacementWork - m_work) / static_cast<double>(kPlacementKicks - kick);
            for (int pass = 0; pass < kMaxPlacementPasses && m_work < m_workLimit && Pass();
                 ++pass) {
            }
            if (Beats(m_bestDb, bestDb)) {
                best = m_slots;
                bestDb = m_bestDb;
                idle = 0;
            }
        }
        Load(best);
        if (m_progress)
            m_progress(1.0);
        return Result();
    }

private:
    const Design& m_design;
    const Stock& m_stock;
    SectionOrder m_order;
    Termination m_termination;
    const std::atomic<bool>* m_cancel;
    const std::function<void(double)>& m_progress;
    std::size_t m_sections;
    std::array<std::vector<double>, kKinds> m_wanted;       // per section
    std::array<std::vector<std::size_t>, kKinds> m_byValue; // the stock's parts, ascending
    Slots m_slots;
    std::vector<std::size_t> m_slotOf; // per stock part: its position, or kNoSlot
    Cascade m_cascade;
    BuiltMinimumSearch m_search;
    std::vector<double> m_sectionHz;
    double m_bestDb = 0.0;
    std::vector<double> m_probeHz;
    std::vector<double> m_probeDb;
    double m_work = 0.0; // spent, in rejections of one section at one frequency
    double m_workLimit = 0.0;

    double Value(std::size_t part) const { return m_stock.parts[part].value; }

    // The parts of a kind not yet taken that fit a section, closest to target
    // first.
    std::vector<std::size_t> Candidates(std::size_t kind, std::size_t section, double target,
                                        const std::vector<bool>& taken) const
    {
        const double wanted = m_wanted[kind][section];
        std::vector<std::size_t> found;
        for (std::size_t i = 0; i < m_stock.parts.size(); ++i)
            if (!taken[i] && KindIndex(m_stock.parts[i].kind) == kind && Fits(Value(i), wanted))
                found.push_back(i);
        std::stable_sort(found.begin(), found.end(), [&](std::size_t a, std::size_t b) {
            return Distance(Value(a), target) < Distance(Value(b), target);
        });
        return found;
    }

    // Four parts of a kind for every section, the sections with the fewest
    // candidates first; throws StockShortfall when one has fewer than four.
    void ChooseFewestFirst(std::size_t kind, Slots& slots, std::vector<bool>& taken) const
    {
        std::vector<std::size_t> order(m_sections);
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::vector<std::size_t> counts(m_sections);
        for (std::size_t j = 0; j < m_sections; ++j)
            counts[j] = Candidates(kind, j, m_wanted[kind][j], taken).size();
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return counts[a] < counts[b]; });
        for (const std::size_t j : order) {
            const std::vector<std::size_t> found = Candidates(kind, j, m_wanted[kind][j], taken);
            if (found.size() < kPhases)
                throw StockShortfall(static_cast<int>(j + 1),
                                     kind == 0 ? StockKind::Resistor : StockKind::Capacitor,
                                     m_wanted[kind][j], found.size());
            for (std::size_t k = 0; k < kPhases; ++k) {
                slots[kind][j * kPhases + k] = found[k];
                taken[found[k]] = true;
            }
        }
    }

    // The capacitors closest to each section's, then those of the sections
    // that want one value sorted and dealt out in consecutive fours, the
    // smallest to the first section or to the last. nullopt when the stock
    // cannot fill them so.
    std::optional<std::vector<std::size_t>> DealtCapacitors(bool descending,
                                                            std::vector<bool>& taken) const
    {
        std::vector<std::size_t> slots(m_sections * kPhases);
        for (std::size_t j = 0; j < m_sections; ++j) {
            const std::vector<std::size_t> found = Candidates(1, j, m_wanted[1][j], taken);
            if (found.size() < kPhases)
                return std::nullopt;
            for (std::size_t k = 0; k < kPhases; ++k) {
                slots[j * kPhases + k] = found[k];
                taken[found[k]] = true;
            }
        }
        std::vector<bool> dealt(m_sections, false);
        for (std::size_t first = 0; first < m_sections; ++first) {
            if (dealt[first])
                continue;
            std::vector<std::size_t> sections;
            for (std::size_t j = first; j < m_sections; ++j)
                if (m_wanted[1][j] == m_wanted[1][first]) {
                    sections.push_back(j);
                    dealt[j] = true;
                }
            if (descending)
                std::reverse(sections.begin(), sections.end());
            std::vector<std::size_t> pool;
            for (const std::size_t j : sections)
                for (std::size_t k = 0; k < kPhases; ++k)
                    pool.push_back(slots[j * kPhases + k]);
            std::stable_sort(pool.begin(), pool.end(),
                             [&](std::size_t a, std::size_t b) { return Value(a) < Value(b); });
            for (std::size_t s = 0; s < sections.size(); ++s)
                for (std::size_t k = 0; k < kPhases; ++k)
                    slots[sections[s] * kPhases + k] = pool[s * kPhases + k];
        }
        return slots;
    }

    // For each section in turn the four resistors closest to its resistance,
    // or (matched) to 1 / (2 pi F_j C) for the mean of its capacitors.
    std::optional<std::vector<std::size_t>> ResistorsInTurn(const std::vector<std::size_t>& farad,
                                                            bool matched,
                                                            std::vector<bool>& taken) const
    {
        std::vector<std::size_t> slots(m_sections * kPhases);
        for (std::size_t j = 0; j < m_sections; ++j) {
            double logFarad = 0.0;
            for (std::size_t k = 0; k < kPhases; ++k)
                logFarad += maths::Log(Value(farad[j * kPhases + k]));
            const double meanFarad = maths::Exp(logFarad / static_cast<double>(kPhases));
            const double target =
                matched ? 1.0 / (kTwoPi * m_design.sectionHz[j] * meanFarad) : m_wanted[0][j];
            const std::vector<std::size_t> found = Candidates(0, j, target, taken);
            if (found.size() < kPhases)
                return std::nullopt;
            for (std::size_t k = 0; k < kPhases; ++k) {
                slots[j * kPhases + k] = found[k];
                taken[found[k]] = true;
            }
        }
        return slots;
    }

    // Within each section the largest resistor goes with the smallest
    // capacitor, so that each phase's R C comes near the section's.
    void PairWithinSections(Slots& slots) const
    {
        for (std::size_t j = 0; j < m_sections; ++j) {
            const auto first = static_cast<std::ptrdiff_t>(j * kPhases);
            const auto last = first + static_cast<std::ptrdiff_t>(kPhases);
            auto& r = slots[0];
            auto& c = slots[1];
            std::stable_sort(r.begin() + first, r.begin() + last,
                             [&](std::size_t a, std::size_t b) { return Value(a) > Value(b); });
            std::stable_sort(c.begin() + first, c.begin() + last,
                             [&](std::size_t a, std::size_t b) { return Value(a) < Value(b); });
        }
    }

    // The starts of the search, each once; the first throws StockShortfall
    // when the stock cannot fill the network.
    std::vector<Slots> Starts() const
    {
        std::vector<Slots> starts;
        {
            Slots slots;
            for (auto& kind : slots)
                kind.assign(m_sections * kPhases, 0);
            std::vector<bool> taken(m_stock.parts.size(), false);
            ChooseFewestFirst(1, slots, taken);
            ChooseFewestFirst(0, slots, taken);
            starts.push_back(std::move(slots));
        }
        for (const bool descending : {false, true}) {
            std::vector<bool> dealtTaken(m_stock.parts.size(), false);
            const auto farad = DealtCapacitors(descending, dealtTaken);
            if (!farad)
                continue;
            for (const bool matched : {false, true}) {
                std::vector<bool> taken = dealtTaken;
                const auto ohm = ResistorsInTurn(*farad, matched, taken);
                if (ohm)
                    starts.push_back({*ohm, *farad});
            }
        }
        for (Slots& start : starts)
            PairWithinSections(start);
        std::vector<Slots> distinct;
        for (Slots& start : starts)
            if (std::find(distinct.begin(), distinct.end(), start) == distinct.end())
                distinct.push_back(std::move(start));
        return distinct;
    }

    // Makes slots the placement under way and rates it.
    void Load(const Slots& slots)
    {
        StopIfCancelled();
        m_slots = slots;
        m_slotOf.assign(m_stock.parts.size(), kNoSlot);
        for (const auto& kind : m_slots)
            for (std::size_t slot = 0; slot < kind.size(); ++slot)
                m_slotOf[kind[slot]] = slot;
        m_cascade = MakeCascade(Network());
        m_sectionHz.assign(m_sections, 0.0);
        for (std::size_t kind = 0; kind < kKinds; ++kind)
            for (std::size_t slot = 0; slot < m_slots[kind].size(); ++slot)
                Put(kind, slot, m_slots[kind][slot]);
        SetIncumbent(*Minima(-std::numeric_limits<double>::infinity()));
    }

    void Put(std::size_t kind, std::size_t slot, std::size_t part)
    {
        m_slots[kind][slot] = part;
        const std::size_t j = slot / kPhases;
        const std::size_t k = slot % kPhases;
        const std::size_t p = WiringPosition(j, m_sections, m_order);
        if (kind == 0)
            m_cascade.conductance[p][k] = 1.0 / Value(part);
        else
            m_cascade.capacitance[p][k] = Value(part);
        double logProduct = 0.0;
        for (std::size_t phase = 0; phase < kPhases; ++phase)
            logProduct += maths::Log(Value(m_slots[0][j * kPhases + phase]) *
                                     Value(m_slots[1][j * kPhases + phase]));
        m_sectionHz[j] = 1.0 / (kTwoPi * maths::Exp(logProduct / static_cast<double>(kPhases)));
    }

    BuiltNetwork Network() const
    {
        std::vector<std::array<std::size_t, kPhases>> r(m_sections);
        std::vector<std::array<std::size_t, kPhases>> c(m_sections);
        for (std::size_t j = 0; j < m_sections; ++j)
            for (std::size_t k = 0; k < kPhases; ++k) {
                r[j][k] = m_slots[0][j * kPhases + k];
                c[j][k] = m_slots[1][j * kPhases + k];
            }
        return PlacedNetwork(m_stock, r, c, m_order, m_termination);
    }

    std::optional<std::vector<RejectionMinimum>> Minima(double floorDb)
    {
        // The grid's points and about as many again for the refinements.
        m_work +=
            2.0 * kBuiltGridPointsPerRipple * static_cast<double>((m_sections + 1) * m_sections);
        return m_search.RippleMinimaAbove(m_cascade, m_sectionHz, floorDb);
    }

    void SetIncumbent(const std::vector<RejectionMinimum>& minima)
    {
        m_bestDb = std::numeric_limits<double>::infinity();
        m_probeHz.clear();
        for (const RejectionMinimum& minimum : minima) {
            m_bestDb = std::min(m_bestDb, minimum.db);
            m_probeHz.push_back(minimum.hz);
        }
        if (std::isnan(minima.front().db))
            m_bestDb = minima.front().db;
        m_probeDb.resize(m_probeHz.size());
    }

    // The network as it stands is better than the incumbent by kMinGainDb:
    // the probes first, then the whole band.
    bool IsBetter()
    {
        m_work += static_cast<double>(m_probeHz.size() * m_sections);
        const double floorDb = m_bestDb + kMinGainDb;
        m_search.RejectionAt(m_cascade, m_probeHz, m_probeDb);
        for (const double db : m_probeDb)
            if (!(db >= floorDb))
                return false;
        const auto minima = Minima(floorDb);
        if (!minima)
            return false;
        SetIncumbent(*minima);
        return true;
    }

    void StopIfCancelled() const
    {
        if (m_cancel != nullptr && m_cancel->load(std::memory_order_relaxed))
            throw PlacementCancelled();
    }

    // Puts parts into slots (a move: a swap, or with slotA == slotB and
    // partA == partB a part from the stock in place of the one there).
    void Move(std::size_t kind, std::size_t slotA, std::size_t partA, std::size_t slotB,
              std::size_t partB)
    {
        m_slotOf[m_slots[kind][slotA]] = kNoSlot;
        m_slotOf[m_slots[kind][slotB]] = kNoSlot;
        Put(kind, slotA, partA);
        Put(kind, slotB, partB);
        m_slotOf[partA] = slotA;
        m_slotOf[partB] = slotB;
    }

    // Makes a move, keeps it if the network is better, and otherwise puts the
    // old parts back.
    bool Try(std::size_t kind, std::size_t slotA, std::size_t partA, std::size_t slotB,
             std::size_t partB)
    {
        StopIfCancelled();
        const std::size_t oldA = m_slots[kind][slotA];
        const std::size_t oldB = m_slots[kind][slotB];
        Move(kind, slotA, partA, slotB, partB);
        if (IsBetter())
            return true;
        Move(kind, slotA, oldA, slotB, oldB);
        return false;
    }

    // A move at a random position to one of its neighbours, whatever it does.
    void RandomMove(std::mt19937_64& random)
    {
        const std::size_t kind = random() % kKinds;
        const std::size_t a = random() % m_slots[kind].size();
        std::vector<std::size_t> unused;
        std::vector<std::size_t> placed;
        Neighbours(kind, a, unused, placed);
        const std::size_t count = unused.size() + placed.size();
        if (count == 0)
            return;
        const std::size_t pick = random() % count;
        const std::size_t partA = m_slots[kind][a];
        if (pick < unused.size()) {
            Move(kind, a, unused[pick], a, unused[pick]);
            return;
        }
        const std::size_t partB = placed[pick - unused.size()];
        const std::size_t b = m_slotOf[partB];
        if (Fits(Value(partA), Wanted(kind, b)))
            Move(kind, a, partB, b, partA);
    }

    double Wanted(std::size_t kind, std::size_t slot) const
    {
        return m_wanted[kind][slot / kPhases];
    }

    // The value a position asks for: the one whose product with its phase's
    // other part gives the section's frequency.
    double Ideal(std::size_t kind, std::size_t slot) const
    {
        const double partner = Value(m_slots[1 - kind][slot]);
        return 1.0 / (kTwoPi * m_design.sectionHz[slot / kPhases] * partner);
    }

    // The parts of a kind nearest the value a position asks for, among those
    // that fit it and differ in value from its own: up to kPlacementNeighbours
    // left in the stock (unused) and as many placed elsewhere (placed).
    void Neighbours(std::size_t kind, std::size_t slot, std::vector<std::size_t>& unused,
                    std::vector<std::size_t>& placed) const
    {
        unused.clear();
        placed.clear();
        const std::vector<std::size_t>& parts = m_byValue[kind];
        const double ideal = Ideal(kind, slot);
        const double own = Value(m_slots[kind][slot]);
        const double wanted = Wanted(kind, slot);
        auto above = static_cast<std::size_t>(
            std::lower_bound(parts.begin(), parts.end(), ideal,
                             [&](std::size_t part, double value) { return Value(part) < value; }) -
            parts.begin());
        std::size_t below = above; // parts[below - 1] is the next one down
        bool upOpen = true;
        bool downOpen = true;
        while ((unused.size() < kPlacementNeighbours || placed.size() < kPlacementNeighbours) &&
               (upOpen || downOpen)) {
            upOpen = upOpen && above < parts.size() && Fits(Value(parts[above]), wanted);
            downOpen = downOpen && below > 0 && Fits(Value(parts[below - 1]), wanted);
            if (!upOpen && !downOpen)
                break;
            const bool up = upOpen && (!downOpen || Distance(Value(parts[above]), ideal) <=
                                                        Distance(Value(parts[below - 1]), ideal));
            const std::size_t part = up ? parts[above++] : parts[--below];
            if (Value(part) == own)
                continue;
            if (m_slotOf[part] == kNoSlot) {
                if (unused.size() < kPlacementNeighbours)
                    unused.push_back(part);
            } else if (placed.size() < kPlacementNeighbours) {
                placed.push_back(part);
            }
        }
    }

    // One pass of moves over every position; true when one was kept.
    bool Pass()
    {
        bool improved = false;
        std::vector<std::size_t> unused;
        std::vector<std::size_t> placed;
        for (std::size_t kind = 0; kind < kKinds; ++kind)
            for (std::size_t a = 0; a < m_slots[kind].size() && m_work < m_workLimit; ++a) {
                if (m_progress)
                    m_progress(std::min(1.0, m_work / kPlacementWork));
                Neighbours(kind, a, unused, placed);
                const std::size_t partA = m_slots[kind][a];
                bool moved = false;
                for (const std::size_t u : unused)
                    if (!moved && m_work < m_workLimit)
                        moved = Try(kind, a, u, a, u);
                for (const std::size_t partB : placed) {
                    const std::size_t b = m_slotOf[partB];
                    if (moved || m_work >= m_workLimit || !Fits(Value(partA), Wanted(kind, b)))
                        continue;
                    moved = Try(kind, a, partB, b, partA);
                }
                improved = improved || moved;
            }
        return improved;
    }

    StockPlacement Result() const
    {
        StockPlacement result;
        result.resistorPart.resize(m_sections);
        result.capacitorPart.resize(m_sections);
        for (std::size_t j = 0; j < m_sections; ++j)
            for (std::size_t k = 0; k < kPhases; ++k) {
                result.resistorPart[j][k] = m_slots[0][j * kPhases + k];
                result.capacitorPart[j][k] = m_slots[1][j * kPhases + k];
            }
        for (std::size_t i = 0; i < m_stock.parts.size(); ++i)
            if (m_slotOf[i] == kNoSlot)
                result.unused.push_back(i);
        result.built = Network();
        result.minimum = MinimumBuiltRejection(result.built, m_design.lowHz, m_design.highHz);
        return result;
    }
};

// Four significant digits of a value, "." as the point whatever the locale.
std::string Short(double value)
{
    std::array<char, 32> buffer{};
    const auto end = numbers::Write(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::general, 4)
                         .ptr;
    return std::string(buffer.data(), end);
}

// "section 2 needs 4 capacitors from 5 to 20 nF, the stock has 3 left there".
std::string ShortfallText(int section, StockKind kind, double wanted, std::size_t found)
{
    const bool resistor = kind == StockKind::Resistor;
    const double scale = resistor ? 1.0 : 1e9;
    return "section " + std::to_string(section) + " needs 4 " +
           (resistor ? "resistors" : "capacitors") + " from " +
           Short(wanted * scale / kPlacementValueFactor) + " to " +
           Short(wanted * scale * kPlacementValueFactor) + (resistor ? " Ohm" : " nF") +
           ", the stock has " + std::to_string(found) + " left there";
}

} // namespace

StockShortfall::StockShortfall(int section_, StockKind kind_, double wanted_, std::size_t found_)
    : std::runtime_error(ShortfallText(section_, kind_, wanted_, found_)), section(section_),
      kind(kind_), wanted(wanted_), found(found_)
{}

PlacementCancelled::PlacementCancelled() : std::runtime_error("the placement was cancelled")
{}

StockPlacement PlaceStock(const Design& design, const Stock& stock,
                          std::span<const double> sectionCapacitorsFarad, SectionOrder order,
                          const Termination& termination, const std::atomic<bool>* cancel,
                          const std::function<void(double fraction)>& progress)
{
    return PlacementSearch(design, stock, sectionCapacitorsFarad, order, termination, cancel,
                           progress)
        .Run();
}

BuiltNetwork PlacedNetwork(const Stock& stock,
                           std::span<const std::array<std::size_t, kPhases>> resistorPart,
                           std::span<const std::array<std::size_t, kPhases>> capacitorPart,
                           SectionOrder order, const Termination& termination)
{
    BuiltNetwork network;
    network.order = order;
    network.termination = termination;
    network.sections.resize(resistorPart.size());
    for (std::size_t j = 0; j < resistorPart.size(); ++j)
        for (std::size_t k = 0; k < kPhases; ++k) {
            network.sections[j].resistorOhm[k] = stock.parts[resistorPart[j][k]].value;
            network.sections[j].capacitorFarad[k] = stock.parts[capacitorPart[j][k]].value;
        }
    return network;
}

} // namespace analysis
