// SPDX-License-Identifier: GPL-3.0-or-later
#include "BuiltMinimum.h"

#include "BlockSolver.h"
#include "GoldenSection.h"
#include "Maths.h"
#include "Response.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace analysis {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kTwoPi = 2.0 * std::numbers::pi;

bool IsUsableBand(double lowHz, double highHz)
{
    return lowHz > 0.0 && lowHz <= highHz && highHz < std::numeric_limits<double>::infinity();
}

} // namespace

double SectionHz(const BuiltSection& section)
{
    double logProduct = 0.0;
    for (std::size_t k = 0; k < kPhases; ++k)
        logProduct += maths::Log(section.resistorOhm[k] * section.capacitorFarad[k]);
    return 1.0 / (kTwoPi * maths::Exp(logProduct / static_cast<double>(kPhases)));
}

BuiltMinimumSearch::BuiltMinimumSearch(double lowHz, double highHz)
    : m_lowHz(lowHz), m_highHz(highHz)
{}

void BuiltMinimumSearch::PlaceGrid(std::span<const double> sectionHz)
{
    m_gridHz.clear();
    std::vector<double> edges = {m_lowHz};
    for (const double hz : sectionHz)
        if (hz > m_lowHz && hz < m_highHz)
            edges.push_back(hz);
    edges.push_back(m_highHz);
    std::sort(edges.begin(), edges.end());
    m_gridHz.push_back(m_lowHz);
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        const double logStep =
            maths::Log(edges[i + 1] / edges[i]) / static_cast<double>(kBuiltGridPointsPerRipple);
        for (int s = 1; s < kBuiltGridPointsPerRipple; ++s)
            m_gridHz.push_back(edges[i] * maths::Exp(logStep * s));
        m_gridHz.push_back(edges[i + 1]);
    }
    m_gridHz.back() = m_highHz;
}

void BuiltMinimumSearch::RejectionAt(const Cascade& cascade, std::span<const double> hz,
                                     std::span<double> db)
{
    m_omega.resize(hz.size());
    m_outputs.resize(hz.size());
    for (std::size_t i = 0; i < hz.size(); ++i)
        m_omega[i] = kTwoPi * hz[i];
    SolveBlockTridiagonal(cascade, m_omega, m_outputs);
    for (std::size_t i = 0; i < hz.size(); ++i)
        db[i] = RejectionDb(m_outputs[i]);
}

double BuiltMinimumSearch::RejectionAtOne(const Cascade& cascade, double hz)
{
    double db = 0.0;
    RejectionAt(cascade, std::span<const double>(&hz, 1), std::span<double>(&db, 1));
    return db;
}

/*
 * RippleMinimaAbove: the rejection at every grid point; every point not above
 * its neighbours brackets a ripple minimum between the points either side,
 * refined by golden section on ln f. The grid's ripples end at the section
 * frequencies, where the rejection of a network near its design peaks, so a
 * ripple minimum lies inside the bracket of its lowest grid point unless the
 * parts move a peak by most of a grid step. The minimum found is never below
 * the true one (it is a value of the function).
 */
std::optional<std::vector<RejectionMinimum>>
BuiltMinimumSearch::RippleMinimaAbove(const Cascade& cascade, std::span<const double> sectionHz,
                                      double floorDb)
{
    PlaceGrid(sectionHz);
    m_db.resize(m_gridHz.size());
    RejectionAt(cascade, m_gridHz, m_db);
    const std::vector<double>& db = m_db;
    for (const double value : db)
        if (std::isnan(value))
            return std::vector<RejectionMinimum>{{kNaN, kNaN}};
    if (*std::min_element(db.begin(), db.end()) <= floorDb)
        return std::nullopt;
    std::vector<RejectionMinimum> minima;
    const bool aboveFloor = ForEachGridLow(m_gridHz, db, [&](std::size_t i, double a, double b) {
        RejectionMinimum best{db[i], m_gridHz[i]};
        const auto consider = [&](double logHz) {
            const double hz = std::clamp(maths::Exp(logHz), m_lowHz, m_highHz);
            const double value = RejectionAtOne(cascade, hz);
            if (value < best.db)
                best = {value, hz};
            return value;
        };
        GoldenSection(a, b, consider, [&] { return best.db <= floorDb; });
        if (best.db <= floorDb)
            return false;
        minima.push_back(best);
        return true;
    });
    if (!aboveFloor)
        return std::nullopt;
    return minima;
}

RejectionMinimum MinimumBuiltRejection(const BuiltNetwork& network, double lowHz, double highHz)
{
    if (!IsUsableBand(lowHz, highHz) || network.sections.empty())
        return {kNaN, kNaN};
    std::vector<double> sectionHz;
    for (const BuiltSection& section : network.sections)
        sectionHz.push_back(SectionHz(section));
    BuiltMinimumSearch search(lowHz, highHz);
    const auto minima = search.RippleMinimaAbove(MakeCascade(network), sectionHz,
                                                 -std::numeric_limits<double>::infinity());
    return *std::min_element(
        minima->begin(), minima->end(),
        [](const RejectionMinimum& a, const RejectionMinimum& b) { return a.db < b.db; });
}

} // namespace analysis
