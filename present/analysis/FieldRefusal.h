// SPDX-License-Identifier: GPL-3.0-or-later
// What the analysis window says beside a field whose text its parameter
// refuses, from the parameter's kind and limits, in the catalogue's current
// language; the web page says the same of its fields. Without widgets.
#pragma once

#include "Parameters.h"

#include <string>

namespace analysis_window {

// "Введите число от 0 до 50.".
std::string RussianRefusal(const forms::Parameter& p, forms::Problem problem);

} // namespace analysis_window
