// SPDX-License-Identifier: GPL-3.0-or-later
// How far the sections chart reaches: the ideal design's rejection is drawn
// for N = 1 to the chosen N and kExtraSections more (or to the largest count
// a yield study tried), in the window and on the web page alike.
#pragma once

namespace analysis_window {

inline constexpr int kExtraSections = 6;

} // namespace analysis_window
