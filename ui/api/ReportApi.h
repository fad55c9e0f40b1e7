// SPDX-License-Identifier: GPL-3.0-or-later
// The report quadrature-calc asks the analysis module for: the design and
// the choices go over as they are, the module runs the study through the
// window's code and writes the report, so that the command-line program
// needs neither Qt Widgets nor Qt Charts to build.
//
// Unlike PlotApi.h this passes C++ objects: forms::DesignInput and
// forms::Choices. Both programs link the same `forms` library of the same
// source tree built by the same compiler in one build, so the two agree on
// their layout; a module from another build is not a module to load.
#pragma once

namespace forms {
struct DesignInput;
struct Choices;
} // namespace forms

struct ReportRequest
{
    const char* path = nullptr; // ends in .html or .pdf (any case)
    const forms::DesignInput* design = nullptr;
    // The choices as the run took them: the tolerance study draws from their
    // seed, so the report shows the figures of the run it documents.
    const forms::Choices* choices = nullptr;
    const char* separator = "."; // the decimal separator of the numbers (UTF-8)
    // The language of the report's texts, as its code ("ru", "en"); null
    // for the one the module speaks already.
    const char* language = nullptr;
    // A measurement of the built ring to compare with the study, none when
    // measured is null: a recording (with calibration, its loop recording,
    // or null), or the network analyser's file of I with measuredQ its file
    // of Q; read at the test signal's rate, with its count of tones (0: the
    // plan's own).
    const char* measured = nullptr;
    const char* measuredQ = nullptr;
    const char* calibration = nullptr;
    int stimulusRateHz = 48000;
    int stimulusTones = 0;
};

// Writes the report into request->path as it stands (the caller replaces its
// target with it as a whole); needs the application CreateGuiApplication
// makes (PlotApi.h). Returns 0, or another value with a reason (UTF-8,
// NUL-terminated) in error: kReportFileNotWritten when the file could not be
// written, with the system's reason alone (the caller names the file the
// user asked for), any other when the report could not be made.
inline constexpr int kReportFileNotWritten = 2;
using WriteReportFunction = int (*)(const ReportRequest* request, char* error, int errorSize);
inline constexpr char kWriteReportSymbol[] = "quadrature_write_report";
