// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnalysisOptions.h"

#include "ChoiceNames.h"
#include "InputLimits.h"
#include "NumberText.h"
#include "OptionValues.h"
#include "StandardSeries.h"
#include "Study.h"

#include <QDir>
#include <QFileInfo>

#include <charconv>
#include <utility>

namespace {

using analysis::Series;

using analysis::kMaxSeed;
using analysis::kMaxTolerancePct;

// Capacitors come in the coarser series only.
constexpr Series kCoarsestCapacitorSeries = Series::E24;

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

std::string Number(std::uint64_t value)
{
    return std::to_string(value);
}

std::string SeriesList(Series last)
{
    std::string list;
    for (const Series series : analysis::kAllSeries) {
        list += ", ";
        if (series == last)
            list += "or ";
        list += analysis::SeriesName(series);
        if (series == last)
            break;
    }
    return list;
}

std::optional<Series> ReadSeries(const std::string& name, const std::string& text,
                                 std::string_view noSeries, Series last)
{
    if (text == noSeries)
        return std::nullopt;
    const auto series = analysis::SeriesFromName(text);
    if (!series || *series > last)
        Fail(name + ": expected " + std::string(noSeries) + SeriesList(last));
    return series;
}

std::uint64_t ReadSeed(const std::string& text)
{
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || ptr != end || value > kMaxSeed)
        Fail("--seed: Please enter an integer between 0 and " + Number(kMaxSeed) + ".");
    return value;
}

std::string MaxTolerance()
{
    return exports::ShortestNumber(kMaxTolerancePct);
}

double ReadPercent(const std::string& name, const std::string& text)
{
    const double pct = ReadNumber(name, text);
    if (!(pct >= 0.0 && pct <= kMaxTolerancePct))
        Fail(name + ": the tolerance must be between 0 and " + MaxTolerance() + " %");
    return pct;
}

bool IsPlotFileName(const std::string& path)
{
    const QString suffix = QFileInfo(Text(path)).suffix().toLower();
    return suffix == QStringLiteral("svg") || suffix == QStringLiteral("png");
}

std::string OptionName(const QCommandLineOption& option)
{
    return "--" + option.names().constLast().toStdString();
}

} // namespace

bool AnalysisChoices::RunsToleranceStudy() const
{
    return tolerance.resistorPct > 0.0 || tolerance.capacitorPct > 0.0;
}

AnalysisOptions::AnalysisOptions(const WorkLimits& limits)
    : m_limits(limits),
      m_topology(QStringLiteral("topology"),
                 "Network: polyphase (the passive RC ring) or allpass (two chains of op-amp "
                 "all-pass sections) (default polyphase).",
                 "TOPOLOGY"),
      m_gainOhm(QStringLiteral("gain-ohm"),
                Text("Gain resistors of the all-pass sections (default " +
                     exports::ShortestNumber(analysis::kDefaultGainOhm) + ")."),
                "OHM"),
      m_resistors(QStringLiteral("resistors"),
                  Text("Resistors: exact, or the series E3 to E192 (default exact)."), "SERIES"),
      m_fit(QStringLiteral("fit"),
            "Resistors from a series: nearest, best or pairs (default best).", "FIT"),
      m_capacitors(QStringLiteral("capacitors"),
                   "Capacitors: given (the design's), or the series E3 to E24 (default given).",
                   "SERIES"),
      m_sourceOhm(QStringLiteral("source-ohm"),
                  "Source resistance on each side of the drive (default 0).", "OHM"),
      m_loadOhm(QStringLiteral("load-ohm"),
                "Load resistance from each output to ground (default none).", "OHM"),
      m_loadNf(QStringLiteral("load-nf"),
               "Load capacitor from each output to ground (default none).", "NF"),
      m_order(QStringLiteral("order"),
              "Sections from the input: ascending or descending (default ascending).", "ORDER"),
      m_toleranceR(QStringLiteral("tolerance-r"),
                   Text("Resistor tolerance in percent, 0 to " + MaxTolerance() + " (default 0)."),
                   "PCT"),
      m_toleranceC(QStringLiteral("tolerance-c"),
                   Text("Capacitor tolerance in percent, 0 to " + MaxTolerance() + " (default 0)."),
                   "PCT"),
      m_matched(QStringLiteral("matched"),
                "One draw for a section's four resistors and one for its capacitors."),
      m_distribution(QStringLiteral("distribution"),
                     "Deviations: uniform, or normal with sigma a third of the tolerance "
                     "(default uniform).",
                     "DIST"),
      m_trials(QStringLiteral("trials"),
               Text("Monte-Carlo trials, " + Number(analysis::kMinTrials) + " to " +
                    Number(limits.maxTrials) + " (default " +
                    Number(static_cast<std::uint64_t>(analysis::TolerancePlan{}.trials)) + ")."),
               "N"),
      m_seed(QStringLiteral("seed"),
             Text("Random seed, 0 to " + Number(kMaxSeed) + " (default " +
                  Number(analysis::TolerancePlan{}.seed) + ")."),
             "N"),
      m_tolerancePoints(QStringLiteral("mc-points"),
                        Text("Frequencies of the tolerance study over the band, " +
                             Number(analysis::kMinTolerancePoints) + " to " +
                             Number(limits.maxTolerancePoints) + " (default " +
                             Number(static_cast<std::uint64_t>(analysis::TolerancePlan{}.points)) +
                             ")."),
                        "K"),
      m_threads(QStringLiteral("threads"),
                Text("Threads of the tolerance study, " + Number(analysis::kMinThreads) + " to " +
                     Number(limits.maxThreads) + " (default: all cores)."),
                "N"),
      m_target(QStringLiteral("target"),
               "Rejection target in dB: the yield and the fewest sections for it.", "DB"),
      m_points(QStringLiteral("points"),
               Text("Response points from low/2 to 2*high, " +
                    Number(analysis::kMinResponsePoints) + " to " +
                    Number(limits.maxResponsePoints) + " (default " +
                    Number(static_cast<std::uint64_t>(analysis::kDefaultResponsePoints)) + ")."),
               "N"),
      m_spice(QStringLiteral("spice"),
              "Netlist of the built network for ngspice (- for standard output).", "FILE"),
      m_bom(QStringLiteral("bom"), "Bill of materials as CSV (- for standard output).", "FILE"),
      m_plot(QStringLiteral("plot"), "Rejection plot, .svg or .png (drawn by the analysis module).",
             "FILE"),
      m_response(QStringLiteral("response"), "Response as CSV (- for standard output).", "FILE")
{}

std::vector<const QCommandLineOption*> AnalysisOptions::All() const
{
    return {&m_topology,     &m_gainOhm,    &m_resistors,  &m_fit,
            &m_capacitors,   &m_sourceOhm,  &m_loadOhm,    &m_loadNf,
            &m_order,        &m_toleranceR, &m_toleranceC, &m_matched,
            &m_distribution, &m_trials,     &m_seed,       &m_tolerancePoints,
            &m_threads,      &m_target,     &m_points,     &m_spice,
            &m_bom,          &m_plot,       &m_response};
}

void AnalysisOptions::AddTo(QCommandLineParser& parser) const
{
    for (const QCommandLineOption* option : All())
        parser.addOption(*option);
}

std::optional<AnalysisChoices> AnalysisOptions::Read(const QCommandLineParser& parser,
                                                     bool formatGiven) const
{
    bool given = false;
    for (const QCommandLineOption* option : All())
        given = given || parser.isSet(*option);
    if (!given)
        return std::nullopt;
    AnalysisChoices choices;
    ReadTopology(parser, choices);
    ReadParts(parser, choices);
    ReadCircuit(parser, choices);
    ReadTolerance(parser, choices.tolerance);
    if (parser.isSet(m_target)) {
        choices.targetDb = ReadNumber("--target", Value(parser, m_target));
        if (!(*choices.targetDb > 0.0))
            Fail("--target: the target must be greater than zero");
    }
    choices.responsePoints = analysis::kDefaultResponsePoints;
    if (parser.isSet(m_points))
        choices.responsePoints =
            static_cast<int>(ReadCount("--points", Value(parser, m_points),
                                       analysis::kMinResponsePoints, m_limits.maxResponsePoints));
    ReadExports(parser, formatGiven, choices);
    return choices;
}

std::string AnalysisOptions::Value(const QCommandLineParser& parser,
                                   const QCommandLineOption& option)
{
    return parser.value(option).toStdString();
}

void AnalysisOptions::ReadTopology(const QCommandLineParser& parser, AnalysisChoices& choices) const
{
    if (parser.isSet(m_topology)) {
        const auto topology = exports::TopologyFromName(Value(parser, m_topology));
        if (!topology)
            Fail("--topology: expected polyphase or allpass");
        choices.topology = *topology;
    }
    const bool allpass = choices.topology == exports::Topology::Allpass;
    if (parser.isSet(m_gainOhm)) {
        if (!allpass)
            Fail("--gain-ohm: applies to --topology allpass only");
        choices.gainOhm = ReadNumber("--gain-ohm", Value(parser, m_gainOhm));
        if (!(choices.gainOhm > 0.0))
            Fail("--gain-ohm: the gain resistance must be greater than zero");
    }
    if (!allpass)
        return;
    // The pair is driven from an ideal source into unloaded op-amp outputs,
    // its chains' order does not matter, and each of its parts varies on its
    // own: these options of the polyphase ring have nothing to act on.
    for (const QCommandLineOption* option : {&m_sourceOhm, &m_loadOhm, &m_loadNf, &m_order})
        if (parser.isSet(*option))
            Fail(OptionName(*option) + ": does not apply to --topology allpass");
    if (parser.isSet(m_matched))
        Fail("--matched: does not apply to --topology allpass, whose parts all vary on their own");
}

void AnalysisOptions::ReadParts(const QCommandLineParser& parser, AnalysisChoices& choices) const
{
    if (parser.isSet(m_resistors))
        choices.parts.resistors = ReadSeries("--resistors", Value(parser, m_resistors),
                                             exports::kExactResistors, Series::E192);
    if (parser.isSet(m_fit)) {
        const auto fit = analysis::FitFromName(Value(parser, m_fit));
        if (!fit)
            Fail("--fit: expected nearest, best or pairs");
        choices.parts.fit = *fit;
    }
    if (parser.isSet(m_capacitors))
        choices.parts.capacitors = ReadSeries("--capacitors", Value(parser, m_capacitors),
                                              exports::kGivenCapacitors, kCoarsestCapacitorSeries);
}

void AnalysisOptions::ReadCircuit(const QCommandLineParser& parser, AnalysisChoices& choices) const
{
    if (parser.isSet(m_sourceOhm)) {
        choices.sourceOhm = ReadNumber("--source-ohm", Value(parser, m_sourceOhm));
        if (!(choices.sourceOhm >= 0.0))
            Fail("--source-ohm: the source resistance must be zero or more");
    }
    if (parser.isSet(m_loadOhm)) {
        choices.loadOhm = ReadNumber("--load-ohm", Value(parser, m_loadOhm));
        if (!(*choices.loadOhm > 0.0))
            Fail("--load-ohm: the load resistance must be greater than zero");
    }
    if (parser.isSet(m_loadNf)) {
        choices.loadNf = ReadNumber("--load-nf", Value(parser, m_loadNf));
        if (!(*choices.loadNf > 0.0))
            Fail("--load-nf: the load capacitor must be greater than zero");
    }
    if (parser.isSet(m_order)) {
        const auto order = exports::OrderFromName(Value(parser, m_order));
        if (!order)
            Fail("--order: expected ascending or descending");
        choices.order = *order;
    }
}

void AnalysisOptions::ReadTolerance(const QCommandLineParser& parser,
                                    analysis::TolerancePlan& tolerance) const
{
    if (parser.isSet(m_toleranceR))
        tolerance.resistorPct = ReadPercent("--tolerance-r", Value(parser, m_toleranceR));
    if (parser.isSet(m_toleranceC))
        tolerance.capacitorPct = ReadPercent("--tolerance-c", Value(parser, m_toleranceC));
    tolerance.matched = parser.isSet(m_matched);
    if (parser.isSet(m_distribution)) {
        const auto distribution = exports::DistributionFromName(Value(parser, m_distribution));
        if (!distribution)
            Fail("--distribution: expected uniform or normal");
        tolerance.distribution = *distribution;
    }
    if (parser.isSet(m_trials))
        tolerance.trials = static_cast<int>(ReadCount("--trials", Value(parser, m_trials),
                                                      analysis::kMinTrials, m_limits.maxTrials));
    if (parser.isSet(m_seed))
        tolerance.seed = ReadSeed(Value(parser, m_seed));
    if (parser.isSet(m_tolerancePoints))
        tolerance.points =
            static_cast<int>(ReadCount("--mc-points", Value(parser, m_tolerancePoints),
                                       analysis::kMinTolerancePoints, m_limits.maxTolerancePoints));
    if (parser.isSet(m_threads))
        tolerance.threads = static_cast<int>(ReadCount("--threads", Value(parser, m_threads),
                                                       analysis::kMinThreads, m_limits.maxThreads));
}

void AnalysisOptions::ReadExports(const QCommandLineParser& parser, bool formatGiven,
                                  AnalysisChoices& choices) const
{
    const std::pair<const QCommandLineOption*, std::optional<std::string>*> exports[] = {
        {&m_spice, &choices.spicePath},
        {&m_bom, &choices.bomPath},
        {&m_response, &choices.responsePath},
        {&m_plot, &choices.plotPath},
    };
    std::vector<std::pair<std::string, QString>> files; // option, absolute path
    for (const auto& [option, path] : exports) {
        if (!parser.isSet(*option))
            continue;
        const std::string name = OptionName(*option);
        const std::string text = parser.value(*option).toStdString();
        const bool isPlot = option == &m_plot;
        if (isPlot && !IsPlotFileName(text))
            Fail(name + ": expected a file name ending in .svg or .png");
        if (text.empty())
            Fail(name + ": expected a file name, or - for standard output");
        if (text == kStandardOutputName) {
            if (choices.standardOutputExport)
                Fail(name + ": standard output already carries " + *choices.standardOutputExport);
            if (formatGiven)
                Fail("--format: standard output carries " + name + " instead");
            choices.standardOutputExport = name;
        } else {
            const QString absolute = QDir::cleanPath(QFileInfo(Text(text)).absoluteFilePath());
            for (const auto& [earlier, earlierPath] : files)
                if (earlierPath == absolute)
                    Fail(name + ": the same file as " + earlier);
            files.emplace_back(name, absolute);
        }
        *path = text;
    }
}
