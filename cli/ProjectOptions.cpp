// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProjectOptions.h"

#include "ArgumentBytes.h"
#include "Catalogue.h"
#include "OptionValues.h"

#include <filesystem>
#include <variant>

// Turns the project options of a parsed command line into values for the run. An option not given
// yields nullopt, while a refused value ends in Fail. StockPath takes the project that Read yields
// as its fallback, and Text gives the project's writer the folder the file will lie in.
std::optional<forms::Project> ProjectOptions::Read(const QCommandLineParser& parser) const
{
    if (!parser.isSet(project))
        return std::nullopt;
    const std::string path = ArgumentBytes(parser.value(project));
    auto read = forms::ReadProjectFile(path);
    // Fail must not return here: with a refusal held, the get below would throw
    // bad_variant_access.
    if (const auto* refusal = std::get_if<forms::ProjectRefusal>(&read))
        Fail("--project: " + path + ": " + forms::RefusalText(*refusal));
    return std::get<forms::Project>(std::move(read));
}

std::optional<std::string> ProjectOptions::SavePath(const QCommandLineParser& parser) const
{
    if (!parser.isSet(saveProject))
        return std::nullopt;
    const std::string path = ArgumentBytes(parser.value(saveProject));
    if (path.empty() || path == "-")
        Fail(catalogue::Fill(catalogue::Tr("%1: expected a file name"), {"--save-project"}));
    return path;
}

std::string ProjectOptions::StockPath(const QCommandLineParser& parser,
                                      const std::optional<forms::Project>& project)
{
    const QString stock = QStringLiteral("stock");
    if (parser.isSet(stock)) {
        const std::string given = ArgumentBytes(parser.value(stock));
        std::error_code error;
        // Resolved against the current directory and tidied as text, without following links:
        // a/../s.csv in /w gives /w/s.csv. On an error the path stays as given.
        const std::filesystem::path absolute = std::filesystem::absolute(given, error);
        return error ? given : absolute.lexically_normal().string();
    }
    return project ? project->stockPath : std::string();
}

std::string ProjectOptions::Text(const std::string& path, const forms::Project& project)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    // Saving to out/p.json in /w passes /w/out; an empty folder means none could be worked out.
    return forms::WriteProject(project, error ? std::string()
                                              : absolute.parent_path().lexically_normal().string());
}
