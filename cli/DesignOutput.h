// SPDX-License-Identifier: GPL-3.0-or-later
// The three output formats of the command-line program, from one design.
#pragma once

#include "FileNumbers.h"
#include "ResultTexts.h"

#include <cstdint>
#include <string>
#include <vector>

struct DesignInputs
{
    std::uint32_t nSections;
    double dLowFreq;
    double dHighFreq;
    double dCapacitanceNf;
};

struct Design
{
    DesignInputs inputs;
    std::vector<double> freqs;       // Hz
    std::vector<double> resistances; // kOhm
    double suppression;              // dB
    ResultTexts texts;               // as the window shows them
};

// Calculates a design with the window's calculator and texts.
Design CalculateDesign(const DesignInputs& inputs, const std::string& separator);

// The window's content as text: the suppression line, then one row per
// section with its label, F text and R text right-aligned under "F (Hz)" and
// "R (kOhm)".
std::string FormatTable(const Design& design);

// "section,f_hz,r_kohm" and one row per section; numbers in the shortest form
// that reads back to the same double, with ".".
std::string FormatCsv(const Design& design);

// {"inputs":{...},"suppression_db":x,"suppression_text":"...","sections":[...]}
// with numbers in the shortest round-trip form and null for values that are
// not finite; with an analysis object, it follows as "analysis":{...}.
std::string FormatJson(const Design& design, const std::string& analysisJson = {});

// Shortest text that reads back to the same double ("inf", "-inf", "nan"
// for values that are not finite).
using exports::ShortestNumber;
