// SPDX-License-Identifier: GPL-3.0-or-later
#include "Placement.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>
#include <numeric>
#include <optional>

namespace analysis {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr std::size_t kKinds = 2; // [0] resistors, [1] capacitors

std::size_t KindIndex(StockKind kind)
{
    return kind == StockKind::Resistor ? 0 : 1;
}

double Distance(double value, double wanted)
{
    return std::fabs(std::log(value / wanted));
}

bool Fits(double value, double wanted)
{
    return value >= wanted / kPlacementValueFactor && value <= wanted * kPlacementValueFactor;
}

// The search's state: which stock part sits in each position (index
// section * 4 + phase, per kind), the cascade those parts make, and the
// incumbent's minimum and probes.
class PlacementSearch
{
public:
    PlacementSearch(const Design& design, const Stock& stock,
                    std::span<const double> sectionCapacitorsFarad, SectionOrder order,
                    const Termination& termination, const std::atomic<bool>* cancel)
        : m_design(design), m_stock(stock), m_order(order), m_termination(termination),
          m_cancel(cancel), m_sections(design.sectionHz.size()), m_used(stock.parts.size(), false),
          m_search(design.lowHz, design.highHz)
    {
        for (std::size_t j = 0; j < m_sections; ++j) {
            const double farad = sectionCapacitorsFarad.empty() ? design.capacitanceFarad
                                                                : sectionCapacitorsFarad[j];
            m_wanted[1].push_back(farad);
            m_wanted[0].push_back(1.0 / (kTwoPi * design.sectionHz[j] * farad));
        }
        for (std::size_t kind = 0; kind < kKinds; ++kind)
            m_slots[kind].assign(m_sections * kPhases, 0);
    }

    StockPlacement Run()
    {
        Choose(StockKind::Capacitor);
        Choose(StockKind::Resistor);
        PairWithinSections();
        BuildCascade();
        SetIncumbent(*Minima(-std::numeric_limits<double>::infinity()));
        if (!std::isnan(m_bestDb))
            for (int pass = 0; pass < kMaxPlacementPasses && Pass(); ++pass) {
            }
        return Result();
    }

private:
    const Design& m_design;
    const Stock& m_stock;
    SectionOrder m_order;
    Termination m_termination;
    const std::atomic<bool>* m_cancel;
    std::size_t m_sections;
    std::array<std::vector<double>, kKinds> m_wanted; // per section
    std::array<std::vector<std::size_t>, kKinds> m_slots;
    std::vector<bool> m_used;
    Cascade m_cascade;
    BuiltMinimumSearch m_search;
    std::vector<double> m_sectionHz;
    double m_bestDb = 0.0;
    std::vector<double> m_probeHz;
    std::vector<double> m_probeDb;

    double Value(std::size_t part) const { return m_stock.parts[part].value; }

    // The stock's parts of a kind that fit a section, closest first.
    std::vector<std::size_t> Candidates(StockKind kind, std::size_t section) const
    {
        const double wanted = m_wanted[KindIndex(kind)][section];
        std::vector<std::size_t> found;
        for (std::size_t i = 0; i < m_stock.parts.size(); ++i)
            if (!m_used[i] && m_stock.parts[i].kind == kind && Fits(Value(i), wanted))
                found.push_back(i);
        std::stable_sort(found.begin(), found.end(), [&](std::size_t a, std::size_t b) {
            return Distance(Value(a), wanted) < Distance(Value(b), wanted);
        });
        return found;
    }

    // Four parts of a kind for every section, the sections with the fewest
    // candidates first.
    void Choose(StockKind kind)
    {
        std::vector<std::size_t> order(m_sections);
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::vector<std::size_t> counts(m_sections);
        for (std::size_t j = 0; j < m_sections; ++j)
            counts[j] = Candidates(kind, j).size();
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return counts[a] < counts[b]; });
        for (const std::size_t j : order) {
            const std::vector<std::size_t> found = Candidates(kind, j);
            if (found.size() < kPhases)
                throw StockShortfall(static_cast<int>(j + 1), kind, m_wanted[KindIndex(kind)][j],
                                     found.size());
            for (std::size_t k = 0; k < kPhases; ++k) {
                m_slots[KindIndex(kind)][j * kPhases + k] = found[k];
                m_used[found[k]] = true;
            }
        }
    }

    // Within each section the largest resistor goes with the smallest
    // capacitor, so that each phase's R C comes near the section's.
    void PairWithinSections()
    {
        for (std::size_t j = 0; j < m_sections; ++j) {
            const auto first = static_cast<std::ptrdiff_t>(j * kPhases);
            const auto last = first + static_cast<std::ptrdiff_t>(kPhases);
            auto& r = m_slots[0];
            auto& c = m_slots[1];
            std::stable_sort(r.begin() + first, r.begin() + last,
                             [&](std::size_t a, std::size_t b) { return Value(a) > Value(b); });
            std::stable_sort(c.begin() + first, c.begin() + last,
                             [&](std::size_t a, std::size_t b) { return Value(a) < Value(b); });
        }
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
            logProduct += std::log(Value(m_slots[0][j * kPhases + phase]) *
                                   Value(m_slots[1][j * kPhases + phase]));
        m_sectionHz[j] = 1.0 / (kTwoPi * std::exp(logProduct / static_cast<double>(kPhases)));
    }

    void BuildCascade()
    {
        m_cascade = MakeCascade(Network());
        m_sectionHz.assign(m_sections, 0.0);
        for (std::size_t kind = 0; kind < kKinds; ++kind)
            for (std::size_t slot = 0; slot < m_slots[kind].size(); ++slot)
                Put(kind, slot, m_slots[kind][slot]);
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

    // The network as it stands is strictly better than the incumbent: the
    // probes first, then the whole band above the incumbent's minimum.
    bool IsBetter()
    {
        m_search.RejectionAt(m_cascade, m_probeHz, m_probeDb);
        for (const double db : m_probeDb)
            if (!(db > m_bestDb))
                return false;
        const auto minima = Minima(m_bestDb);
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

    // Puts parts into slots (a move), keeps it if the network is better, and
    // otherwise puts the old parts back.
    bool Try(std::size_t kind, std::size_t slotA, std::size_t partA, std::size_t slotB,
             std::size_t partB)
    {
        StopIfCancelled();
        const std::size_t oldA = m_slots[kind][slotA];
        const std::size_t oldB = m_slots[kind][slotB];
        Put(kind, slotA, partA);
        Put(kind, slotB, partB);
        if (IsBetter())
            return true;
        Put(kind, slotA, oldA);
        Put(kind, slotB, oldB);
        return false;
    }

    double Wanted(std::size_t kind, std::size_t slot) const
    {
        return m_wanted[kind][slot / kPhases];
    }

    // One pass of every move; true when one was kept.
    bool Pass()
    {
        bool improved = false;
        for (std::size_t kind = 0; kind < kKinds; ++kind) {
            const std::size_t slots = m_slots[kind].size();
            for (std::size_t a = 0; a < slots; ++a)
                for (std::size_t b = a + 1; b < slots; ++b) {
                    const std::size_t partA = m_slots[kind][a];
                    const std::size_t partB = m_slots[kind][b];
                    if (Value(partA) == Value(partB) || !Fits(Value(partA), Wanted(kind, b)) ||
                        !Fits(Value(partB), Wanted(kind, a)))
                        continue;
                    improved = Try(kind, a, partB, b, partA) || improved;
                }
            const StockKind stockKind = kind == 0 ? StockKind::Resistor : StockKind::Capacitor;
            for (std::size_t a = 0; a < slots; ++a)
                for (std::size_t u = 0; u < m_stock.parts.size(); ++u) {
                    const std::size_t placed = m_slots[kind][a];
                    if (m_used[u] || m_stock.parts[u].kind != stockKind ||
                        Value(u) == Value(placed) || !Fits(Value(u), Wanted(kind, a)))
                        continue;
                    if (Try(kind, a, u, a, u)) {
                        m_used[u] = true;
                        m_used[placed] = false;
                        improved = true;
                    }
                }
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
            if (!m_used[i])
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
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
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
                          const Termination& termination, const std::atomic<bool>* cancel)
{
    return PlacementSearch(design, stock, sectionCapacitorsFarad, order, termination, cancel).Run();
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
