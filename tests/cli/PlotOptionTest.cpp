// SPDX-License-Identifier: GPL-3.0-or-later
// --plot as a whole process. quadrature-calc copied into a folder of its own
// finds a stand-in module where the build tree and the installation keep the
// analysis module, and hands it the plot to draw; without a module that can
// draw, --plot fails plainly. With the real module built and able to draw,
// the plot files are checked as PNG and SVG.
#include "CalcProcess.h"
#include "ModuleInstall.h"
#include "PlotApi.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <map>
#include <string>

#include <sys/stat.h>

namespace {

using calc_process::ReadFile;
using calc_process::RunCalc;

using module_install::Files;
using module_install::Install;
using module_install::RunIn;

// The stand-in's report, "key=value" a line.
std::map<std::string, std::string> Report(const std::string& text)
{
    return module_install::KeyValues(text);
}

// The build tree keeps the module in ui/ beside cli/; an installation in
// <lib>/quadrature relative to <bin>.
TEST(PlotOption, DrawsThroughTheModuleWhereverItIsKept)
{
    const struct
    {
        QString programDir;
        QString moduleDir;
    } layouts[] = {
        {"cli", "ui"},
        {QUADRATURE_INSTALL_BINDIR, QUADRATURE_INSTALL_LIBDIR "/quadrature"},
    };
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.moduleDir.toStdString());
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        const QString program =
            Install(root, layout.programDir, layout.moduleDir, FAKE_PLOT_MODULE_PATH);
        const calc_process::Run run =
            RunIn(root, program,
                  {"-n", "4", "--tolerance-r", "1", "--trials", "64", "--mc-points", "33",
                   "--target", "30", "--plot", "rejection.svg"});
        ASSERT_EQ(0, run.exitCode) << run.err;
        EXPECT_EQ("", run.err);
        EXPECT_EQ(0u, run.out.find("Sup (dB) ")) << "the table as without --plot";

        const auto report = Report(ReadFile(QDir(root.path()).filePath("rejection.svg")));
        EXPECT_EQ("stand-in", report.at("application")) << "drawn in the module's application";
        // Drawn beside the file under a name of its own with the same suffix,
        // then renamed over it.
        const QFileInfo drawn(QDir(root.path()), QString::fromStdString(report.at("path")));
        EXPECT_EQ(QDir(root.path()).canonicalPath(), drawn.dir().canonicalPath());
        EXPECT_TRUE(drawn.fileName().startsWith('.')) << drawn.fileName().toStdString();
        EXPECT_TRUE(drawn.fileName().endsWith("rejection.svg")) << drawn.fileName().toStdString();
        EXPECT_EQ(QStringList{"rejection.svg"}, Files(root));

        EXPECT_EQ("300 3000", report.at("band"));
        EXPECT_EQ("201 150 6000", report.at("design").substr(0, 12)) << "the response's sweep";
        EXPECT_EQ("201 150 6000", report.at("built").substr(0, 12));
        EXPECT_EQ("33 300 3000", report.at("p50").substr(0, 11)) << "the tolerance study's";
        EXPECT_EQ("33 300 3000", report.at("p10").substr(0, 11));
        EXPECT_EQ("30", report.at("target"));
    }
}

TEST(PlotOption, CurvesOfAStudyNotRunAreAbsent)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString program = Install(root, "cli", "ui", FAKE_PLOT_MODULE_PATH);
    const calc_process::Run run = RunIn(root, program, {"--plot", "rejection.png"});
    ASSERT_EQ(0, run.exitCode) << run.err;
    const auto report = Report(ReadFile(QDir(root.path()).filePath("rejection.png")));
    EXPECT_EQ("0", report.at("p50"));
    EXPECT_EQ("0", report.at("p10"));
    EXPECT_EQ("none", report.at("target"));
}

// The all-pass pair's plot: its built response (the JSON's, first point
// compared) and its own tolerance study.
TEST(PlotOption, DrawsTheAllpassPairsCurves)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString program = Install(root, "cli", "ui", FAKE_PLOT_MODULE_PATH);
    const QStringList study = {
        "--topology", "allpass",       "-n", "5",        "--resistors", "E24",         "--points",
        "21",         "--tolerance-c", "1",  "--trials", "64",          "--mc-points", "17"};
    const calc_process::Run run = RunIn(root, program, study + QStringList{"--plot", "pair.svg"});
    ASSERT_EQ(0, run.exitCode) << run.err;
    const calc_process::Run json = RunIn(root, program, study + QStringList{"-f", "json"});
    ASSERT_EQ(0, json.exitCode) << json.err;
    const QJsonObject first = calc_process::ParseObject(json.out)["analysis"]
                                  .toObject()["response"]
                                  .toArray()[0]
                                  .toObject();
    const auto report = Report(ReadFile(QDir(root.path()).filePath("pair.svg")));
    const QStringList built = QString::fromStdString(report.at("built")).split(' ');
    ASSERT_EQ(4, built.size());
    EXPECT_EQ(QStringList({"21", "150", "6000"}), built.mid(0, 3)) << "the response's sweep";
    EXPECT_EQ(first["rejection_db"].toDouble(), built[3].toDouble());
    EXPECT_EQ("17 300 3000", report.at("p50").substr(0, 11));
}

// A plot that cannot be drawn ends the run before any file is written; an
// existing plot stays as it was.
TEST(PlotOption, FailuresWriteNothing)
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
         {},
         "quadrature-calc: --plot: the analysis module " QUADRATURE_ANALYSIS_MODULE
         " was not found in "},
        {"a module that cannot draw",
         NO_PLOT_MODULE_PATH,
         {},
         "quadrature-calc: --plot: the analysis module "},
        {"the drawing fails",
         FAKE_PLOT_MODULE_PATH,
         {"--target", "13"},
         "quadrature-calc: --plot: the stand-in refuses a target of 13 dB\n"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        const QString program = Install(root, "cli", "ui", row.module);
        const QString plot = QDir(root.path()).filePath("rejection.svg");
        {
            QFile file(plot);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("<svg/>");
        }
        const calc_process::Run run =
            RunIn(root, program,
                  QStringList{"--plot", "rejection.svg", "--bom", "parts.csv"} + row.arguments);
        EXPECT_EQ(1, run.exitCode);
        EXPECT_EQ(0u, run.err.find(row.message)) << run.err;
        EXPECT_EQ(run.err.size() - 1, run.err.find('\n')) << "one line: " << run.err;
        EXPECT_EQ("", run.out);
        EXPECT_EQ("<svg/>", ReadFile(plot));
        EXPECT_EQ(QStringList{"rejection.svg"}, Files(root));
    }
}

// Everything in folder: files, folders, links, FIFOs, hidden or not.
QStringList AllEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// The system's temporary folder for the runs, one of the test's own while
// this lives.
class TemporaryFolderSetting
{
public:
    explicit TemporaryFolderSetting(const QString& folder) : m_old(qgetenv("TMPDIR"))
    {
        QDir().mkpath(folder);
        qputenv("TMPDIR", folder.toLocal8Bit());
    }
    ~TemporaryFolderSetting()
    {
        if (m_old.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_old);
    }

private:
    QByteArray m_old;
};

// A plot that cannot be written is a write error that names the plot's file
// as given, never the temporary file it was drawn into, and leaves nothing
// behind.
TEST(PlotOption, WriteFailuresNameThePlotsFile)
{
    const struct
    {
        QString path;
        QStringList arguments;
        std::string message;
    } cases[] = {
        {"rejection.png", // the stand-in finds its disk full
         {"--target", "14"},
         "quadrature-calc: write error: rejection.png: No space left on device\n"},
        {"out.png", {}, "quadrature-calc: write error: out.png: Is a directory\n"},
        {"full.png", // a link to /dev/full
         {},
         "quadrature-calc: write error: full.png: No space left on device\n"},
    };
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString program = Install(root, "cli", "ui", FAKE_PLOT_MODULE_PATH);
    ASSERT_TRUE(QDir(root.path()).mkdir("out.png"));
    ASSERT_TRUE(QFile::link("/dev/full", root.filePath("full.png")));
    const QString temporaryFolder = QDir(root.path()).filePath("tmp");
    const TemporaryFolderSetting setting(temporaryFolder);
    for (const auto& row : cases) {
        SCOPED_TRACE(row.path.toStdString());
        const calc_process::Run run =
            RunIn(root, program, QStringList{"--plot", row.path} + row.arguments);
        EXPECT_EQ(1, run.exitCode);
        EXPECT_EQ(row.message, run.err);
        EXPECT_EQ("", run.out);
        EXPECT_EQ((QStringList{"cli", "full.png", "out.png", "tmp", "ui"}),
                  AllEntries(root.path()));
        EXPECT_EQ(QStringList{}, AllEntries(temporaryFolder));
        EXPECT_EQ(QStringList{}, AllEntries(root.filePath("out.png")));
    }
    EXPECT_TRUE(QFileInfo(root.filePath("full.png")).isSymLink());
}

// A FIFO gets the plot drawn into a temporary file of the temporary folder,
// which does not stay; the FIFO stays a FIFO.
TEST(PlotOption, DrawsIntoAFifo)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString program = Install(root, "cli", "ui", FAKE_PLOT_MODULE_PATH);
    const QString temporaryFolder = QDir(root.path()).filePath("tmp");
    const TemporaryFolderSetting setting(temporaryFolder);
    const QString fifo = QDir(root.path()).filePath("rejection.svg");
    ASSERT_EQ(0, mkfifo(fifo.toLocal8Bit().constData(), 0600));
    calc_process::Run run;
    const auto report = Report(calc_process::ReadFifoWhile(fifo, [&] {
        run = RunIn(root, program, {"-n", "4", "--plot", "rejection.svg"});
    }));
    EXPECT_EQ(0, run.exitCode) << run.err;
    EXPECT_EQ("stand-in", report.at("application"));
    const QFileInfo drawn(QString::fromStdString(report.at("path")));
    EXPECT_EQ(QDir(temporaryFolder).canonicalPath(), drawn.dir().canonicalPath());
    EXPECT_TRUE(drawn.fileName().startsWith(".quadrature-")) << drawn.fileName().toStdString();
    EXPECT_TRUE(drawn.fileName().endsWith("-rejection.svg")) << drawn.fileName().toStdString();
    EXPECT_EQ(QStringList{}, AllEntries(temporaryFolder));
    EXPECT_EQ((QStringList{"cli", "rejection.svg", "tmp", "ui"}), AllEntries(root.path()));
    struct stat status = {};
    ASSERT_EQ(0, lstat(fifo.toLocal8Bit().constData(), &status));
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

// The real module, when it is built and draws plots.
std::optional<QString> DrawingModule()
{
    const QString path = QStringLiteral(REAL_ANALYSIS_MODULE_PATH);
    if (path.isEmpty() || !QFileInfo::exists(path))
        return std::nullopt;
    QLibrary library(path);
    if (!library.load() || library.resolve(kRenderPlotSymbol) == nullptr ||
        library.resolve(kCreateGuiApplicationSymbol) == nullptr)
        return std::nullopt;
    return path;
}

TEST(PlotOption, RealModuleDrawsPngAndSvg)
{
    if (!DrawingModule())
        GTEST_SKIP() << "the analysis module is not built or does not draw plots yet";
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString png = QDir(root.path()).filePath("rejection.png");
    const QString svg = QDir(root.path()).filePath("rejection.svg");
    for (const QString& path : {png, svg}) {
        const calc_process::Run run = RunCalc({"-n",
                                               "5",
                                               "-l",
                                               "250",
                                               "-u",
                                               "3400",
                                               "-c",
                                               "15",
                                               "--resistors",
                                               "E24",
                                               "--fit",
                                               "pairs",
                                               "--tolerance-r",
                                               "1",
                                               "--tolerance-c",
                                               "2.5",
                                               "--distribution",
                                               "normal",
                                               "--trials",
                                               "500",
                                               "--target",
                                               "45",
                                               "--plot",
                                               path});
        ASSERT_EQ(0, run.exitCode) << run.err;
        // The offscreen drawing says nothing of itself.
        EXPECT_EQ("", run.err);
    }
    // A PNG: its signature, then the IHDR chunk with the picture's size.
    constexpr qint64 kSensibleBytes = 4096;
    constexpr quint32 kSensiblePixels = 200;
    const std::string image = ReadFile(png);
    ASSERT_GT(static_cast<qint64>(image.size()), kSensibleBytes);
    EXPECT_EQ(std::string("\x89PNG\r\n\x1a\n", 8), image.substr(0, 8));
    EXPECT_EQ("IHDR", image.substr(12, 4));
    const auto bigEndian = [&](std::size_t at) {
        quint32 value = 0;
        for (std::size_t i = 0; i < 4; ++i)
            value = (value << 8) | static_cast<unsigned char>(image[at + i]);
        return value;
    };
    EXPECT_GE(bigEndian(16), kSensiblePixels);
    EXPECT_GE(bigEndian(20), kSensiblePixels);

    // An SVG: well-formed XML whose root is <svg>, with something drawn.
    const std::string drawing = ReadFile(svg);
    ASSERT_GT(static_cast<qint64>(drawing.size()), kSensibleBytes);
    QXmlStreamReader reader(QByteArray::fromStdString(drawing));
    QString rootElement;
    int elements = 0;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement) {
            if (rootElement.isEmpty())
                rootElement = reader.name().toString();
            ++elements;
        }
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    EXPECT_EQ(QString("svg"), rootElement);
    EXPECT_GT(elements, 10);

    // The subtitle names the design and the choices given above, as typed,
    // in the command line's language, English; each choice by its title,
    // never by its option's name.
    // The SVG writes each wrapped line and each run of one script as a text
    // of its own, so the texts are compared without their spaces.
    QXmlStreamReader texts(QByteArray::fromStdString(drawing));
    QString drawn;
    while (!texts.atEnd())
        if (texts.readNext() == QXmlStreamReader::Characters)
            drawn += texts.text();
    drawn.remove(QRegularExpression(QStringLiteral("\\s")));
    // "normal" is also the first word of that distribution's title.
    EXPECT_TRUE(drawn.contains(QStringLiteral("normal(σ=tolerance/3)"))) << drawn.toStdString();
    for (const char* name : {"(pairs)", "given"})
        EXPECT_FALSE(drawn.contains(QString::fromUtf8(name)))
            << name << " in " << drawn.toStdString();
    for (const char* piece :
         {"Polyphase RC network", "band 250–3400 Hz", "sections: 5", "C = 15 nF", "resistors E24 (",
          ", capacitors ", "tolerances R 1 %, C 2.5 %, ", "trials: 500", "target 45 dB"}) {
        QString expected = QString::fromUtf8(piece);
        expected.remove(QRegularExpression(QStringLiteral("\\s")));
        EXPECT_TRUE(drawn.contains(expected)) << piece << " not in " << drawn.toStdString();
    }
}

} // namespace
