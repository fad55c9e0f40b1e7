// SPDX-License-Identifier: GPL-3.0-or-later
// What the netlists of both kinds of network share: figures for the comments,
// a resistor's parts as text, and the AC sweep with the .control block that
// prints the figures and looks for the least rejection over the band.
#pragma once

#include "PartsFit.h"

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace exports::spice_text {

// value to the significant digits of the comments, which people read.
std::string Rounded(double value);

// "21k5", "20k + 1k5" (series) or "43k || 43k" (parallel).
std::string ResistorPartsText(const analysis::ChosenResistor& resistor);

// The ngspice vector expressions of a network's figures: `rejection` defines
// rejection_db (run again after every analysis), `otherFigures` gain_db,
// phase_error_deg and amplitude_error_db.
// A drive whose rejection compares two inputs runs every analysis twice:
// `beforeFirst` before the first run, `afterFirst` after it, `beforeSecond`
// before the second; the figures then name the first run's plot {first}.
struct TwoRuns
{
    std::string_view beforeFirst;
    std::string_view afterFirst;
    std::string_view beforeSecond;
};

struct FigureExpressions
{
    std::string_view rejection;
    std::string_view otherFigures;
    std::optional<TwoRuns> twoRuns;
};

// The .ac dec sweep over the response's range (lowHz / kSweepBandFactor to
// highHz * kSweepBandFactor, at least responsePoints points) and the
// .control block: it prints the four figures over the sweep, measures
// min_rejection_db, the least rejection over [lowHz, highHz] on a fine grid,
// prints rejection_at_minimum_db at minimumHz (when finite), quits, and ends
// the netlist.
void WriteAnalysis(std::ostream& out, double lowHz, double highHz, int responsePoints,
                   double minimumHz, const FigureExpressions& figures);

} // namespace exports::spice_text
