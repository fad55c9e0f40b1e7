// quadrature-calc as a function of its arguments, so the program, its tests
// and its fuzzer run the same code. Nothing here writes or exits.
#pragma once

#include <QStringList>

#include <string>

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitWriteError = 1;
inline constexpr int kExitUsageError = 2;

struct ProgramResult
{
    int status = kExitSuccess;
    std::string out; // for standard output
    std::string err; // for standard error: one line, or empty
    // --help-all: Qt's full help, which only the toolkit's own parser can
    // print (it writes it and ends the process itself).
    bool qtHelpAll = false;
};

// Runs the program on arguments (the first is the program's name) in an
// existing QCoreApplication.
ProgramResult RunProgram(const QStringList& arguments);

// Prints Qt's full help for the program's options and ends the process.
[[noreturn]] void ShowQtHelpAll(const QStringList& arguments);
