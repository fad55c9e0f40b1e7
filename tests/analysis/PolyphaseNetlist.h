// SPDX-License-Identifier: GPL-3.0-or-later
// The independent check of the ring: the same built network written as a
// SPICE netlist for ngspice's AC analysis (NgspiceRun.h runs it).
#pragma once

#include "polyphase/Network.h"

#include <string>

namespace testing_support {

// The netlist of network with an AC sweep of pointsPerDecade from fromHz to
// toHz printing the four output voltages at 17 digits (source EMF
// difference 1 V), each as a real and an imaginary column.
std::string SpiceNetlist(const analysis::BuiltNetwork& network, double fromHz, double toHz,
                         int pointsPerDecade);

} // namespace testing_support
