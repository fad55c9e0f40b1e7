// SPDX-License-Identifier: GPL-3.0-or-later
// ngspice, the independent reference of the response tests and of the
// exported netlists: run in batch mode, what it prints read back.
#pragma once

#include <complex>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// The ngspice found when the tests were configured, or nothing.
std::optional<std::string> NgspicePath();

struct NgspiceOutput
{
    int exitCode = -1;   // -1 when it did not run or ended by a signal
    std::string printed; // standard output
    std::string log;     // standard output, then standard error

    // Every line of standard output made of numbers alone, in order, as
    // ngspice prints the rows of a sweep: index, frequency, values.
    std::vector<std::vector<double>> Rows(std::size_t columns) const;

    // The value of "name = value" as ngspice prints a measurement.
    std::optional<double> Measured(std::string_view name) const;
};

// Runs `ngspice -b` on a netlist file. Standard output is kept apart: ngspice
// writes its progress to standard error at any moment, even within a row.
NgspiceOutput RunNgspiceFile(const std::string& ngspice, const std::string& netlistPath);

// The same for a netlist's text, written to a fresh temporary folder.
NgspiceOutput RunNgspiceNetlist(const std::string& ngspice, const std::string& netlist);

// One printed row of an AC sweep that prints complex values, each as a real
// and an imaginary column: the frequency and the values, in order.
struct ComplexRow
{
    double hz;
    std::vector<std::complex<double>> values;
};

std::vector<ComplexRow> ComplexRows(const NgspiceOutput& output, std::size_t values);

// The log names an error or a warning.
bool MentionsAnError(const std::string& log);

} // namespace testing_support
