// SPDX-License-Identifier: GPL-3.0-or-later
#include "BestCapacitorText.h"

#include "DisplayNumbers.h"
#include "StandardSeries.h"

#include <cmath>

namespace analysis_window {
namespace {

constexpr int kDbDecimals = 1;

} // namespace

std::string BestCapacitorText(const forms::BestCapacitor& best, std::string_view separator)
{
    std::string text =
        "Лучший общий конденсатор (" + std::string(analysis::SeriesName(best.series)) +
        "): " + display::PartText(best.capacitanceNf, separator) + " нФ, усиление в полосе от " +
        display::CutText(best.gainMinDb, kDbDecimals, display::Figure::MoreIsBetter, separator) +
        " дБ";
    if (std::isfinite(best.noiseFigureMaxDb))
        text += ", коэффициент шума до " +
                display::CutText(best.noiseFigureMaxDb, kDbDecimals, display::Figure::Measure,
                                 separator) +
                " дБ";
    return text;
}

} // namespace analysis_window
