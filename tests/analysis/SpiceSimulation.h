// SPDX-License-Identifier: GPL-3.0-or-later
// The independent check: the same built network written as a SPICE netlist,
// solved by ngspice's AC analysis, its output voltages read back.
#pragma once

#include "Network.h"

#include <array>
#include <complex>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// One frequency of ngspice's AC sweep: the frequency as ngspice printed it and
// the four output voltages (source EMF difference 1 V).
struct SpicePoint
{
    double hz;
    std::array<std::complex<double>, 4> output;
};

// The ngspice found when the tests were configured, or nothing.
std::optional<std::string> NgspicePath();

// The netlist of network with an AC sweep of pointsPerDecade from fromHz to
// toHz printing the output voltages at 17 digits.
std::string SpiceNetlist(const analysis::BuiltNetwork& network, double fromHz, double toHz,
                         int pointsPerDecade);

// Runs ngspice in batch mode on the netlist in a fresh temporary folder and
// returns the points it printed (empty if it failed; its output is then in
// failureLog).
std::vector<SpicePoint> RunNgspice(const std::string& ngspice, const std::string& netlist,
                                   std::string& failureLog);

// One printed row of an AC sweep of any circuit: the frequency and the
// complex values it printed, in order.
struct SpiceRow
{
    double hz;
    std::vector<std::complex<double>> values;
};

// The same for a netlist that prints `values` complex values per frequency
// (each as a real and an imaginary column).
std::vector<SpiceRow> RunNgspiceRows(const std::string& ngspice, const std::string& netlist,
                                     std::size_t values, std::string& failureLog);

} // namespace testing_support
