// SPDX-License-Identifier: GPL-3.0-or-later
// The options of an analysis: parts, circuit, tolerances, target, response
// and exports. Giving any of them adds the analysis to the output.
#pragma once

#include "AllpassNetwork.h"
#include "ChoiceNames.h"
#include "InputLimits.h"
#include "MonteCarlo.h"
#include "Network.h"
#include "PartsFit.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <cstdint>
#include <optional>
#include <string>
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

struct AnalysisChoices
{
    exports::Topology topology = exports::Topology::Polyphase;
    double gainOhm = analysis::kDefaultGainOhm; // the all-pass sections' gain resistors
    analysis::PartsRequest parts;
    analysis::SectionOrder order = analysis::SectionOrder::Ascending;
    double sourceOhm = 0.0;
    std::optional<double> loadOhm;
    std::optional<double> loadNf;
    // The Monte-Carlo settings; the study runs when a tolerance is above 0.
    analysis::TolerancePlan tolerance;
    std::optional<double> targetDb;
    int responsePoints = 0;
    std::optional<std::string> spicePath;
    std::optional<std::string> bomPath;
    std::optional<std::string> responsePath;
    std::optional<std::string> plotPath;
    // The export that takes standard output in place of the design, if any.
    std::optional<std::string> standardOutputExport;

    bool RunsToleranceStudy() const;
};

class AnalysisOptions
{
public:
    explicit AnalysisOptions(const WorkLimits& limits);

    void AddTo(QCommandLineParser& parser) const;

    // nullopt when no analysis option is given. Throws Refusal for a value
    // refused. formatGiven: --format was given (it cannot share standard
    // output with an export).
    std::optional<AnalysisChoices> Read(const QCommandLineParser& parser, bool formatGiven) const;

private:
    WorkLimits m_limits;
    QCommandLineOption m_topology;
    QCommandLineOption m_gainOhm;
    QCommandLineOption m_resistors;
    QCommandLineOption m_fit;
    QCommandLineOption m_capacitors;
    QCommandLineOption m_sourceOhm;
    QCommandLineOption m_loadOhm;
    QCommandLineOption m_loadNf;
    QCommandLineOption m_order;
    QCommandLineOption m_toleranceR;
    QCommandLineOption m_toleranceC;
    QCommandLineOption m_matched;
    QCommandLineOption m_distribution;
    QCommandLineOption m_trials;
    QCommandLineOption m_seed;
    QCommandLineOption m_tolerancePoints;
    QCommandLineOption m_threads;
    QCommandLineOption m_target;
    QCommandLineOption m_points;
    QCommandLineOption m_spice;
    QCommandLineOption m_bom;
    QCommandLineOption m_plot;
    QCommandLineOption m_response;

    std::vector<const QCommandLineOption*> All() const;
    static std::string Value(const QCommandLineParser& parser, const QCommandLineOption& option);
    void ReadTopology(const QCommandLineParser& parser, AnalysisChoices& choices) const;
    void ReadParts(const QCommandLineParser& parser, AnalysisChoices& choices) const;
    void ReadCircuit(const QCommandLineParser& parser, AnalysisChoices& choices) const;
    void ReadTolerance(const QCommandLineParser& parser, analysis::TolerancePlan& tolerance) const;
    void ReadExports(const QCommandLineParser& parser, bool formatGiven,
                     AnalysisChoices& choices) const;
};
