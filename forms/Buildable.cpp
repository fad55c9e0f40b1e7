// SPDX-License-Identifier: GPL-3.0-or-later
#include "Buildable.h"

#include "FileNumbers.h"
#include "StandardSeries.h"

#include <algorithm>
#include <cmath>

namespace forms {
namespace {

bool FinitePositive(double value)
{
    return std::isfinite(value) && value > 0.0;
}

// A figure of a point that could not be computed: NaN. An infinite
// rejection is a computed one, an exact null of the unwanted output.
bool Computed(const analysis::ResponsePoint& point)
{
    return !std::isnan(point.hz) && !std::isnan(point.rejectionDb) && !std::isnan(point.gainDb) &&
           !std::isnan(point.phaseErrorDeg) && !std::isnan(point.amplitudeErrorDb);
}

} // namespace

void CheckDesignParts(std::span<const double> sectionHz, std::span<const double> resistanceOhm,
                      double capacitanceFarad, const analysis::PartsRequest& parts)
{
    if (!std::all_of(sectionHz.begin(), sectionHz.end(), FinitePositive))
        throw Unbuildable("--low, --high: the band gives section frequencies that are not "
                          "finite positive numbers; no network has them",
                          "Полоса даёт частоты секций, не выражаемые конечными положительными "
                          "числами: такой цепи не построить.");
    if (!FinitePositive(capacitanceFarad) ||
        !std::all_of(resistanceOhm.begin(), resistanceOhm.end(), FinitePositive))
        throw Unbuildable("--capacitance: the capacitor gives section resistances that are not "
                          "finite positive numbers; no network has them",
                          "Конденсатор даёт сопротивления секций, не выражаемые конечными "
                          "положительными числами: такой цепи не построить.");
    if (parts.resistors) {
        const auto [lowestAt, highestAt] =
            std::minmax_element(resistanceOhm.begin(), resistanceOhm.end());
        const double lowest = *lowestAt;
        const double highest = *highestAt;
        if (lowest < analysis::kResistorMinOhm || highest > analysis::kResistorMaxOhm) {
            const double outside = lowest < analysis::kResistorMinOhm ? lowest : highest;
            throw Unbuildable(
                "--resistors: the design's resistance " + exports::RoundedNumber(outside, 6) +
                    " Ohm lies outside 1 Ohm to 10 MOhm, the range of the series' parts",
                "Расчётное сопротивление " + exports::RoundedNumber(outside, 6) +
                    " Ом вне диапазона 1 Ом – 10 МОм, в котором есть резисторы ряда.");
        }
    }
    if (parts.capacitors && (capacitanceFarad < analysis::kCapacitorMinFarad ||
                             capacitanceFarad > analysis::kCapacitorMaxFarad))
        throw Unbuildable("--capacitors: the design's capacitor " +
                              exports::RoundedNumber(capacitanceFarad * 1e9, 6) +
                              " nF lies outside 1 pF to 10 uF, the range of the series' parts",
                          "Расчётный конденсатор " +
                              exports::RoundedNumber(capacitanceFarad * 1e9, 6) +
                              " нФ вне диапазона 1 пФ – 10 мкФ, в котором есть конденсаторы ряда.");
}

void CheckFigures(const Figures& figures)
{
    const bool computed = !std::isnan(figures.designDb) && std::isfinite(figures.built.db) &&
                          std::isfinite(figures.built.hz) &&
                          std::all_of(figures.design.begin(), figures.design.end(), Computed) &&
                          std::all_of(figures.response.begin(), figures.response.end(), Computed);
    if (!computed)
        throw Unbuildable("the network's response cannot be computed in double precision for "
                          "this design and circuit (a value too small or too large)",
                          "Отклик цепи не вычисляется в числах двойной точности для этого "
                          "расчёта и схемы (слишком малое или слишком большое значение).");
}

} // namespace forms
