// SPDX-License-Identifier: GPL-3.0-or-later
// --report as a whole process. With a stand-in module: what quadrature-calc
// hands over (the run's design, choices and seed), the names it refuses, and
// failures that name the file asked for and leave nothing behind. With the
// real module: the HTML page is self-contained and carries the run's own
// numbers (read back from the same run's JSON and BOM), and the PDF is a PDF.
#include "CalcProcess.h"
#include "ModuleInstall.h"
#include "ReportApi.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <optional>
#include <string>
#include <vector>

namespace {

using calc_process::ReadFile;
using calc_process::RunCalc;
using module_install::Files;
using module_install::Install;
using module_install::KeyValues;
using module_install::RunIn;

const QString kRefusal =
    QStringLiteral("quadrature-calc: --report: expected a file name ending in .html or .pdf\n");

TEST(ReportOption, HandsTheRunsDesignChoicesAndSeedToTheModule)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString program = Install(root, "cli", "ui", FAKE_PLOT_MODULE_PATH);
    const calc_process::Run run = RunIn(root, program,
                                        {"-n",
                                         "5",
                                         "-l",
                                         "250",
                                         "-u",
                                         "3400",
                                         "-c",
                                         "15",
                                         "--tolerance-r",
                                         "1.5",
                                         "--tolerance-c",
                                         "2",
                                         "--trials",
                                         "64",
                                         "--seed",
                                         "7",
                                         "--separator",
                                         ",",
                                         "--plot",
                                         "rejection.svg",
                                         "--report",
                                         "report.PDF"});
    ASSERT_EQ(0, run.exitCode) << run.err;
    EXPECT_EQ("", run.err);
    EXPECT_EQ(0u, run.out.find("Sup (dB) ")) << "the table as without --report";
    EXPECT_EQ((QStringList{"rejection.svg", "report.PDF"}), Files(root));

    const auto report = KeyValues(ReadFile(QDir(root.path()).filePath("report.PDF")));
    EXPECT_EQ("stand-in", report.at("application")) << "made in the module's application";
    const QFileInfo made(QDir(root.path()), QString::fromStdString(report.at("path")));
    EXPECT_TRUE(made.fileName().startsWith('.')) << "made beside the file, then renamed";
    EXPECT_TRUE(made.fileName().endsWith("report.PDF")) << made.fileName().toStdString();
    // The values typed above.
    EXPECT_EQ("5 250 3400 15", report.at("design"));
    EXPECT_EQ("polyphase", report.at("form"));
    EXPECT_EQ("1.5 2", report.at("tolerance"));
    EXPECT_EQ("64", report.at("trials"));
    EXPECT_EQ("7", report.at("seed"));
    EXPECT_EQ(",", report.at("separator"));
    // The plot was drawn in the same application.
    EXPECT_EQ("stand-in", KeyValues(ReadFile(root.filePath("rejection.svg"))).at("application"));
}

TEST(ReportOption, RefusesAnyOtherName)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString program = Install(root, "cli", "ui", FAKE_PLOT_MODULE_PATH);
    for (const char* name : {"report.txt", "report", "-", "report.svg", "report.html.bak", ""}) {
        SCOPED_TRACE(name);
        const calc_process::Run run = RunIn(root, program, {"--report", name});
        EXPECT_EQ(2, run.exitCode);
        EXPECT_EQ(kRefusal.toStdString(), run.err);
        EXPECT_EQ("", run.out);
        EXPECT_EQ(QStringList{}, Files(root));
    }
}

// A report that cannot be made ends the run with one line, and writes no
// file: neither the report nor the other exports.
TEST(ReportOption, FailuresNameTheReportsFileAndWriteNothing)
{
    const struct
    {
        const char* name;
        QString module;
        QStringList arguments;
        std::string message;
    } cases[] = {
        {"no module",
         "",
         {"--report", "report.html"},
         "quadrature-calc: --report: the analysis module " QUADRATURE_ANALYSIS_MODULE
         " was not found in "},
        {"a module without an application",
         NO_PLOT_MODULE_PATH,
         {"--report", "report.html"},
         "quadrature-calc: --report: the analysis module "},
        {"the module refuses",
         FAKE_PLOT_MODULE_PATH,
         {"--report", "report.html", "--target", "13"},
         "quadrature-calc: --report: the stand-in refuses a target of 13 dB\n"},
        {"the module finds its disk full",
         FAKE_PLOT_MODULE_PATH,
         {"--report", "report.html", "--target", "14"},
         "quadrature-calc: write error: report.html: No space left on device\n"},
        {"a folder in the way",
         FAKE_PLOT_MODULE_PATH,
         {"--report", "folder.pdf"},
         "quadrature-calc: write error: folder.pdf: Is a directory\n"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        const QString program = Install(root, "cli", "ui", row.module);
        ASSERT_TRUE(QDir(root.path()).mkdir("folder.pdf"));
        const calc_process::Run run =
            RunIn(root, program, QStringList{"--bom", "parts.csv"} + row.arguments);
        EXPECT_EQ(1, run.exitCode);
        EXPECT_EQ(0u, run.err.find(row.message)) << run.err;
        EXPECT_EQ(run.err.size() - 1, run.err.find('\n')) << "one line: " << run.err;
        EXPECT_EQ("", run.out);
        EXPECT_EQ(QStringList{}, Files(root)) << "no report, no BOM, no temporary file";
        EXPECT_EQ(QStringList{}, QDir(root.filePath("folder.pdf")).entryList(QDir::NoDotAndDotDot));
    }
}

// The real module, when it is built and writes reports.
bool ReportingModule()
{
    const QString path = QStringLiteral(REAL_ANALYSIS_MODULE_PATH);
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    QLibrary library(path);
    return library.load() && library.resolve(kWriteReportSymbol) != nullptr;
}

// A design with every section of the report: E24 parts, tolerances, a
// target and a yield goal, few trials, a seed of its own.
const QStringList kStudy = {"-n",
                            "5",
                            "-l",
                            "250",
                            "-u",
                            "3400",
                            "-c",
                            "15",
                            "--resistors",
                            "E24",
                            "--tolerance-r",
                            "1",
                            "--tolerance-c",
                            "2",
                            "--trials",
                            "300",
                            "--seed",
                            "7",
                            "--target",
                            "45",
                            "--yield",
                            "90"};

std::string Unescaped(QString text)
{
    text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&#39;", "'");
    return text.replace("&amp;", "&").toStdString();
}

// The rows of the tables of the report's section under heading, as texts,
// the header row of each table included.
std::vector<std::vector<std::string>> SectionRows(const std::string& html, const char* heading)
{
    const QString page = QString::fromStdString(html);
    const qsizetype start = page.indexOf(QStringLiteral("<h2>") + heading + "</h2>");
    const qsizetype end = page.indexOf(QStringLiteral("</section>"), start);
    EXPECT_GE(start, 0) << heading;
    if (start < 0 || end < 0)
        return {};
    const QString section = page.mid(start, end - start);
    static const QRegularExpression row(QStringLiteral("<tr>(.*?)</tr>"),
                                        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression cell(QStringLiteral("<t[dh][^>]*>(.*?)</t[dh]>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    std::vector<std::vector<std::string>> rows;
    for (const QRegularExpressionMatch& r : row.globalMatch(section)) {
        rows.emplace_back();
        for (const QRegularExpressionMatch& c : cell.globalMatch(r.captured(1)))
            rows.back().push_back(Unescaped(c.captured(1)));
    }
    return rows;
}

// The value labelled label in a section's rows of labels and values (one
// pair a row, or two side by side).
std::string ValueOf(const std::vector<std::vector<std::string>>& rows, const std::string& label)
{
    for (const std::vector<std::string>& row : rows)
        for (std::size_t i = 0; i + 1 < row.size(); i += 2)
            if (row[i] == label)
                return row[i + 1];
    return "(no row " + label + ")";
}

// The leading number of a text as the report writes it ("." as the point).
double Leading(const std::string& text)
{
    return QString::fromStdString(text).section(' ', 0, 0).toDouble();
}

// A figure cut toward zero to a step, as the window cuts (present's
// FormatFixed): the text's number never lies above the figure (positive
// here), and less than two steps below it: one for the cut, and one more
// where the multiplication by the step's power of ten in double falls short
// (3.05 cut to three decimals is 3.049).
void ExpectCutOf(double figure, const std::string& text, double step)
{
    const double shown = Leading(text);
    EXPECT_LE(shown, figure) << std::setprecision(17) << text << " of " << figure;
    EXPECT_GT(shown, figure - 2.0 * step) << std::setprecision(17) << text << " of " << figure;
}

std::vector<std::vector<std::string>> CsvRows(const std::string& csv)
{
    std::vector<std::vector<std::string>> rows;
    for (const QString& line : QString::fromStdString(csv).split('\n', Qt::SkipEmptyParts)) {
        rows.emplace_back(1);
        bool quoted = false;
        for (const QChar c : line) {
            if (c == '"')
                quoted = !quoted;
            else if (c == ',' && !quoted)
                rows.back().emplace_back();
            else
                rows.back().back() += QString(c).toStdString() + (c == ',' ? " " : "");
        }
    }
    return rows;
}

TEST(ReportOption, HtmlPageStandsAloneWithTheRunsNumbers)
{
    if (!ReportingModule())
        GTEST_SKIP() << "the analysis module is not built or does not write reports";
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString path = root.filePath("report.html");
    const calc_process::Run run = RunCalc(kStudy + QStringList{"--report", path});
    ASSERT_EQ(0, run.exitCode) << run.err;
    EXPECT_EQ("", run.err) << "the offscreen drawing says nothing of itself";
    const std::string html = ReadFile(path);
    ASSERT_FALSE(html.empty());

    // Nothing from outside the page: no address, no file, no script; the
    // only references are to the drawings' own gradients.
    for (const char* outside : {"http:", "https:", "file:", "src=", "<link", "<script", "@import"})
        EXPECT_EQ(std::string::npos, html.find(outside)) << outside;
    const QString page = QString::fromStdString(html);
    EXPECT_EQ(page.count("url("), page.count("url(#"));
    // Each of the window's charts drawn into the page.
    // The command line's report speaks its language, English.
    for (const char* chart :
         {"Rejection", "Transfer", "Phase and amplitude", "Number of sections", "Noise"})
        EXPECT_NE(std::string::npos,
                  html.find(std::string("<figure aria-label=\"") + chart + "\">\n<svg"))
            << chart;

    const calc_process::Run json = RunCalc(kStudy + QStringList{"-f", "json"});
    ASSERT_EQ(0, json.exitCode) << json.err;
    const QJsonObject object = calc_process::ParseObject(json.out);

    // The design's sections as the command line's table prints them; each
    // text the figure cut to its decimals (one for hertz, three for kOhm).
    const auto design = SectionRows(html, "Design");
    const QJsonArray sections = object["sections"].toArray();
    const auto header = std::find(design.begin(), design.end(),
                                  std::vector<std::string>{"Section", "F (Hz)", "R (kOhm)"});
    ASSERT_NE(design.end(), header);
    ASSERT_EQ(sections.size(), design.end() - header - 1);
    for (qsizetype i = 0; i < sections.size(); ++i) {
        const QJsonObject section = sections[i].toObject();
        const std::vector<std::string>& row = *(header + 1 + i);
        SCOPED_TRACE(i);
        ASSERT_EQ(3u, row.size());
        EXPECT_EQ(std::to_string(i + 1), row[0]);
        EXPECT_EQ(section["f_text"].toString().toStdString(), row[1]);
        EXPECT_EQ(section["r_text"].toString().toStdString(), row[2]);
        ExpectCutOf(section["f_hz"].toDouble(), row[1], 0.1);
        ExpectCutOf(section["r_kohm"].toDouble(), row[2], 0.001);
    }
    EXPECT_EQ(object["suppression_text"].toString().toStdString() + " dB",
              ValueOf(design, "Rejection"));

    // The parts: each section's chosen resistor and capacitor as themselves,
    // its built frequency and error cut to the window's decimals.
    const QJsonObject analysis = object["analysis"].toObject();
    const QJsonArray parts = analysis["parts"].toArray();
    const auto table = SectionRows(html, "Parts by section");
    ASSERT_EQ(parts.size() + 1, static_cast<qsizetype>(table.size()));
    const std::vector<std::string>& headers = table.front();
    const auto column = [&](const char* heading) {
        const auto found = std::find(headers.begin(), headers.end(), heading);
        EXPECT_NE(headers.end(), found) << heading;
        return static_cast<std::size_t>(found - headers.begin());
    };
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QJsonObject part = parts[i].toObject();
        const std::vector<std::string>& row = table[static_cast<std::size_t>(i + 1)];
        SCOPED_TRACE(i);
        EXPECT_EQ(std::to_string(part["section"].toInt()), row[column("Section")]);
        EXPECT_EQ(part["r_ohm"].toDouble(), Leading(row[column("Resistor, Ω")]));
        EXPECT_EQ(part["c_nf"].toDouble(), Leading(row[column("Capacitor, nF")]));
        ExpectCutOf(part["f_hz"].toDouble(), row[column("F of parts, Hz")], 0.01);
    }

    // The tolerance study of the run's seed: its figures, cut to a tenth.
    // Another seed's worst lies elsewhere, so the page tells whose it is.
    const QJsonObject figures = analysis["tolerance"].toObject()["min_rejection_db"].toObject();
    QStringList otherSeed = kStudy;
    otherSeed[otherSeed.indexOf("--seed") + 1] = "1";
    const QJsonObject other =
        calc_process::AnalysisOf(otherSeed)["tolerance"].toObject()["min_rejection_db"].toObject();
    ASSERT_GT(std::fabs(other["worst"].toDouble() - figures["worst"].toDouble()), 0.2);
    const auto tolerance = SectionRows(html, "Tolerances and yield");
    ExpectCutOf(figures["p50"].toDouble(), ValueOf(tolerance, "Median (p50)"), 0.1);
    ExpectCutOf(figures["p10"].toDouble(), ValueOf(tolerance, "10 % of networks worse (p10)"), 0.1);
    ExpectCutOf(figures["worst"].toDouble(), ValueOf(tolerance, "Worst network"), 0.1);

    // The bill of materials, line by line, as --bom writes it.
    const calc_process::Run bom = RunCalc(kStudy + QStringList{"--bom", "-"});
    ASSERT_EQ(0, bom.exitCode) << bom.err;
    const auto lines = CsvRows(bom.out);
    const auto shown = SectionRows(html, "Bill of materials (BOM)");
    ASSERT_EQ(lines.size(), shown.size());
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], shown[i]) << "line " << i;
}

TEST(ReportOption, PdfIsAPdfOfA4Pages)
{
    if (!ReportingModule())
        GTEST_SKIP() << "the analysis module is not built or does not write reports";
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString path = root.filePath("report.pdf");
    const calc_process::Run run = RunCalc(kStudy + QStringList{"--report", path});
    ASSERT_EQ(0, run.exitCode) << run.err;
    EXPECT_EQ("", run.err) << "the offscreen drawing says nothing of itself";
    const std::string pdf = ReadFile(path);
    EXPECT_EQ(0u, pdf.find("%PDF-"));
    const std::size_t end = pdf.find_last_not_of("\r\n");
    ASSERT_NE(std::string::npos, end);
    EXPECT_EQ("%%EOF", pdf.substr(end - 4, 5));
    // Page objects ("/Type /Page", not "/Type /Pages"), each of A4 in points
    // (ISO 216: 210 x 297 mm, 595.28 x 841.89 pt).
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page\\b(?!s)"));
    EXPECT_GE(QString::fromLatin1(QByteArray::fromStdString(pdf)).count(page), 1);
    static const QRegularExpression box(
        QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)"));
    const QRegularExpressionMatch a4 =
        box.match(QString::fromLatin1(QByteArray::fromStdString(pdf)));
    ASSERT_TRUE(a4.hasMatch());
    EXPECT_NEAR(595.28, a4.captured(1).toDouble(), 1.0);
    EXPECT_NEAR(841.89, a4.captured(2).toDouble(), 1.0);
}

} // namespace
