// SPDX-License-Identifier: GPL-3.0-or-later
// ngspice, the independent reference of the exported netlists, run in batch
// mode, and what the netlists' .control block prints read back.
#pragma once

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace ngspice_run {

// The ngspice found when the tests were configured, or nothing.
std::optional<std::string> Ngspice();

// One frequency of the printed sweep.
struct SpiceRow
{
    double hz;
    double rejectionDb;
    double gainDb;
    double phaseErrorDeg;
    double amplitudeErrorDb;
};

struct SpiceOutput
{
    int exitCode = -1;
    std::string log;                     // standard output, then standard error
    std::vector<SpiceRow> rows;          // the printed sweep
    std::optional<double> bandMinimumDb; // meas over the band's grid
    std::optional<double> atMinimumDb;   // at the JSON's minimum frequency
};

// Runs `ngspice -b netlist` and reads its output.
SpiceOutput RunNgspice(const std::string& ngspice, const QString& netlist);

// The log names an error or a warning.
bool MentionsAnError(const std::string& log);

} // namespace ngspice_run
