// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis as a person reads it, after the design's table: the choices,
// the parts of each section, the built network's minimum rejection, the
// tolerance study and the fewest sections for the target.
#pragma once

#include "AnalysisRun.h"

#include <string>

// Numbers cut to a fixed count of decimals with separator as the window
// cuts them (FormatFixed); columns aligned by characters. Starts with an
// empty line.
std::string FormatAnalysisTable(const AnalysisRun& run, const std::string& separator);
// The same for the all-pass pair: its parts table gives each section's chain
// and pole.
std::string FormatAnalysisTable(const AllpassAnalysisRun& run, const std::string& separator);
