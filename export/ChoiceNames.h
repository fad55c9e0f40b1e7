// SPDX-License-Identifier: GPL-3.0-or-later
// The words for an analysis's choices, the same in the JSON, the BOM, the
// netlist's comments and quadrature-calc's options.
#pragma once

#include "PartsFit.h"
#include "StandardSeries.h"
#include "Tolerance.h"
#include "TolerancePlan.h"
#include "polyphase/Network.h"
#include "polyphase/Taper.h"

#include <optional>
#include <string_view>

namespace exports {

// Resistors of no series: the design's exact resistances.
inline constexpr std::string_view kExactResistors = "exact";
// Capacitors of no series: the design's capacitor.
inline constexpr std::string_view kGivenCapacitors = "given";
inline constexpr std::string_view kChosenCapacitors = "chosen";
// The all-pass pair's gain resistors: the builder's one value, no series.
inline constexpr std::string_view kGivenGainResistors = kGivenCapacitors;
// The drives of the polyphase ring (Network.h).
inline constexpr std::string_view kPushPullDrive = "push-pull";
inline constexpr std::string_view kSingleEndedDrive = "single-ended";
inline constexpr std::string_view kQuadratureDrive = "quadrature";
// The all-pass pair's drive: one source into both chains (AllpassNetwork.h).
inline constexpr std::string_view kAllpassDrive = kSingleEndedDrive;

// "E24", or kExactResistors / kGivenCapacitors for no series.
std::string_view ResistorChoiceName(const std::optional<analysis::Series>& series);
std::string_view CapacitorChoiceName(const std::optional<analysis::Series>& series);
// The same of a parts request: "chosen" when the builder gave each section's
// capacitor.
std::string_view CapacitorChoiceName(const analysis::PartsRequest& parts);

// "ascending", "descending" and back; nullopt for any other text.
std::string_view OrderName(analysis::SectionOrder order);
std::optional<analysis::SectionOrder> OrderFromName(std::string_view name);

// "none", "optimal".
std::string_view TaperName(analysis::Taper taper);

// "push-pull", "single-ended", "quadrature".
std::string_view DriveName(analysis::Drive drive);

// "uniform", "normal" and back; nullopt for any other text.
std::string_view DistributionName(analysis::Distribution distribution);
std::optional<analysis::Distribution> DistributionFromName(std::string_view name);

// "none", "resistors", "capacitors", "both" and back; nullopt for any other
// text.
std::string_view MatchingName(analysis::Matching matching);
std::optional<analysis::Matching> MatchingFromName(std::string_view name);

} // namespace exports
