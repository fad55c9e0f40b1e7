// SPDX-License-Identifier: GPL-3.0-or-later
#include "BestCapacitorText.h"

#include "Catalogue.h"
#include "DisplayNumbers.h"
#include "StandardSeries.h"

#include <cmath>

namespace analysis_window {
namespace {

// Builds one sentence about the best common capacitor from catalogue templates, with the
// capacitance shown as a part value and the decibel figures cut to one decimal.
constexpr int kDbDecimals = 1;

} // namespace

std::string BestCapacitorText(const forms::BestCapacitor& best, std::string_view separator)
{
    const auto db = [&](double value, display::Figure figure) {
        return display::CutText(value, kDbDecimals, figure, separator);
    };
    // The gain is cut toward the worse side, so -12.55 dB reads as -12.6, while the noise figure
    // below is cut toward zero.
    std::string text = catalogue::Fill(
        catalogue::Tr("Best common capacitor (%1): %2 nF, gain in the band from %3 dB"),
        {analysis::SeriesName(best.series), display::PartText(best.capacitanceNf, separator),
         db(best.gainMinDb, display::Figure::MoreIsBetter)});
    // The noise clause is dropped when its figure is not finite, instead of showing a dash.
    if (std::isfinite(best.noiseFigureMaxDb))
        text += catalogue::Fill(catalogue::Tr(", noise figure up to %1 dB"),
                                {db(best.noiseFigureMaxDb, display::Figure::Measure)});
    return text;
}

} // namespace analysis_window
