// SPDX-License-Identifier: GPL-3.0-or-later
// quadrature-calc copied into a folder of its own, with a module of the
// tests' choosing where it looks for the analysis module: the tests of
// --plot and --report run it there.
#pragma once

#include "CalcProcess.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <map>
#include <string>

namespace module_install {

// quadrature-calc at root/programDir, and, unless moduleFile is empty, that
// file as the analysis module at root/moduleDir; the program's path.
QString Install(const QTemporaryDir& root, const QString& programDir, const QString& moduleDir,
                const QString& moduleFile);

// Runs program with arguments in root.
calc_process::Run RunIn(const QTemporaryDir& root, const QString& program,
                        const QStringList& arguments);

// The files in root, hidden ones too (no folders).
QStringList Files(const QTemporaryDir& root);

// What the stand-in module wrote: "key=value" a line.
std::map<std::string, std::string> KeyValues(const std::string& text);

} // namespace module_install
