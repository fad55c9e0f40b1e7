// SPDX-License-Identifier: GPL-3.0-or-later
// What the analysis window says of a project file it refuses, in Russian,
// from the same refusal quadrature-calc words in English (ProjectFile.h).
// Without widgets, so that the words are tested as plain functions.
#pragma once

#include "ProjectFile.h"

#include <string>

namespace analysis_window {

// "«trials»: Введите целое число от 1 до 10000000." and the like.
std::string RussianProjectRefusal(const forms::ProjectRefusal& refusal);

} // namespace analysis_window
