// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProjectOptions.h"

#include "OptionValues.h"

#include <QDir>
#include <QFileInfo>

#include <variant>

std::optional<forms::Project> ProjectOptions::Read(const QCommandLineParser& parser) const
{
    if (!parser.isSet(project))
        return std::nullopt;
    const std::string path = parser.value(project).toStdString();
    auto read = forms::ReadProjectFile(path);
    if (const auto* refusal = std::get_if<forms::ProjectRefusal>(&read))
        Fail("--project: " + path + ": " + forms::EnglishProjectRefusal(*refusal));
    return std::get<forms::Project>(std::move(read));
}

std::optional<std::string> ProjectOptions::SavePath(const QCommandLineParser& parser) const
{
    if (!parser.isSet(saveProject))
        return std::nullopt;
    const std::string path = parser.value(saveProject).toStdString();
    if (path.empty() || path == "-")
        Fail("--save-project: expected a file name");
    return path;
}

std::string ProjectOptions::StockPath(const QCommandLineParser& parser,
                                      const std::optional<forms::Project>& project)
{
    const QString stock = QStringLiteral("stock");
    if (parser.isSet(stock))
        return QDir::cleanPath(QFileInfo(parser.value(stock)).absoluteFilePath()).toStdString();
    return project ? project->stockPath : std::string();
}

std::string ProjectOptions::Text(const std::string& path, const forms::Project& project)
{
    const QString folder = QFileInfo(QString::fromStdString(path)).absolutePath();
    return forms::WriteProject(project, QDir::cleanPath(folder).toStdString());
}
