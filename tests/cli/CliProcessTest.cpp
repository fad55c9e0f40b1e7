// SPDX-License-Identifier: GPL-3.0-or-later
// quadrature-calc as a whole process: formats, refusals, usage errors.
#include "QuadratureNetwork.h"
#include "SeparatorOption.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>

#include <string>
#include <vector>

namespace {

// Runs the program as a child with a chosen locale and compares its output with the same
// calculation done inside the test. RunCalc supplies the process side, while Calculate calls
// CQuadratureNetwork directly and supplies the expected numbers. Doubles are compared for
// equality, so the printed texts must carry enough digits to restore each value. The separator
// rules are checked both through the process and by direct calls of SeparatorRefusal, which can
// take byte sequences that are not valid UTF-8.
struct Result
{
    int exitCode;
    std::string out;
    std::string err;
};

// Waits at most 30 seconds. The locale is a parameter because the default decimal separator
// follows it; LC_ALL is used since it overrides the other locale variables.
Result RunCalc(const QStringList& arguments, const QString& locale = QStringLiteral("C.UTF-8"))
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), locale);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(QUADRATURE_CALC_PATH), arguments);
    process.waitForFinished(30000);
    // A crashed child has no meaningful exit code, so -1 stands in, which matches none of the
    // expected statuses.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
}

// What the network computes for one design; index 0 belongs to section 1, and resistances are in
// kOhm as in the output.
struct Reference
{
    std::vector<double> freqs;
    std::vector<double> resistances;
    double suppression;
};

Reference Calculate(int n, double low, double high, double capacitance)
{
    // The network writes through plain pointers, so both vectors must already have n elements when
    // it is called.
    Reference reference{std::vector<double>(static_cast<std::size_t>(n)),
                        std::vector<double>(static_cast<std::size_t>(n)), 0.0};
    CQuadratureNetwork network;
    reference.suppression = network.Calculate(n, low, high, capacitance, reference.freqs.data(),
                                              reference.resistances.data());
    return reference;
}

TEST(CliProcess, TableOfTheDefaults)
{
    const Result result = RunCalc({"--separator", ","});
    EXPECT_EQ(0, result.exitCode);
    EXPECT_EQ("", result.err);
    // Pins the first two lines and the start of the third; the blanks before F (Hz) are part of
    // the expected layout.
    EXPECT_EQ(0u, result.out.find("Sup (dB) 40,4\n      F (Hz)  R (kOhm)\nF1 = "));
}

TEST(CliProcess, SeparatorFollowsTheLocaleByDefault)
{
    // No arguments are given, so the environment alone decides between point and comma.
    EXPECT_EQ(0u, RunCalc({}, "C.UTF-8").out.find("Sup (dB) 40.4\n"));
    EXPECT_EQ(0u, RunCalc({}, "de_DE.UTF-8").out.find("Sup (dB) 40,4\n"));
}

TEST(CliProcess, CsvNumbersReadBackExactly)
{
    const Result result = RunCalc({"-f", "csv", "-n", "5", "-l", "100", "-u", "5000", "-c", "10"});
    ASSERT_EQ(0, result.exitCode);
    const Reference reference = Calculate(5, 100.0, 5000.0, 10.0);
    // The text ends in a newline, which would otherwise add an empty last piece to the count.
    const QStringList lines = QString::fromStdString(result.out).split('\n', Qt::SkipEmptyParts);
    // One header and five sections.
    ASSERT_EQ(6, lines.size());
    EXPECT_EQ(QString("section,f_hz,r_kohm"), lines[0]);
    for (int j = 1; j <= 5; ++j) {
        const QStringList fields = lines[j].split(',');
        // A decimal comma would split a number in two and raise this count.
        ASSERT_EQ(3, fields.size());
        EXPECT_EQ(QString::number(j), fields[0]);
        // Exact equality, not a tolerance: a value printed with too few digits reads back as a
        // neighbouring double and fails.
        EXPECT_EQ(reference.freqs[static_cast<std::size_t>(j - 1)],
                  std::stod(fields[1].toStdString()));
        EXPECT_EQ(reference.resistances[static_cast<std::size_t>(j - 1)],
                  std::stod(fields[2].toStdString()));
    }
}

TEST(CliProcess, JsonHasTheDocumentedShapeAndExactNumbers)
{
    // The comma may show up only in the _text members; the numbers themselves must keep the point
    // for the JSON to parse.
    const Result result = RunCalc({"--format", "json", "-s", ","});
    ASSERT_EQ(0, result.exitCode);
    // Checked in the raw text because a parsed object no longer shows the order of its keys. It
    // also pins the defaults: 4 sections, 300 to 3000 Hz, 22 nF.
    EXPECT_EQ(0u, result.out.find("{\"inputs\":{\"sections\":4,\"low_hz\":300,\"high_hz\":3000,"
                                  "\"capacitance_nf\":22},\"suppression_db\":"));
    const QJsonObject root =
        QJsonDocument::fromJson(QByteArray::fromStdString(result.out)).object();
    const Reference reference = Calculate(4, 300.0, 3000.0, 22.0);
    EXPECT_EQ(reference.suppression, root["suppression_db"].toDouble());
    EXPECT_EQ(QString("40,4"), root["suppression_text"].toString());
    const QJsonArray sections = root["sections"].toArray();
    ASSERT_EQ(4, sections.size());
    for (int i = 0; i < 4; ++i) {
        const QJsonObject section = sections[i].toObject();
        EXPECT_EQ(QString("F%1 =").arg(i + 1), section["label"].toString());
        EXPECT_EQ(reference.freqs[static_cast<std::size_t>(i)], section["f_hz"].toDouble());
        EXPECT_EQ(reference.resistances[static_cast<std::size_t>(i)], section["r_kohm"].toDouble());
        EXPECT_TRUE(section["f_text"].toString().contains(','));
        EXPECT_TRUE(section["r_text"].toString().contains(','));
    }
}

TEST(CliProcess, RefusedValuesUseTheWindowMessages)
{
    // The first six rows fail while the text is read as a number or held against the section
    // limit, the next ones on the relation between values. Equal edges, 300 and 300, are refused
    // like reversed ones.
    const struct
    {
        QStringList arguments;
        const char* message;
    } cases[] = {
        {{"-n", "60"}, "quadrature-calc: --sections: Please enter an integer between 1 and 50.\n"},
        {{"--sections", "12a"}, "quadrature-calc: --sections: Please enter a positive integer.\n"},
        {{"-l", "abc"}, "quadrature-calc: --low: Please enter a number.\n"},
        {{"--high", "3000,5"}, "quadrature-calc: --high: Please enter a number.\n"},
        {{"-c", "inf"}, "quadrature-calc: --capacitance: Please enter a number.\n"},
        {{"-u", "1e999"}, "quadrature-calc: --high: Please enter a number.\n"},
        // Outside the working domain 0 < low < high, capacitance > 0.
        {{"-l", "-5"}, "quadrature-calc: --low: the lower band edge must be greater than zero\n"},
        {{"-l", "0"}, "quadrature-calc: --low: the lower band edge must be greater than zero\n"},
        {{"-l", "4000", "-u", "200"},
         "quadrature-calc: --high: the upper band edge must be greater than the lower one\n"},
        {{"-l", "300", "-u", "300"},
         "quadrature-calc: --high: the upper band edge must be greater than the lower one\n"},
        {{"-c", "-22"},
         "quadrature-calc: --capacitance: the capacitor must be greater than zero\n"},
        {{"-c", "0"}, "quadrature-calc: --capacitance: the capacitor must be greater than zero\n"},
        // Separators that would corrupt the table or the JSON texts.
        {{"-s", "\n"}, "quadrature-calc: --separator: a control character cannot be a separator\n"},
        {{"-s", "\x7f"},
         "quadrature-calc: --separator: a control character cannot be a separator\n"},
        {{"-s", "\u0085"},
         "quadrature-calc: --separator: a control character cannot be a separator\n"},
        {{"-s", "\uFFFD"}, "quadrature-calc: --separator: not valid UTF-8\n"},
    };
    for (const auto& row : cases) {
        const Result result = RunCalc(row.arguments);
        EXPECT_EQ(2, result.exitCode) << row.message;
        // The messages here hold the program's name and the newline, so standard error must match
        // to the last byte.
        EXPECT_EQ(row.message, result.err);
        EXPECT_EQ("", result.out) << row.message;
    }
}

TEST(CliProcess, UsageErrorsAreOneLineAndStatusTwo)
{
    // The last two arguments contain a newline themselves; a message that quoted them unchanged
    // would spread over two lines.
    for (const QStringList& arguments :
         {QStringList{"--bogus"}, QStringList{"stray"}, QStringList{"-n"}, QStringList{"-f", "xml"},
          QStringList{"-s", ",,"}, QStringList{"a\nb"}, QStringList{"--x\ny"}}) {
        const Result result = RunCalc(arguments);
        EXPECT_EQ(2, result.exitCode) << arguments.join(' ').toStdString();
        EXPECT_EQ("", result.out);
        // Ends the test on an empty text, where size() - 1 below would wrap around.
        ASSERT_FALSE(result.err.empty());
        // The first newline must also be the last character, which means exactly one complete
        // line.
        EXPECT_EQ(result.err.size() - 1, result.err.find('\n')) << result.err;
        EXPECT_EQ(0u, result.err.find("quadrature-calc: ")) << result.err;
    }
}

// Separators that need escaping in JSON or take several bytes: the JSON stays
// valid and carries the separator, and the table's columns line up by
// characters, not bytes.
TEST(CliProcess, SeparatorsThatNeedCareKeepJsonValidAndColumnsAligned)
{
    // The quote and the backslash need escaping in JSON; the other three take two or three bytes
    // in UTF-8.
    for (const char* separator : {"\"", "\\", "\u066B", "\u00B7", "\u2396"}) {
        const QString sep = QString::fromUtf8(separator);
        const Result json = RunCalc({"-f", "json", "-s", sep});
        ASSERT_EQ(0, json.exitCode) << separator;
        QJsonParseError error{};
        const QJsonDocument document =
            QJsonDocument::fromJson(QByteArray::fromStdString(json.out), &error);
        ASSERT_EQ(QJsonParseError::NoError, error.error) << separator << " " << json.out;
        const QJsonObject root = document.object();
        // The parser has undone the escaping, so the text must hold the bare separator again.
        EXPECT_EQ(QString("40") + sep + "4", root["suppression_text"].toString()) << separator;
        EXPECT_TRUE(root["sections"].toArray()[0].toObject()["f_text"].toString().contains(sep));

        const Result table = RunCalc({"-s", sep});
        ASSERT_EQ(0, table.exitCode) << separator;
        const QStringList lines = QString::fromStdString(table.out).split('\n', Qt::SkipEmptyParts);
        // The suppression line, the header and the four default sections.
        ASSERT_EQ(6, lines.size()) << table.out;
        // QString counts UTF-16 units, and each of these separators is one unit. U+2396 therefore
        // counts as 1 here, though it adds three bytes to the output.
        for (int i = 2; i < lines.size(); ++i)
            EXPECT_EQ(lines[1].size(), lines[i].size()) << separator << "\n" << table.out;
    }
}

TEST(SeparatorRefusal, OnlyOnePrintableCharacterInValidUtf8)
{
    const struct
    {
        const char* text;
        bool accepted;
    } cases[] = {
        {",", true},
        {"\xD9\xAB", true},         // U+066B, two bytes
        {"\xE2\x8E\x96", true},     // U+2396, three bytes
        {"\xF0\x9F\x98\x80", true}, // U+1F600, four bytes
        {"", false},
        {",,", false},
        {"\n", false},
        {"\x7F", false},
        {"\xC2\x85", false}, // U+0085, a C1 control
        {"\xFF", false},
        {"\xC3", false},             // a lead byte alone
        {"\xC3(", false},            // lead byte, then no continuation
        {"\xC0\xAE", false},         // overlong "."
        {"\xE0\x80\xAE", false},     // overlong "."
        {"\xED\xA0\x80", false},     // a surrogate
        {"\xF4\x90\x80\x80", false}, // above U+10FFFF
        {"\xEF\xBF\xBD", false},     // U+FFFD, what undecodable bytes become
    };
    // An empty result means accepted; a refusal carries a value, hence the negation.
    for (const auto& row : cases)
        EXPECT_EQ(row.accepted, !SeparatorRefusal(row.text).has_value()) << '"' << row.text << '"';
}

TEST(CliProcess, HelpAllPrintsQtsFullHelp)
{
    const Result result = RunCalc({"--help-all"});
    EXPECT_EQ(0, result.exitCode);
    EXPECT_NE(std::string::npos, result.out.find("--sections")) << result.out;
    EXPECT_NE(std::string::npos, result.out.find("--help-all")) << result.out;
    // Asking for help must not also print the design.
    EXPECT_EQ(std::string::npos, result.out.find("Sup (dB)")) << result.out;
}

// Output that cannot be written is an error, whatever was asked for.
TEST(CliProcess, FailedWriteIsReportedWithStatusOne)
{
    for (const QStringList& arguments :
         {QStringList{}, QStringList{"-h"}, QStringList{"--help-all"}, QStringList{"-v"}}) {
        // RunCalc captures standard output, so the process is set up by hand here to send it
        // elsewhere.
        QProcess process;
        // Writes to this Linux device fail with a full-disk error. The redirection has to be set
        // before the start.
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
        process.start(QStringLiteral(QUADRATURE_CALC_PATH), arguments);
        process.waitForFinished(30000);
        EXPECT_EQ(QProcess::NormalExit, process.exitStatus());
        // Status 1 keeps a failed write apart from refused input, which ends with 2.
        EXPECT_EQ(1, process.exitCode()) << arguments.join(' ').toStdString();
        EXPECT_EQ("quadrature-calc: write error: No space left on device\n",
                  process.readAllStandardError().toStdString());
    }
}

TEST(CliProcess, Version)
{
    const Result result = RunCalc({"--version"});
    EXPECT_EQ(0, result.exitCode);
    // EXPECTED_VERSION is joined to the neighbouring literals by the compiler, so the build must
    // define it as a quoted string.
    EXPECT_EQ("quadrature-calc " EXPECTED_VERSION "\n", result.out);
}

} // namespace
