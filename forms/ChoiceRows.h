// SPDX-License-Identifier: GPL-3.0-or-later
// The choices of an analysis as a person reads them on paper: a row for each
// parameter the form takes, labelled as the window labels its field, with
// its value as typed (numbers with the separator given, a choice as the
// window's list titles it, "none" for none), in the catalogue's current
// language. The report lists them.
#pragma once

#include "Choices.h"
#include "NetworkForm.h"

#include <string>
#include <string_view>
#include <vector>

namespace forms {

struct ChoiceRow
{
    std::string_view key; // the parameter's key, "tolerance-r"
    std::string label;    // "Допуск резисторов"
    std::string value;    // "1 %"
};

// The rows of every parameter that applies to form (Applies), the parts
// first, then the form's own parameters, then the rest of the shared ones in
// the table's order. Left out: the parameters with neither a window label
// nor a row label, "threads" (the figures do not depend on it) and "matched"
// (the plan and its precision say it).
std::vector<ChoiceRow> ChoiceRows(const NetworkForm& form, const Choices& choices,
                                  std::string_view separator);

} // namespace forms
