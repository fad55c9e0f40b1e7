// The inputs a design accepts and the ones it starts from, shared by the
// window, the command-line program and their tests.
#pragma once

#include <cstdint>

namespace design_limits {

inline constexpr std::uint32_t kMinSections = 1;
inline constexpr std::uint32_t kMaxSections = 50;

inline constexpr std::uint32_t kDefaultSections = 4;
inline constexpr double kDefaultLowHz = 300.0;
inline constexpr double kDefaultHighHz = 3000.0;
inline constexpr double kDefaultCapacitanceNf = 22.0;

} // namespace design_limits
