// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis as quadrature-calc's table adds it after the design: the
// choices, the parts of each section, the built network's minimum rejection,
// the tolerance study and the fewest sections for the target.
#pragma once

#include "AnalysisRun.h"

#include <string>
#include <vector>

// Computed figures cut to a fixed count of decimals with separator as the
// window cuts them, part values as themselves (DisplayNumbers.h); columns
// aligned by characters. Starts with an empty line.
std::string FormatAnalysisTable(const AnalysisRun& run, const std::string& separator);

// The lines a form whose design is not the calculator's ring opens the table
// with (FormStudy::DesignLines); "" when the calculator's design opens it.
std::string FormatFormDesign(const AnalysisRun& run, const std::string& separator);

// Lines of what a study resolved (FormStudy::ChoiceLines and the like) as the
// table words them: a label and its text each, in the catalogue's language.
std::vector<std::vector<std::string>> StudyLineRows(const forms::StudyLines& lines,
                                                    const std::string& separator);
