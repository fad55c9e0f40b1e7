// SPDX-License-Identifier: GPL-3.0-or-later
// --project FILE and --save-project FILE: a project file (ProjectFile.h) as a
// run's starting values, and a run's design and choices kept as one.
#pragma once

#include "ProjectFile.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <optional>
#include <string>

struct ProjectOptions
{
    QCommandLineOption project{
        QStringLiteral("project"),
        QStringLiteral("Project file (.zeltarin.json): its design and choices are the defaults, "
                       "the options given override them; adds the analysis."),
        QStringLiteral("FILE")};
    QCommandLineOption saveProject{
        QStringLiteral("save-project"),
        QStringLiteral("Writes the run's design and choices as a project file."),
        QStringLiteral("FILE")};

    // The project --project names; nullopt without it. Throws Refusal for a
    // file refused, naming the file and the key at fault.
    std::optional<forms::Project> Read(const QCommandLineParser& parser) const;

    // --save-project's path; nullopt without it. Throws Refusal for no name.
    std::optional<std::string> SavePath(const QCommandLineParser& parser) const;

    // The stock file of the run: --stock's, or else the project's (for a
    // project's stock kept); "" for none.
    static std::string StockPath(const QCommandLineParser& parser,
                                 const std::optional<forms::Project>& project);

    // The project file's text for path: the stock's path relative to path's
    // folder where it lies there.
    static std::string Text(const std::string& path, const forms::Project& project);
};
