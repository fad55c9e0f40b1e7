// SPDX-License-Identifier: GPL-3.0-or-later
#include "Program.h"

#include "AnalysisRun.h"
#include "AnalysisTable.h"
#include "ArgumentBytes.h"
#include "Buildable.h"
#include "Catalogue.h"
#include "DecimalSeparator.h"
#include "DesignLimits.h"
#include "DesignOutput.h"
#include "Exports.h"
#include "FieldRules.h"
#include "FormParts.h"
#include "Measurement.h"
#include "OptionValues.h"
#include "ParserTexts.h"
#include "ProjectOptions.h"
#include "RefusalWords.h"
#include "Registry.h"
#include "SeparatorOption.h"
#include "ShownText.h"
#include "polyphase/Placement.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

namespace {

using namespace design_limits;
using catalogue::Fill;
using catalogue::Tr;

// The parser's own message quotes an unknown option whole: the most of it
// shown, room for its words and an excerpt of the option.
constexpr std::size_t kParserMessageCharacters = 100;

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

std::string ReadSeparator(const std::string& text)
{
    if (const auto refusal = SeparatorRefusal(text))
        Fail("--separator: " + std::string(Tr(*refusal)));
    return text;
}

void CheckInputDomain(const DesignInputs& inputs)
{
    const auto fault = CheckDomain(inputs.dLowFreq, inputs.dHighFreq, inputs.dCapacitanceNf);
    if (!fault)
        return;
    switch (*fault) {
    case DomainFault::LowNotPositive:
        Fail(Fill(Tr("%1: the lower band edge must be greater than zero"), {"--low"}));
    case DomainFault::HighNotAboveLow:
        Fail(Fill(Tr("%1: the upper band edge must be greater than the lower one"), {"--high"}));
    case DomainFault::CapacitanceNotPositive:
        break;
    }
    Fail(Fill(Tr("%1: the capacitor must be greater than zero"), {"--capacitance"}));
}

// Where each design input came from, for a refusal to name what the user
// gave: "--low" when the option was given (or the default stands), else the
// project's key ("--project p.zeltarin.json: \"low_hz\"").
struct DesignSources
{
    std::string low;
    std::string high;
    std::string capacitance;
    bool capacitanceGiven = false; // by its option or the project
};

// "--name" when the option is given or no project is, else the project's key.
std::string SourceOf(const QCommandLineParser& parser, const char* name,
                     const std::optional<forms::Project>& project, const std::string& projectPath,
                     std::string_view key)
{
    if (parser.isSet(QString::fromLatin1(name)) || !project)
        return std::string("--") + name;
    return "--project " + projectPath + ": \"" + std::string(key) + "\"";
}

// A band and capacitor whose section frequencies or resistances a double
// cannot hold (a capacitor of 1e-320 nF gives infinite resistances) are
// refused rather than written as "inf" or "∞". A resistance 1/(2 pi f C) is
// infinite when the lower band edge or the capacitor is too small for a
// double (not a normal number), or their product is: the refusal names the
// inputs at fault, the capacitor only when it is one or was given.
void CheckDesignFinite(const Design& design, const DesignSources& sources)
{
    const auto finite = [](double value) { return std::isfinite(value); };
    if (!std::all_of(design.freqs.begin(), design.freqs.end(), finite))
        Fail(Fill(Tr("%1, %2: the band gives section frequencies that are not finite numbers"),
                  {sources.low, sources.high}));
    if (std::all_of(design.resistances.begin(), design.resistances.end(), finite))
        return;
    constexpr double kFaradPerNanofarad = 1e-9;
    const bool capacitorTiny = !std::isnormal(design.inputs.dCapacitanceNf * kFaradPerNanofarad);
    const bool lowTiny = !std::isnormal(design.inputs.dLowFreq);
    if (capacitorTiny && !lowTiny)
        Fail(Fill(Tr("%1: the capacitor gives section resistances that are not finite numbers"),
                  {sources.capacitance}));
    const std::string_view bandOnly =
        Tr("%1: the band gives section resistances that are not finite numbers");
    if (lowTiny && !capacitorTiny)
        Fail(Fill(bandOnly, {sources.low}));
    if (capacitorTiny || sources.capacitanceGiven)
        Fail(Fill(Tr("%1, %2: the band and the capacitor give section resistances that are not "
                     "finite numbers"),
                  {sources.low, sources.capacitance}));
    Fail(Fill(bandOnly, {sources.low}));
}

// A project file is JSON, which holds UTF-8 only: a stock file's name that is
// not (a name is bytes) cannot be kept in one, and is refused rather than
// written changed.
void CheckStockPathSaved(const std::string& path)
{
    for (std::string_view rest = path; !rest.empty();) {
        const std::size_t length = field_rules::Utf8SequenceLength(rest);
        if (length == 0)
            Fail(Fill(Tr("%1: the stock file's path %2 is not UTF-8, which a project file cannot "
                         "hold"),
                      {"--save-project", path}));
        rest.remove_prefix(length);
    }
}

// The texts the design's options default to.
struct DesignDefaults
{
    std::string sections;
    std::string low;
    std::string high;
    std::string capacitance;
};

// The options with their defaults, written from the design limits.
struct Options
{
    explicit Options(const WorkLimits& limits) : analysisOptions(limits) {}

    std::string defaultSections = field_rules::WriteUnsigned(kDefaultSections);
    std::string defaultLow = field_rules::WriteDouble(kDefaultLowHz);
    std::string defaultHigh = field_rules::WriteDouble(kDefaultHighHz);
    std::string defaultCapacitance = field_rules::WriteDouble(kDefaultCapacitanceNf);

    QCommandLineOption sections{
        {"n", "sections"},
        Text(Fill(Tr("Number of sections, %1 to %2 (default %3)."),
                  {field_rules::WriteUnsigned(kMinSections),
                   field_rules::WriteUnsigned(kMaxSections), defaultSections})),
        "N"};
    QCommandLineOption low{
        {"l", "low"}, Text(Fill(Tr("Lower band edge in Hz (default %1)."), {defaultLow})), "HZ"};
    QCommandLineOption high{
        {"u", "high"}, Text(Fill(Tr("Upper band edge in Hz (default %1)."), {defaultHigh})), "HZ"};
    QCommandLineOption capacitance{
        {"c", "capacitance"},
        Text(Fill(Tr("Capacitor in nF (default %1)."), {defaultCapacitance})),
        "NF"};
    QCommandLineOption format{{"f", "format"},
                              Text(std::string(Tr("Output: table, csv or json (default table)."))),
                              "FORMAT"};
    QCommandLineOption separator{
        {"s", "separator"},
        Text(std::string(Tr("Decimal separator of the texts (default: the locale's)."))),
        "C"};
    QCommandLineOption language{
        QStringLiteral("language"),
        Text(std::string(Tr("Language of the texts: en (English) or ru (Russian) (default en)."))),
        "LANG"};
    ProjectOptions projectOptions;
    AnalysisOptions analysisOptions;
    MeasureOptions measureOptions;

    void AddTo(QCommandLineParser& parser) const
    {
        parser.setApplicationDescription(Text(std::string(
            Tr("Designs an RC polyphase (90-degree) network: section frequencies, resistances and\n"
               "suppression for a band, a section count and a common capacitor."))));
        parser.addOptions({sections, low, high, capacitance, format, separator, language});
        parser.addOptions({projectOptions.project, projectOptions.saveProject});
        analysisOptions.AddTo(parser);
        measureOptions.AddTo(parser);
        parser.addHelpOption();
        parser.addVersionOption();
    }

    // A project's design, else the design limits' defaults.
    DesignDefaults Defaults(const std::optional<forms::Project>& project) const
    {
        if (!project)
            return {defaultSections, defaultLow, defaultHigh, defaultCapacitance};
        return {std::to_string(project->design.sections), ShortestNumber(project->design.lowHz),
                ShortestNumber(project->design.highHz),
                ShortestNumber(project->design.capacitanceNf)};
    }

    std::string Value(const QCommandLineParser& parser, const QCommandLineOption& option,
                      const std::string& fallback) const
    {
        return parser.isSet(option) ? ArgumentBytes(parser.value(option)) : fallback;
    }
};

ProgramResult UsageError(const std::string& text)
{
    ProgramResult result;
    result.status = kExitUsageError;
    // The message may quote what was typed or read from a file: control and
    // bidirectional characters in it are shown as escapes, so that it stays
    // one line on the terminal and reads as written.
    result.err = QCoreApplication::applicationName().toStdString() + ": " +
                 field_rules::ShownEscaped(text) + "\n";
    return result;
}

std::string DesignText(const Design& design, const std::string& formatName,
                       const std::string& analysisJson)
{
    if (formatName == "csv")
        return FormatCsv(design);
    if (formatName == "json")
        return FormatJson(design, analysisJson);
    return FormatTable(design);
}

// The analysis's part of the result: the design's output with the analysis
// added (JSON and table; CSV stays the design's), unless an export takes
// standard output, and the export files and the plot.
// The report reads the measurement's files again, as the run read them.
std::optional<ReportMeasurement> ReportMeasurementOf(const std::optional<MeasureRequest>& request)
{
    if (!request || (!request->recordingPath && !request->touchstonePaths))
        return std::nullopt;
    ReportMeasurement measurement;
    if (request->touchstonePaths) {
        measurement.measured = request->touchstonePaths->first;
        measurement.measuredQ = request->touchstonePaths->second;
    } else {
        measurement.measured = *request->recordingPath;
        measurement.calibration = request->calibrationPath;
    }
    measurement.stimulusRateHz = request->sampleRateHz;
    measurement.stimulusTones = request->tones.value_or(0);
    return measurement;
}

void AddAnalysis(const Design& design, const AnalysisRequest& choices,
                 const std::string& formatName, const std::string& separator,
                 const std::string& stockSource, const std::optional<MeasureRequest>& measurement,
                 ProgramResult& result)
{
    const std::size_t chosen = choices.analysis.parts.sectionCapacitorsFarad.size();
    const std::size_t sections = design.inputs.nSections;
    if (chosen != 0 && chosen != sections)
        Fail(Fill(chosen < sections
                      ? Tr("%1: %2 values for %3 sections, section %4 has no capacitor")
                      : Tr("%1: %2 values for %3 sections, section %4 is not in the design"),
                  {"--capacitors-nf", std::to_string(chosen), std::to_string(sections),
                   std::to_string(std::min(chosen, sections) + 1)}));
    const auto shared = [&] {
        try {
            return std::make_shared<const AnalysisRun>(RunAnalysis(design.inputs, choices));
        } catch (const analysis::StockShortfall& shortfall) {
            Fail(stockSource + ": " + forms::ShortfallText(shortfall));
        }
    }();
    result.analysis = shared;
    const AnalysisRun& run = *shared;
    const forms::FormStudy& study = *run.study;
    const std::optional<analysis::TolerancePlan> tolerance(choices.analysis.tolerance);
    using Target = std::tuple<std::string, std::optional<std::string>,
                              std::function<std::optional<std::string>()>>;
    std::vector<Target> targets;
    for (const auto& [key, path] : choices.formFiles) {
        const forms::FileExport* file = forms::FindFile(*run.form, key);
        targets.emplace_back("--" + std::string(key), path, [&study, &tolerance, file] {
            return file ? std::optional(file->write(study, tolerance)) : std::nullopt;
        });
    }
    const Target others[] = {
        {"--placement", choices.placementPath,
         [&] {
             const forms::PlacementRows* placement = study.Placement();
             return placement ? std::optional(forms::PlacementCsv(*placement)) : std::nullopt;
         }},
        {"--response", choices.responsePath,
         [&] { return std::optional(exports::ResponseCsv(study.Shown().response)); }},
    };
    targets.insert(targets.end(), std::begin(others), std::end(others));
    for (const auto& [option, path, content] : targets) {
        if (!path)
            continue;
        const std::optional<std::string> text = content();
        if (!text)
            Fail(Fill(Tr("%1: the %2 network has no such file"), {*path, run.form->Name()}));
        if (*path == kStandardOutputName)
            result.out = *text;
        else
            result.files.push_back({option, *path, *text});
    }
    const MeasurementOutput measured =
        measurement ? RunMeasurement(run, *measurement, separator) : MeasurementOutput{};
    result.files.insert(result.files.end(), measured.files.begin(), measured.files.end());
    if (choices.plotPath)
        result.plot = MakePlotData(run, *choices.plotPath);
    if (choices.reportPath)
        result.report = ReportData{*choices.reportPath, run.design, run.choices, separator,
                                   ReportMeasurementOf(measurement)};
    if (choices.standardOutputExport)
        return;
    if (formatName == "table") {
        const std::string formDesign = FormatFormDesign(run, separator);
        result.out = (formDesign.empty() ? FormatTable(design) : formDesign) +
                     FormatAnalysisTable(run, separator) + measured.table;
    } else
        result.out =
            DesignText(design, formatName,
                       WithKeysAfterYieldStudy(forms::AnalysisJson(*run.form, study, run.tolerance,
                                                                   run.choices.targetDb, run.yield,
                                                                   run.bestCapacitor),
                                               measured.jsonKeys));
}

// The value of the last --language among the arguments, read before the
// options are made: their help is written in the language chosen. The
// parser's reading, made later, is the one that counts (a value of another
// option may look like --language).
std::optional<QString> LanguageArgument(const QStringList& arguments)
{
    std::optional<QString> value;
    const QString name = QStringLiteral("--language");
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QStringLiteral("--"))
            break;
        if (argument == name && i + 1 < arguments.size())
            value = arguments[++i];
        else if (argument.startsWith(name + QLatin1Char('=')))
            value = argument.mid(name.size() + 1);
    }
    return value;
}

// The language a value names; English for none or an unknown one (which
// the parser's reading refuses).
catalogue::Language LanguageOf(const std::optional<QString>& value)
{
    const std::optional<catalogue::Language> named =
        value ? catalogue::FindLanguage(value->toStdString()) : std::nullopt;
    return named.value_or(catalogue::Language::English);
}

// The run in the language that assumed names, made again in the one the
// parser reads where the two differ.
ProgramResult RunIn(const QStringList& arguments, const WorkLimits& limits,
                    const std::optional<QString>& assumed)
{
    catalogue::SetLanguage(LanguageOf(assumed));
    InstallParserTexts();
    const Options options(limits);
    QCommandLineParser parser;
    options.AddTo(parser);

    ProgramResult result;
    if (!parser.parse(arguments))
        return UsageError(
            field_rules::ShownExcerpt(ArgumentBytes(parser.errorText()), kParserMessageCharacters));
    const std::optional<QString> language = parser.isSet(options.language)
                                                ? std::optional(parser.value(options.language))
                                                : std::nullopt;
    if (language && !catalogue::FindLanguage(language->toStdString()))
        return UsageError(Fill(Tr("%1: expected en or ru"), {"--language"}));
    if (language != assumed)
        return RunIn(arguments, limits, language);
    if (parser.isSet(QStringLiteral("help-all"))) {
        result.qtHelpAll = true;
        return result;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        result.out = parser.helpText().toStdString();
        return result;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        result.out = (QCoreApplication::applicationName() + QLatin1Char(' ') +
                      QCoreApplication::applicationVersion() + QLatin1Char('\n'))
                         .toStdString();
        return result;
    }
    if (!parser.positionalArguments().isEmpty())
        return UsageError(
            Fill(Tr("unexpected argument: %1"),
                 {field_rules::ShownExcerpt(ArgumentBytes(parser.positionalArguments().first()))}));

    const std::string formatName = options.Value(parser, options.format, "table");
    if (formatName != "table" && formatName != "csv" && formatName != "json")
        return UsageError(Fill(Tr("%1: expected table, csv or json"), {"--format"}));

    try {
        const std::optional<forms::Project> project = options.projectOptions.Read(parser);
        const std::optional<std::string> savePath = options.projectOptions.SavePath(parser);
        const DesignDefaults defaults = options.Defaults(project);
        const std::string projectPath =
            project ? ArgumentBytes(parser.value(options.projectOptions.project)) : std::string();
        const DesignSources sources{
            SourceOf(parser, "low", project, projectPath, "low_hz"),
            SourceOf(parser, "high", project, projectPath, "high_hz"),
            SourceOf(parser, "capacitance", project, projectPath, "capacitance_nf"),
            parser.isSet(options.capacitance) || project.has_value()};
        DesignInputs inputs{};
        inputs.nSections =
            ReadCount("--sections", options.Value(parser, options.sections, defaults.sections),
                      kMinSections, kMaxSections);
        inputs.dLowFreq = ReadNumber("--low", options.Value(parser, options.low, defaults.low));
        inputs.dHighFreq = ReadNumber("--high", options.Value(parser, options.high, defaults.high));
        inputs.dCapacitanceNf = ReadNumber(
            "--capacitance", options.Value(parser, options.capacitance, defaults.capacitance));
        CheckInputDomain(inputs);
        const std::string decimalSeparator =
            parser.isSet(options.separator)
                ? ReadSeparator(ArgumentBytes(parser.value(options.separator)))
                : ReadUserDecimalSeparator();

        std::optional<AnalysisRequest> choices = options.analysisOptions.Read(
            parser, parser.isSet(options.format), project ? &project->choices : nullptr);
        // A measurement is read against the analysis, by default the first form's.
        const std::optional<MeasureRequest> measurement = options.measureOptions.Read(parser);
        if (measurement && !choices) {
            choices.emplace();
            choices->form = forms::AllForms().front();
            choices->analysis.form = choices->form->Name();
        }

        if (choices) {
            const forms::DesignInput design{static_cast<int>(inputs.nSections), inputs.dLowFreq,
                                            inputs.dHighFreq, inputs.dCapacitanceNf};
            if (const auto refusal = choices->form->RefusesDesign(design, choices->analysis))
                Fail(*refusal);
        }
        const Design design = CalculateDesign(inputs, decimalSeparator);
        CheckDesignFinite(design, sources);
        if (choices)
            AddAnalysis(design, *choices, formatName, decimalSeparator,
                        SourceOf(parser, "stock", project, projectPath, "stock"), measurement,
                        result);
        else
            result.out = DesignText(design, formatName, {});
        if (savePath) {
            CheckStockPathSaved(ProjectOptions::StockPath(parser, project));
            const forms::Project saved{{static_cast<int>(inputs.nSections), inputs.dLowFreq,
                                        inputs.dHighFreq, inputs.dCapacitanceNf},
                                       choices ? choices->analysis : forms::Choices{},
                                       ProjectOptions::StockPath(parser, project)};
            result.files.push_back(
                {"--save-project", *savePath, ProjectOptions::Text(*savePath, saved)});
        }
    } catch (const Refusal& refusal) {
        return UsageError(refusal.text);
    } catch (const forms::Unbuildable& refusal) {
        return UsageError(refusal.what());
    }
    return result;
}

} // namespace

ProgramResult RunProgram(const QStringList& arguments, const WorkLimits& limits)
{
    return RunIn(arguments, limits, LanguageArgument(arguments));
}

void ShowQtHelpAll(const QStringList& arguments)
{
    const Options options(WorkLimits{});
    QCommandLineParser parser;
    options.AddTo(parser);
    // process() prints the full help for --help-all and ends the process.
    parser.process(arguments);
    std::exit(kExitSuccess);
}
