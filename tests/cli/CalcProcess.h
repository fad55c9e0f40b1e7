// SPDX-License-Identifier: GPL-3.0-or-later
// quadrature-calc run as a whole process for the tests, and what its JSON
// holds: the objects in the order they open, each with its keys in order.
#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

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

// Every object of a JSON text in the order it opens: its path from the root
// ("analysis.parts[]" for an element of the array "parts" of "analysis"; ""
// for the root) and its keys in the order written. A reader of the document
// (QJsonObject) sorts keys; the order is the text's.
struct ObjectKeys
{
    std::string path;
    std::vector<std::string> keys;
};
std::vector<ObjectKeys> ObjectsInOrder(const std::string& json);

// The file's content, or "" when it cannot be read.
std::string ReadFile(const QString& path);

// What a reader of the FIFO at path gets while run runs in this thread; a
// run that never opens the FIFO lets the reader go with nothing.
std::string ReadFifoWhile(const QString& path, const std::function<void()>& run);

} // namespace calc_process
