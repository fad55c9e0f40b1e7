// SPDX-License-Identifier: GPL-3.0-or-later
// What the analysis window asks besides the design: which form of the network
// to build, the parts to build it from, how it is driven and loaded, and what
// tolerances and target to judge it by. Plain data with the window's starting values; the limits of
// each typed value are in InputRules.h.
#pragma once

#include "AllpassNetwork.h"
#include "MonteCarlo.h"
#include "Network.h"
#include "PartsFit.h"
#include "StandardSeries.h"

#include <cstdint>
#include <optional>

namespace analysis_window {

// Every tolerance run of the window draws from this seed, so that the same
// choices always give the same figures (and the library gives them too).
inline constexpr std::uint64_t kToleranceSeed = 1;

// Capacitances are typed and shown in nanofarads, as in the calculator.
inline constexpr double kFaradPerNanofarad = 1e-9;

// The two forms of the 90-degree network: the passive polyphase ring, or two
// chains of op-amp all-pass sections (AllpassDesign.h).
enum class Topology { Polyphase, Allpass };

struct AnalysisChoices
{
    Topology topology = Topology::Polyphase;
    std::optional<analysis::Series> resistorSeries = analysis::Series::E96; // nullopt: exact
    analysis::ResistorFit fit = analysis::ResistorFit::Best;
    std::optional<analysis::Series> capacitorSeries; // nullopt: the design's capacitor
    // Drive, load, order and matched sets are the polyphase ring's alone: the
    // all-pass chains are buffered by their op-amps and their parts independent.
    double sourceOhm = 0.0;
    std::optional<double> loadOhm;   // nullopt: no resistor across the outputs
    std::optional<double> loadFarad; // nullopt: no capacitor across the outputs
    analysis::SectionOrder order = analysis::SectionOrder::Ascending;
    double gainOhm = analysis::kDefaultGainOhm; // the all-pass sections' gain resistors
    double resistorPct = 1.0;
    double capacitorPct = 2.0;
    bool matched = false;
    analysis::Distribution distribution = analysis::Distribution::Uniform;
    int trials = 10000;
    std::optional<double> targetDb = 40.0; // nullopt: no target
};

// The tolerance run these choices ask for, with the window's seed. For the
// all-pass chains the gain resistors take the resistor tolerance.
analysis::TolerancePlan TolerancePlanOf(const AnalysisChoices& choices);

} // namespace analysis_window
