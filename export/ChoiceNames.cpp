// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChoiceNames.h"

#include <iterator>

namespace exports {
namespace {

// Turns analysis choices into the fixed words used in files and options, and some of those words
// back into choices. Words read in both directions are kept as one constant or table, so writing
// and reading cannot drift apart. Reading needs an exact match, case included, and gives nullopt
// otherwise, leaving the caller to report it.
constexpr std::string_view kAscending = "ascending";
constexpr std::string_view kDescending = "descending";
constexpr std::string_view kUniform = "uniform";
constexpr std::string_view kNormal = "normal";
// Indexed by the numeric value of analysis::Matching, so the order here must follow the
// enumerators: entry 0 is "none", entry 3 "both".
constexpr std::string_view kMatchingNames[] = {"none", "resistors", "capacitors", "both"};

} // namespace

std::string_view ResistorChoiceName(const std::optional<analysis::Series>& series)
{
    return series ? analysis::SeriesName(*series) : kExactResistors;
}

std::string_view CapacitorChoiceName(const std::optional<analysis::Series>& series)
{
    return series ? analysis::SeriesName(*series) : kGivenCapacitors;
}

std::string_view CapacitorChoiceName(const analysis::PartsRequest& parts)
{
    // Capacitors given per section take precedence over any series set in the same request.
    return parts.sectionCapacitorsFarad.empty() ? CapacitorChoiceName(parts.capacitors)
                                                : kChosenCapacitors;
}

std::string_view OrderName(analysis::SectionOrder order)
{
    return order == analysis::SectionOrder::Ascending ? kAscending : kDescending;
}

std::optional<analysis::SectionOrder> OrderFromName(std::string_view name)
{
    if (name == kAscending)
        return analysis::SectionOrder::Ascending;
    if (name == kDescending)
        return analysis::SectionOrder::Descending;
    return std::nullopt;
}

std::string_view TaperName(analysis::Taper taper)
{
    return taper == analysis::Taper::Optimal ? "optimal" : "none";
}

std::string_view DriveName(analysis::Drive drive)
{
    // PushPull leaves the switch for the final return, so every path returns a name and no default
    // hides an enumerator that lacks a case.
    switch (drive) {
    case analysis::Drive::SingleEnded:
        return kSingleEndedDrive;
    case analysis::Drive::Quadrature:
        return kQuadratureDrive;
    case analysis::Drive::PushPull:
        break;
    }
    return kPushPullDrive;
}

std::string_view DistributionName(analysis::Distribution distribution)
{
    return distribution == analysis::Distribution::Uniform ? kUniform : kNormal;
}

std::optional<analysis::Distribution> DistributionFromName(std::string_view name)
{
    if (name == kUniform)
        return analysis::Distribution::Uniform;
    if (name == kNormal)
        return analysis::Distribution::Normal;
    return std::nullopt;
}

std::string_view MatchingName(analysis::Matching matching)
{
    // No range check: a new enumerator needs its word in the table before it can be named.
    return kMatchingNames[static_cast<std::size_t>(matching)];
}

std::optional<analysis::Matching> MatchingFromName(std::string_view name)
{
    // The index of the matching word is the enumerator's value, the reverse of MatchingName.
    for (std::size_t i = 0; i < std::size(kMatchingNames); ++i)
        if (name == kMatchingNames[i])
            return static_cast<analysis::Matching>(i);
    return std::nullopt;
}

} // namespace exports
