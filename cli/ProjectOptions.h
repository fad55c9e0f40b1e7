// SPDX-License-Identifier: GPL-3.0-or-later
// --project FILE and --save-project FILE: a project file (ProjectFile.h) as a
// run's starting values, and a run's design and choices kept as one.
#pragma once

#include "Catalogue.h"
#include "ProjectFile.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <optional>
#include <string>
#include <string_view>

struct ProjectOptions
{
    // Words of the catalogue as the parser takes them.
    static QString Words(std::string_view text)
    {
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }

    QCommandLineOption project{
        QStringLiteral("project"),
        Words(catalogue::Tr("Project file (.zeltarin.json): its design and choices are the "
                            "defaults, the options given override them; adds the analysis.")),
        Words(catalogue::Tr("FILE"))};
    QCommandLineOption saveProject{
        QStringLiteral("save-project"),
        Words(catalogue::Tr("Writes the run's design and choices as a project file.")),
        Words(catalogue::Tr("FILE"))};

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
