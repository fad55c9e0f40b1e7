// SPDX-License-Identifier: GPL-3.0-or-later
// The options of an analysis: the form of the network, its parameters (one
// option per parameter of Parameters.h and of each form), and the exports.
// Giving any of them adds the analysis to the output.
#pragma once

#include "Choices.h"
#include "InputLimits.h"
#include "NetworkForm.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The most work one run may ask for, by default the limits of the analysis's
// inputs (InputLimits.h). The fuzzer runs with smaller limits, so that every
// input it tries ends quickly.
struct WorkLimits
{
    std::uint32_t maxTrials = analysis::kMaxTrials;
    std::uint32_t maxResponsePoints = analysis::kMaxResponsePoints;
    std::uint32_t maxTolerancePoints = analysis::kMaxTolerancePoints;
    std::uint32_t maxThreads = analysis::kMaxThreads;
};

// Where an export goes: a file, or standard output.
inline constexpr char kStandardOutputName[] = "-";

// What the options ask of one analysis: the form, its choices, and where each
// export goes.
struct AnalysisRequest
{
    const forms::NetworkForm* form = nullptr;
    forms::Choices analysis;
    // The form's files asked for (FormFiles.h): key and path, in the options'
    // order.
    std::vector<std::pair<std::string_view, std::string>> formFiles;
    std::optional<std::string> responsePath;
    std::optional<std::string> plotPath;
    std::optional<std::string> reportPath;
    std::optional<std::string> placementPath;
    // The export that takes standard output in place of the design, if any.
    std::optional<std::string> standardOutputExport;
};

class AnalysisOptions
{
public:
    explicit AnalysisOptions(const WorkLimits& limits);

    void AddTo(QCommandLineParser& parser) const;

    // nullopt when no analysis option is given and there is no base. Throws
    // Refusal for a value refused. formatGiven: --format was given (it cannot
    // share standard output with an export). base: a project's choices, which
    // the options given override.
    std::optional<AnalysisRequest> Read(const QCommandLineParser& parser, bool formatGiven,
                                        const forms::Choices* base = nullptr) const;

private:
    // A parameter with its option; the limits of the counts as WorkLimits sets them.
    struct ParameterOption
    {
        forms::Parameter parameter;
        QCommandLineOption option;
    };

    QCommandLineOption m_topology;
    std::vector<ParameterOption> m_parameters;
    // One option for each key of a file any form writes, in the forms' order.
    struct FileOption
    {
        const forms::FileExport* file; // the first form's of the key: its words
        QCommandLineOption option;
    };
    std::vector<FileOption> m_files;
    QCommandLineOption m_plot;
    QCommandLineOption m_report;
    QCommandLineOption m_response;
    QCommandLineOption m_placement;

    std::vector<const QCommandLineOption*> All() const;
    // Adds to known the keys the project gives a value that no option
    // blanked, and refuses a count the project holds above this run's limits.
    void CheckProject(const QCommandLineParser& parser, const forms::Choices& base,
                      const std::vector<std::string_view>& blanked,
                      std::vector<std::string_view>& known) const;
    // Refuses a value without the one it needs (among known: those given and
    // the project's), or an option given with one it excludes (among valued,
    // those given).
    void CheckCompanions(const std::vector<std::string_view>& valued,
                         const std::vector<std::string_view>& known) const;
    void ReadExports(const QCommandLineParser& parser, bool formatGiven,
                     AnalysisRequest& choices) const;
};
