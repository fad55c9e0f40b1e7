// SPDX-License-Identifier: GPL-3.0-or-later
// The window's long runs (tolerance and yield studies) work below the
// interface, so that a change is drawn within a frame even while every core
// is busy with trials.
#pragma once

namespace analysis_window {

// Lowers the calling thread's priority (on Linux, where a nice value is kept
// per thread and the threads it starts inherit it); elsewhere does nothing.
void YieldToTheInterface();

} // namespace analysis_window
