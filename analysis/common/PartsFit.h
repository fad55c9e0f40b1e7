// SPDX-License-Identifier: GPL-3.0-or-later
// From a design's exact values to parts a builder can buy: each section's
// resistor (one standard value, or two in series or parallel) and capacitor,
// chosen so that the network loses as little rejection as the series allow.
// The four resistors of a section stay equal, and so do its four capacitors,
// so the built network stays matched and its rejection is the product formula
// of MatchedRejection.h at the built section frequencies 1 / (2 pi R C).
//
// "Closest" always means on a logarithmic scale: the smallest |ln(x / exact)|,
// which for a resistor is the same as the smallest |ln(built / exact)| of the
// section frequency.
#pragma once

#include "Design.h"
#include "MatchedRejection.h"
#include "StandardSeries.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace analysis {

// nearest: each resistor the closest value of the series.
// best: each resistor one of the two values around the exact one (below or
//   above), the combination with the highest minimum rejection over the band;
//   every combination when at most kExhaustiveFitSections sections have two
//   different choices (always for N <= 12), otherwise a local search from
//   `nearest` that tries every combination of a few consecutive sections at a
//   time, sliding along the network until a pass finds nothing better, and
//   only ever accepts a strictly better network. On a tie the earlier choice
//   stays, `nearest` first.
// pairs: each resistor the closest of one value alone or two values of the
//   series in series or in parallel.
enum class ResistorFit { Nearest, Best, Pairs };

inline constexpr int kExhaustiveFitSections = 12;

// The local search of `best` tries every combination of this many consecutive
// sections at a time.
inline constexpr int kLocalSearchWindow = 6;

// The local search of `best` stops after this many passes over the sections
// even if a pass still improved (each pass improves strictly, so it ends on
// its own long before).
inline constexpr int kMaxLocalSearchPasses = 1000;

// The order in which the best fits try the choices of the sections that have
// two: searchWindow(first, count) tries every combination of the free
// sections first .. first + count - 1 and returns whether it kept a better
// one. At most kExhaustiveFitSections free sections are searched whole;
// beyond, windows of kLocalSearchWindow slide along the network until a
// whole pass finds nothing better (at most kMaxLocalSearchPasses passes).
template <typename SearchWindow>
void SearchNeighbourChoices(std::size_t freeSections, SearchWindow&& searchWindow)
{
    if (freeSections <= static_cast<std::size_t>(kExhaustiveFitSections)) {
        searchWindow(std::size_t{0}, freeSections);
        return;
    }
    const auto width = static_cast<std::size_t>(kLocalSearchWindow);
    for (int pass = 0; pass < kMaxLocalSearchPasses; ++pass) {
        bool improved = false;
        for (std::size_t first = 0; first + width <= freeSections; ++first)
            improved = searchWindow(first, width) || improved;
        if (!improved)
            break;
    }
}

// "nearest", "best", "pairs" and back; nullopt for any other text.
std::string_view FitName(ResistorFit fit);
std::optional<ResistorFit> FitFromName(std::string_view name);

enum class Joined { Single, Series, Parallel };

struct ChosenResistor
{
    double ohm = 0.0;             // the resistance the parts make
    std::vector<double> partsOhm; // one part, or two (larger first)
    Joined joined = Joined::Single;
};

struct FittedSection
{
    int section = 0;       // design number, 1 = lowest frequency
    double exactHz = 0.0;  // the design's F_j
    double exactOhm = 0.0; // the resistance that puts F_j on the chosen capacitor
    ChosenResistor resistor;
    double capacitorFarad = 0.0;
    double builtHz = 0.0;  // 1 / (2 pi R C) of the chosen parts
    double errorPct = 0.0; // (builtHz / exactHz - 1) * 100
};

struct PartsRequest
{
    std::optional<Series> resistors; // nullopt: the exact resistances
    ResistorFit fit = ResistorFit::Best;
    std::optional<Series> capacitors; // nullopt: the design's capacitor
    // One capacitor per section in design order, farad, chosen by the
    // builder; when given it replaces `capacitors`.
    std::vector<double> sectionCapacitorsFarad;
};

struct PartsFitResult
{
    std::vector<FittedSection> sections;
    RejectionMinimum minimum; // of the built network over the design's band
};

// The closest resistance to exactOhm made of one value of sortedValues alone
// or of two in series or in parallel; on a tie one part beats two and series
// beats parallel. sortedValues ascending and not empty.
ChosenResistor ClosestPair(std::span<const double> sortedValues, double exactOhm);

// Fits the parts of every section of the design (sectionHz and resistanceOhm
// of equal length). Resistors come from 1 Ohm .. 10 MOhm, capacitors from
// 1 pF .. 10 uF (StandardSeries.h); exact values outside the range get the
// range's end.
//
// With a capacitor series each section takes a capacitor of that series within
// a decade around the design's (C / sqrt(10) .. C * sqrt(10), the range's
// nearest value if none lies there) together with a resistor of the resistor
// series, the pair whose 1 / (2 pi R C) is closest to F_j; among equally close
// pairs the capacitor closest to the design's. `nearest` and `best` pair each
// capacitor with its nearest resistor, `pairs` with its closest pair; `best`
// then chooses between the two neighbours of 1 / (2 pi F_j C_j) for the
// network. With exact resistors every capacitor hits F_j, and the section takes
// the series value closest to the design's. With the builder's capacitors each
// section keeps its own, and its resistor is fitted to 1 / (2 pi F_j C_j);
// a list whose length is not the design's section count throws
// std::invalid_argument.
//
// Exact resistors with the design's capacitor give back the design. A band
// outside the domain of MinimumMatchedRejection gives the fit of each section
// (`best` as `nearest`) and a NaN minimum.
PartsFitResult FitParts(const Design& design, const PartsRequest& request);

} // namespace analysis
