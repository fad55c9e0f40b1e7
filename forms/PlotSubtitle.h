// SPDX-License-Identifier: GPL-3.0-or-later
// The line under a chart saved to a file: which design it shows and the
// choices that shaped its curves, so that a picture passed on still says what
// it is of. The same words in quadrature-calc's plot and the window's export.
#pragma once

#include "Choices.h"
#include "NetworkForm.h"

#include <string>

namespace forms {

// "Полифазная RC-цепь · полоса 200–4000 Гц · секций: 6 · C = 22 нФ ·
// резисторы E24 (best), конденсаторы given · допуски R 1 %, C 2 %, uniform,
// испытаний: 500 · цель 40 дБ", in Russian like the charts; numbers as typed,
// "." as the point. Parts and tolerances appear only where the form uses them.
std::string PlotSubtitle(const NetworkForm& form, const DesignInput& design,
                         const Choices& choices);

} // namespace forms
