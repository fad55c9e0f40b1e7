// SPDX-License-Identifier: GPL-3.0-or-later
// The design an analysis starts from, as typed in the calculator: the one
// type every front end hands over, the calculator window's link to the
// analysis window among them. Standard C++ only, so that a program that
// knows nothing else of the forms can include it.
#pragma once

namespace forms {

struct DesignInput
{
    int sections = 0;
    double lowHz = 0.0;
    double highHz = 0.0;
    double capacitanceNf = 0.0;
};

} // namespace forms
