// SPDX-License-Identifier: GPL-3.0-or-later
// What --report hands to the analysis module: the design and the choices of
// the run (their seed among them), and how its numbers are written.
#pragma once

#include "Choices.h"

#include <string>

struct ReportData
{
    std::string path; // ends in .html or .pdf
    forms::DesignInput design;
    forms::Choices choices;
    std::string separator; // the decimal separator of the run's texts
};
