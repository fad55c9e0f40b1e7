// SPDX-License-Identifier: GPL-3.0-or-later
// quadrature-calc as a function of its arguments, so the program, its tests
// and its fuzzer run the same code. Nothing here writes or exits: the files
// and the plot a run makes are returned for the caller to write.
#pragma once

#include "AnalysisOptions.h"
#include "PlotData.h"
#include "ReportData.h"

#include <QStringList>

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct AnalysisRun;

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitWriteError = 1;
inline constexpr int kExitUsageError = 2;

// A file to replace as a whole with content.
struct OutputFile
{
    std::string option; // "--bom", for a message about the file
    std::string path;
    std::string content;
};

struct ProgramResult
{
    int status = kExitSuccess;
    std::string out; // for standard output
    std::string err; // for standard error: one line, or empty
    // --help-all: Qt's full help, which only the toolkit's own parser can
    // print (it writes it and ends the process itself).
    bool qtHelpAll = false;
    // On success: the files to write, in the order of the options' list, and
    // the plot to draw and the report to make.
    std::vector<OutputFile> files;
    std::optional<PlotData> plot;
    std::optional<ReportData> report;
    // The analysis itself, for a front end that words it in its own tables
    // (the web page); none when the run made no analysis.
    std::shared_ptr<const AnalysisRun> analysis;
};

// Runs the program on arguments (the first is the program's name) in an
// existing QCoreApplication.
ProgramResult RunProgram(const QStringList& arguments, const WorkLimits& limits = {});

// Prints Qt's full help for the program's options and ends the process.
[[noreturn]] void ShowQtHelpAll(const QStringList& arguments);
