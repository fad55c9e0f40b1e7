// SPDX-License-Identifier: GPL-3.0-or-later
// The line under a chart saved to a file: which design it shows and the
// choices that shaped its curves, so that a picture passed on still says what
// it is of. The same words in quadrature-calc's plot and the window's export.
#pragma once

#include "Choices.h"
#include "NetworkForm.h"

#include <string>

namespace forms {

// "Polyphase RC network · band 200–4000 Hz · sections: 6 · C = 22 nF ·
// resistors E24 (best for the network), capacitors designed capacitance ·
// tolerances R 1 %, C 2 %, uniform, trials: 500 · target 40 dB", in the
// catalogue's current language like the charts, each choice by the title the
// window's list gives it; numbers as typed, "." as the point. Parts and
// tolerances appear only where the form uses them.
std::string PlotSubtitle(const NetworkForm& form, const DesignInput& design,
                         const Choices& choices);

} // namespace forms
