// SPDX-License-Identifier: GPL-3.0-or-later
// The inputs a design accepts and the ones it starts from, shared by the
// window, the command-line program and their tests.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>

namespace design_limits {

inline constexpr std::uint32_t kMinSections = 1;
inline constexpr std::uint32_t kMaxSections = 50;

inline constexpr std::uint32_t kDefaultSections = 4;
inline constexpr double kDefaultLowHz = 300.0;
inline constexpr double kDefaultHighHz = 3000.0;
inline constexpr double kDefaultCapacitanceNf = 22.0;

// The first input outside the working domain 0 < low < high, capacitance > 0
// (all finite), in the order the fields are laid out.
enum class DomainFault { LowNotPositive, HighNotAboveLow, CapacitanceNotPositive };

inline std::optional<DomainFault> CheckDomain(double lowHz, double highHz, double capacitanceNf)
{
    if (!(lowHz > 0.0 && std::isfinite(lowHz)))
        return DomainFault::LowNotPositive;
    if (!(highHz > lowHz && std::isfinite(highHz)))
        return DomainFault::HighNotAboveLow;
    if (!(capacitanceNf > 0.0 && std::isfinite(capacitanceNf)))
        return DomainFault::CapacitanceNotPositive;
    return std::nullopt;
}

} // namespace design_limits
