// SPDX-License-Identifier: GPL-3.0-or-later
#include "Buildable.h"

#include "Catalogue.h"
#include "FileNumbers.h"
#include "StandardSeries.h"

#include <algorithm>
#include <cmath>

namespace forms {
namespace {

using catalogue::Fill;
using catalogue::Tr;

// Refuses a design in two stages, each ending in an Unbuildable that carries an English text and a
// translated one. CheckDesignParts looks at the numbers that go into the network, CheckFigures at
// the figures that came out of its analysis. Neither returns or changes anything: coming back
// without an exception is the pass.
bool FinitePositive(double value)
{
    return std::isfinite(value) && value > 0.0;
}

// A figure of a point that could not be computed: NaN. An infinite
// rejection is a computed one, an exact null of the unwanted output.
bool Computed(const analysis::ResponsePoint& point)
{
    // The test is isnan and not isfinite, so an infinity in any of the fields passes.
    return !std::isnan(point.hz) && !std::isnan(point.rejectionDb) && !std::isnan(point.gainDb) &&
           !std::isnan(point.phaseErrorDeg) && !std::isnan(point.amplitudeErrorDb);
}

} // namespace

void CheckDesignParts(std::span<const double> sectionHz, std::span<const double> resistanceOhm,
                      double capacitanceFarad, const analysis::PartsRequest& parts)
{
    // The frequencies come first, so a design that fails on these and on its resistances is
    // reported against the band. An empty span passes.
    if (!std::all_of(sectionHz.begin(), sectionHz.end(), FinitePositive))
        throw Unbuildable("--low, --high: the band gives section frequencies that are not "
                          "finite positive numbers; no network has them",
                          std::string(Tr("The band gives section frequencies that are not "
                                         "finite positive numbers: no network has them.")));
    if (!FinitePositive(capacitanceFarad) ||
        !std::all_of(resistanceOhm.begin(), resistanceOhm.end(), FinitePositive))
        throw Unbuildable("--capacitance: the capacitor gives section resistances that are not "
                          "finite positive numbers; no network has them",
                          std::string(Tr("The capacitor gives section resistances that are not "
                                         "finite positive numbers: no network has them.")));
    // With the check above passed, no NaN can upset the ordering here. The span must hold at least
    // one resistance, as both iterators are dereferenced.
    if (parts.resistors) {
        const auto [lowestAt, highestAt] =
            std::minmax_element(resistanceOhm.begin(), resistanceOhm.end());
        const double lowest = *lowestAt;
        const double highest = *highestAt;
        if (lowest < analysis::kResistorMinOhm || highest > analysis::kResistorMaxOhm) {
            // When both ends lie outside, the lowest is the one named: 0.5 Ohm and 20 MOhm report
            // 0.5 Ohm, while 100 Ohm and 20 MOhm report the 20 MOhm. Exactly 1 Ohm or 10 MOhm
            // passes.
            const double outside = lowest < analysis::kResistorMinOhm ? lowest : highest;
            throw Unbuildable(
                "--resistors: the design's resistance " + exports::RoundedNumber(outside, 6) +
                    " Ohm lies outside 1 Ohm to 10 MOhm, the range of the series' parts",
                Fill(Tr("The design's resistance %1 Ω lies outside 1 Ω – 10 MΩ, the range of "
                        "the series' resistors."),
                     {exports::RoundedNumber(outside, 6)}));
        }
    }
    // The limits are compared in farads and both bounds pass; the message is given nanofarads, so
    // a refused 20 uF is handed on as 20000.
    if (parts.capacitors && (capacitanceFarad < analysis::kCapacitorMinFarad ||
                             capacitanceFarad > analysis::kCapacitorMaxFarad))
        throw Unbuildable("--capacitors: the design's capacitor " +
                              exports::RoundedNumber(capacitanceFarad * 1e9, 6) +
                              " nF lies outside 1 pF to 10 uF, the range of the series' parts",
                          Fill(Tr("The design's capacitor %1 nF lies outside 1 pF – 10 µF, the "
                                  "range of the series' capacitors."),
                               {exports::RoundedNumber(capacitanceFarad * 1e9, 6)}));
}

void CheckFigures(const Figures& figures)
{
    // The design's own minimum may be infinite, but the built network's must be finite in both
    // rejection and frequency. Empty lists of points pass.
    const bool computed = !std::isnan(figures.designDb) && std::isfinite(figures.built.db) &&
                          std::isfinite(figures.built.hz) &&
                          std::all_of(figures.design.begin(), figures.design.end(), Computed) &&
                          std::all_of(figures.response.begin(), figures.response.end(), Computed);
    if (!computed)
        throw Unbuildable("the network's response cannot be computed in double precision for "
                          "this design and circuit (a value too small or too large)",
                          std::string(Tr("The network's response cannot be computed in double "
                                         "precision for this design and circuit (a value too "
                                         "small or too large).")));
}

} // namespace forms
