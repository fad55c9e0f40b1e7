// SPDX-License-Identifier: GPL-3.0-or-later
// What --plot draws, as plain data: the program computes it, main hands it
// to the analysis module.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct PlotCurveData
{
    std::vector<double> hz;
    std::vector<double> db; // empty: the curve is absent
};

struct PlotData
{
    std::string path; // ends in .svg or .png
    double lowHz = 0.0;
    double highHz = 0.0;
    PlotCurveData design; // the ideal design's rejection
    PlotCurveData built;  // the built network's
    PlotCurveData p50;    // the tolerance study's quantiles, when it ran
    PlotCurveData p10;
    std::optional<double> targetDb;
    std::string subtitle; // the design and its choices, under the chart
};
