// SPDX-License-Identifier: GPL-3.0-or-later
// quadrature-calc run as a whole process for the tests, and its JSON read.
#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>

namespace calc_process {

struct Run
{
    int exitCode = -1; // -1 when the process crashed or did not finish
    std::string out;
    std::string err;
};

struct RunOptions
{
    QString program = QStringLiteral(QUADRATURE_CALC_PATH);
    QString workingDirectory;            // empty: the test's own
    std::function<void()> childModifier; // runs in the child before exec
};

// Runs the program with arguments in the C.UTF-8 locale.
Run RunCalc(const QStringList& arguments, const RunOptions& options = {});

// The JSON text's object, or an empty one with a test failure when it does
// not parse.
QJsonObject ParseObject(const std::string& json);

// The "analysis" object of the JSON the program writes with -f json and the
// arguments; a test failure unless it ends with 0.
QJsonObject AnalysisOf(const QStringList& arguments);

// The file's content, or "" when it cannot be read.
std::string ReadFile(const QString& path);

// Writes text as the file's whole content; a test failure when it cannot.
void WriteFile(const QString& path, const std::string& text);

// What a reader of the FIFO at path gets while run runs in this thread; a
// run that never opens the FIFO lets the reader go with nothing.
std::string ReadFifoWhile(const QString& path, const std::function<void()>& run);

} // namespace calc_process
