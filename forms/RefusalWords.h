// SPDX-License-Identifier: GPL-3.0-or-later
// Why a file from outside was refused, in the catalogue's current language:
// a file that cannot be read, and a line of a stock file refused. The readers
// hand out the reason as data; both front ends word it here, the command line
// after its option and the file's path, the window inside its own heading, so
// a refusal has one wording (its English the catalogue's id) wherever it is
// shown.
#pragma once

#include "FileRead.h"
#include "StockFile.h"
#include "polyphase/Placement.h"

#include <string>

namespace forms {

// "is a folder", "is over 2 MB"; a system's reason in the words the catalogue
// has for it ("No such file or directory"), a rarer one in the system's own.
std::string ReadFailureText(const exports::ReadFailure& failure);

// "unknown kind (expected R or C)" and the like.
std::string StockProblemText(analysis::StockProblem problem);

// "line 3: unknown kind (expected R or C)".
std::string StockErrorText(const analysis::StockError& error);

// "section 2 needs 4 capacitors from 5 to 20 nF, the stock has 3 left
// there": the command line's words for a stock that cannot fill a section.
std::string ShortfallText(const analysis::StockShortfall& shortfall);

} // namespace forms
