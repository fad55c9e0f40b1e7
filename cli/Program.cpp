// SPDX-License-Identifier: GPL-3.0-or-later
#include "Program.h"

#include "AnalysisRun.h"
#include "AnalysisTable.h"
#include "Buildable.h"
#include "DecimalSeparator.h"
#include "DesignLimits.h"
#include "DesignOutput.h"
#include "Exports.h"
#include "FieldRules.h"
#include "FormParts.h"
#include "OptionValues.h"
#include "Placement.h"
#include "ProjectOptions.h"
#include "SeparatorOption.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>

namespace {

using namespace design_limits;

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

std::string ReadSeparator(const std::string& text)
{
    if (const auto refusal = SeparatorRefusal(text))
        Fail("--separator: " + *refusal);
    return text;
}

void CheckInputDomain(const DesignInputs& inputs)
{
    const auto fault = CheckDomain(inputs.dLowFreq, inputs.dHighFreq, inputs.dCapacitanceNf);
    if (!fault)
        return;
    switch (*fault) {
    case DomainFault::LowNotPositive:
        Fail("--low: the lower band edge must be greater than zero");
    case DomainFault::HighNotAboveLow:
        Fail("--high: the upper band edge must be greater than the lower one");
    case DomainFault::CapacitanceNotPositive:
        break;
    }
    Fail("--capacitance: the capacitor must be greater than zero");
}

// A band and capacitor whose section frequencies or resistances a double
// cannot hold (a capacitor of 1e-320 nF gives infinite resistances) are
// refused rather than written as "inf" or "∞".
void CheckDesignFinite(const Design& design)
{
    const auto finite = [](double value) { return std::isfinite(value); };
    if (!std::ranges::all_of(design.freqs, finite))
        Fail("--low, --high: the band gives section frequencies that are not finite numbers");
    if (!std::ranges::all_of(design.resistances, finite))
        Fail("--capacitance: the capacitor gives section resistances that are not finite "
             "numbers");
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
        Text("Number of sections, " + field_rules::WriteUnsigned(kMinSections) + " to " +
             field_rules::WriteUnsigned(kMaxSections) + " (default " + defaultSections + ")."),
        "N"};
    QCommandLineOption low{
        {"l", "low"}, Text("Lower band edge in Hz (default " + defaultLow + ")."), "HZ"};
    QCommandLineOption high{
        {"u", "high"}, Text("Upper band edge in Hz (default " + defaultHigh + ")."), "HZ"};
    QCommandLineOption capacitance{
        {"c", "capacitance"}, Text("Capacitor in nF (default " + defaultCapacitance + ")."), "NF"};
    QCommandLineOption format{
        {"f", "format"}, "Output: table, csv or json (default table).", "FORMAT"};
    QCommandLineOption separator{
        {"s", "separator"}, "Decimal separator of the texts (default: the locale's).", "C"};
    ProjectOptions projectOptions;
    AnalysisOptions analysisOptions;

    void AddTo(QCommandLineParser& parser) const
    {
        parser.setApplicationDescription(QStringLiteral(
            "Designs an RC polyphase (90-degree) network: section frequencies, resistances and\n"
            "suppression for a band, a section count and a common capacitor."));
        parser.addOptions({sections, low, high, capacitance, format, separator});
        parser.addOptions({projectOptions.project, projectOptions.saveProject});
        analysisOptions.AddTo(parser);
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
        return parser.isSet(option) ? parser.value(option).toStdString() : fallback;
    }
};

// The message may quote what was typed: control characters in it are shown
// as \xNN so that the message stays one line on the terminal.
std::string Printable(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            constexpr char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        } else {
            out += c;
        }
    }
    return out;
}

ProgramResult UsageError(const std::string& text)
{
    ProgramResult result;
    result.status = kExitUsageError;
    result.err = QCoreApplication::applicationName().toStdString() + ": " + Printable(text) + "\n";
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
void AddAnalysis(const Design& design, const AnalysisChoices& choices,
                 const std::string& formatName, const std::string& separator, ProgramResult& result)
{
    const std::size_t chosen = choices.analysis.parts.sectionCapacitorsFarad.size();
    const std::size_t sections = design.inputs.nSections;
    if (chosen != 0 && chosen != sections)
        Fail("--capacitors-nf: " + std::to_string(chosen) + " values for " +
             std::to_string(sections) + " sections, section " +
             std::to_string(std::min(chosen, sections) + 1) +
             (chosen < sections ? " has no capacitor" : " is not in the design"));
    const AnalysisRun run = [&] {
        try {
            return RunAnalysis(design.inputs, choices);
        } catch (const analysis::StockShortfall& shortfall) {
            Fail(std::string("--stock: ") + shortfall.what());
        }
    }();
    const forms::FormStudy& study = *run.study;
    const std::optional<analysis::TolerancePlan> tolerance(choices.analysis.tolerance);
    const std::pair<const std::optional<std::string>&, std::function<std::optional<std::string>()>>
        targets[] = {
            {choices.spicePath, [&] { return study.Netlist(); }},
            {choices.bomPath, [&] { return study.Bom(tolerance); }},
            {choices.headerPath, [&] { return study.File(forms::ExportKind::Header); }},
            {choices.coefficientsPath, [&] { return study.File(forms::ExportKind::Coefficients); }},
            {choices.placementPath,
             [&] {
                 const forms::PlacementRows* placement = study.Placement();
                 return placement ? std::optional(forms::PlacementCsv(*placement)) : std::nullopt;
             }},
            {choices.responsePath,
             [&] { return std::optional(exports::ResponseCsv(study.Shown().response)); }},
        };
    for (const auto& [path, content] : targets) {
        if (!path)
            continue;
        const std::optional<std::string> text = content();
        if (!text)
            Fail(*path + ": the " + std::string(run.form->Name()) + " network has no such file");
        if (*path == kStandardOutputName)
            result.out = *text;
        else
            result.files.push_back({*path, *text});
    }
    if (choices.plotPath)
        result.plot = MakePlotData(run, *choices.plotPath);
    if (choices.reportPath)
        result.report = ReportData{*choices.reportPath, run.design, run.choices, separator};
    if (choices.standardOutputExport)
        return;
    if (formatName == "table") {
        const std::string formDesign = FormatFormDesign(run, separator);
        result.out = (formDesign.empty() ? FormatTable(design) : formDesign) +
                     FormatAnalysisTable(run, separator);
    } else
        result.out = DesignText(
            design, formatName,
            forms::AnalysisJson(*run.form, study, run.tolerance, run.choices.targetDb, run.yield));
}

} // namespace

ProgramResult RunProgram(const QStringList& arguments, const WorkLimits& limits)
{
    const Options options(limits);
    QCommandLineParser parser;
    options.AddTo(parser);

    ProgramResult result;
    if (!parser.parse(arguments))
        return UsageError(parser.errorText().toStdString());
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
        return UsageError("unexpected argument: " +
                          parser.positionalArguments().first().toStdString());

    const std::string formatName = options.Value(parser, options.format, "table");
    if (formatName != "table" && formatName != "csv" && formatName != "json")
        return UsageError("--format: expected table, csv or json");

    try {
        const std::optional<forms::Project> project = options.projectOptions.Read(parser);
        const std::optional<std::string> savePath = options.projectOptions.SavePath(parser);
        const DesignDefaults defaults = options.Defaults(project);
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
                ? ReadSeparator(parser.value(options.separator).toStdString())
                : ReadUserDecimalSeparator();

        const std::optional<AnalysisChoices> choices = options.analysisOptions.Read(
            parser, parser.isSet(options.format), project ? &project->choices : nullptr);

        if (choices) {
            const forms::DesignInput design{static_cast<int>(inputs.nSections), inputs.dLowFreq,
                                            inputs.dHighFreq, inputs.dCapacitanceNf};
            if (const auto refusal = choices->form->RefusesDesign(design, choices->analysis))
                Fail(*refusal);
        }
        const Design design = CalculateDesign(inputs, decimalSeparator);
        CheckDesignFinite(design);
        if (choices)
            AddAnalysis(design, *choices, formatName, decimalSeparator, result);
        else
            result.out = DesignText(design, formatName, {});
        if (savePath) {
            const forms::Project saved{{static_cast<int>(inputs.nSections), inputs.dLowFreq,
                                        inputs.dHighFreq, inputs.dCapacitanceNf},
                                       choices ? choices->analysis : forms::Choices{},
                                       ProjectOptions::StockPath(parser, project)};
            result.files.push_back({*savePath, ProjectOptions::Text(*savePath, saved)});
        }
    } catch (const Refusal& refusal) {
        return UsageError(refusal.text);
    } catch (const forms::Unbuildable& refusal) {
        return UsageError(refusal.what());
    }
    return result;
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
