// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModuleInstall.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <sstream>

namespace module_install {

// Sets up a program tree under the caller's temporary folder, runs the copied program there and
// reads back what it left. Install returns the path that RunIn takes as program; Files and
// KeyValues then serve to inspect the result. QFile::copy never overwrites, so a second Install
// into the same folders fails its expectation, though the test goes on.
QString Install(const QTemporaryDir& root, const QString& programDir, const QString& moduleDir,
                const QString& moduleFile)
{
    const QDir dir(root.path());
    dir.mkpath(programDir);
    const QString program = dir.filePath(programDir + "/quadrature-calc");
    EXPECT_TRUE(QFile::copy(QStringLiteral(QUADRATURE_CALC_PATH), program));
    if (!moduleFile.isEmpty()) {
        dir.mkpath(moduleDir);
        EXPECT_TRUE(
            QFile::copy(moduleFile, dir.filePath(moduleDir + "/" QUADRATURE_ANALYSIS_MODULE)));
    }
    return program;
}

calc_process::Run RunIn(const QTemporaryDir& root, const QString& program,
                        const QStringList& arguments)
{
    calc_process::RunOptions options;
    options.program = program;
    options.workingDirectory = root.path();
    return calc_process::RunCalc(arguments, options);
}

QStringList Files(const QTemporaryDir& root)
{
    // Not recursive: a program or module installed in a subfolder is not listed.
    return QDir(root.path()).entryList(QDir::Files | QDir::Hidden);
}

std::map<std::string, std::string> KeyValues(const std::string& text)
{
    std::map<std::string, std::string> values;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // Splits at the first '=', so "a=b=c" gives key "a" and value "b=c"; a repeated key keeps
        // its last value.
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos)
            values[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return values;
}

} // namespace module_install
