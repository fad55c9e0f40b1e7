// quadrature-calc: one design from the command line, with the window's
// calculator, field rules and result texts, as a table, CSV or JSON.
// Exit status: 0 on success, 2 on a refused value or a usage error (one line
// on standard error, nothing on standard output).
#include "DecimalSeparator.h"
#include "DesignLimits.h"
#include "DesignOutput.h"
#include "FieldRules.h"
#include "Version.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <string>

namespace {

using namespace design_limits;

constexpr int kUsageError = 2;

struct Refusal
{
    std::string text;
};

[[noreturn]] void Fail(const std::string& text)
{
    throw Refusal{text};
}

std::string Value(const QCommandLineParser& parser, const QCommandLineOption& option,
                  const std::string& fallback)
{
    return parser.isSet(option) ? parser.value(option).toStdString() : fallback;
}

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

std::uint32_t ReadSections(const std::string& text)
{
    const auto value = field_rules::ReadUnsigned(text);
    if (!value)
        Fail("--sections: " + std::string(field_rules::kPositiveIntegerMessage));
    if (!field_rules::InRange(*value, kMinSections, kMaxSections))
        Fail("--sections: " + field_rules::RangeMessage(kMinSections, kMaxSections));
    return *value;
}

double ReadNumber(const char* name, const std::string& text)
{
    const auto value = field_rules::ReadDouble(text);
    if (!value)
        Fail(std::string(name) + ": " + std::string(field_rules::kNumberMessage));
    return *value;
}

std::string ReadSeparator(const std::string& text)
{
    const std::string separator = SeparatorFromSetting(text);
    if (separator != text)
        Fail("--separator: expected one character");
    return separator;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(QUADRATURE_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Designs an RC polyphase (90-degree) network: section frequencies, resistances and\n"
        "suppression for a band, a section count and a common capacitor."));
    const std::string defaultSections = field_rules::WriteUnsigned(kDefaultSections);
    const std::string defaultLow = field_rules::WriteDouble(kDefaultLowHz);
    const std::string defaultHigh = field_rules::WriteDouble(kDefaultHighHz);
    const std::string defaultCapacitance = field_rules::WriteDouble(kDefaultCapacitanceNf);
    const QCommandLineOption sections(
        {"n", "sections"},
        Text("Number of sections, " + field_rules::WriteUnsigned(kMinSections) + " to "
             + field_rules::WriteUnsigned(kMaxSections) + " (default " + defaultSections + ")."),
        "N");
    const QCommandLineOption low({"l", "low"}, Text("Lower band edge in Hz (default " + defaultLow + ")."),
                                 "HZ");
    const QCommandLineOption high({"u", "high"},
                                  Text("Upper band edge in Hz (default " + defaultHigh + ")."), "HZ");
    const QCommandLineOption capacitance(
        {"c", "capacitance"}, Text("Capacitor in nF (default " + defaultCapacitance + ")."), "NF");
    const QCommandLineOption format({"f", "format"}, "Output: table, csv or json (default table).", "FORMAT");
    const QCommandLineOption separator({"s", "separator"},
                                       "Decimal separator of the texts (default: the locale's).", "C");
    parser.addOptions({sections, low, high, capacitance, format, separator});
    parser.addHelpOption();
    parser.addVersionOption();

    const std::string programName = QCoreApplication::applicationName().toStdString();
    auto usageError = [&](const std::string& text) {
        std::fprintf(stderr, "%s: %s\n", programName.c_str(), text.c_str());
        return kUsageError;
    };

    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(parser.errorText().toStdString());
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();
    if (!parser.positionalArguments().isEmpty())
        return usageError("unexpected argument: " + parser.positionalArguments().first().toStdString());

    const std::string formatName = Value(parser, format, "table");
    if (formatName != "table" && formatName != "csv" && formatName != "json")
        return usageError("--format: expected table, csv or json");

    try {
        DesignInputs inputs{};
        inputs.nSections = ReadSections(Value(parser, sections, defaultSections));
        inputs.dLowFreq = ReadNumber("--low", Value(parser, low, defaultLow));
        inputs.dHighFreq = ReadNumber("--high", Value(parser, high, defaultHigh));
        inputs.dCapacitanceNf = ReadNumber("--capacitance", Value(parser, capacitance, defaultCapacitance));
        const std::string decimalSeparator = parser.isSet(separator)
                                                 ? ReadSeparator(parser.value(separator).toStdString())
                                                 : ReadUserDecimalSeparator();

        const Design design = CalculateDesign(inputs, decimalSeparator);
        const std::string output = formatName == "csv"    ? FormatCsv(design)
                                   : formatName == "json" ? FormatJson(design)
                                                          : FormatTable(design);
        std::fwrite(output.data(), 1, output.size(), stdout);
    } catch (const Refusal& refusal) {
        return usageError(refusal.text);
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
