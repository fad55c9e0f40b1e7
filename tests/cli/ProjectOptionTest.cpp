// SPDX-License-Identifier: GPL-3.0-or-later
// quadrature-calc's --project and --save-project as a whole process: a run
// saved and opened again gives the same output byte for byte, options given
// override the project's values, and a refused project names the file and
// the key, and the run then writes nothing.
#include "CalcProcess.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>

#include <string>

namespace {

using calc_process::ParseObject;
using calc_process::ReadFile;
using calc_process::RunCalc;
using calc_process::WriteFile;

// Enough parts for a ring of 2 sections of 300 .. 3000 Hz on 10 nF, whose
// resistors are 28.8 and 6.12 kOhm (1 / (2 pi F C) at the calculator's
// F = 552.6 and 2714.5 Hz): six resistors near each, nine capacitors.
constexpr char kStock[] = "id,kind,value\n"
                          "ra1,R,28700\nra2,R,28950\nra3,R,28810\nra4,R,28600\nra5,R,29100\n"
                          "ra6,R,28820\nrb1,R,6100\nrb2,R,6150\nrb3,R,6090\nrb4,R,6130\n"
                          "rb5,R,6110\nrb6,R,6160\nc1,C,9.9\nc2,C,10.1\nc3,C,10.3\nc4,C,9.7\n"
                          "c5,C,10.0\nc6,C,10.05\nc7,C,9.95\nc8,C,10.2\nc9,C,9.8\n";

// Each option set runs twice: first from its options, saving a project, then from that project
// alone, saving a second one. Equal outputs show that the project carried what the run needed, and
// equal project files show that opening and saving again neither drops, adds nor rewrites a value.
TEST(ProjectOption, SavedRunOpenedAgainGivesTheSameOutputByteForByte)
{
    QTemporaryDir dir;
    // Written once for all the runs, though only the third list names it. It does so by the bare
    // name, which resolves against the working directory set below.
    WriteFile(dir.filePath("parts.csv"), kStock);
    const QStringList runs[] = {
        {"-n",
         "5",
         "-l",
         "250",
         "--resistors",
         "E24",
         "--tolerance-r",
         "1",
         "--tolerance-c",
         "2",
         "--trials",
         "400",
         "--seed",
         "7",
         "--target",
         "40",
         "--yield",
         "90",
         "--match",
         "resistors",
         "--match-pct",
         "0.3",
         "--distribution",
         "normal",
         "--mc-points",
         "17",
         "--taper",
         "optimal"},
        {"-n", "3", "--capacitors-nf", "10,22,4.7", "--order", "best", "--load-ohm", "100000",
         "--source-ohm", "50", "--drive", "single-ended", "--points", "51"},
        {"-n", "2", "-c", "10", "--stock", "parts.csv"},
        {"--topology", "allpass", "-n", "6", "--gain-ohm", "4700", "--opamp-gbw", "1e6",
         "--capacitors", "E12", "--fit", "pairs", "--resistors", "E96"},
        {"--topology", "digital", "-u", "4000", "--sample-rate", "16000", "--coefficient-bits",
         "12"},
    };
    // Only the first run of each pair gets this working directory. The second starts without it,
    // so a stock name that worked merely by the current folder would fail there.
    calc_process::RunOptions inFolder;
    inFolder.workingDirectory = dir.path();
    for (const QStringList& arguments : runs) {
        const std::string name = arguments.join(' ').toStdString();
        const QString saved = dir.filePath("saved.zeltarin.json");
        // The output form is passed to both runs, so the two outputs compared below are both JSON.
        // The same file name serves every round, and each round replaces the project of the round
        // before.
        const calc_process::Run first =
            RunCalc(arguments + QStringList{"-f", "json", "--save-project", saved}, inFolder);
        // Ends the whole test rather than this round: without a saved project the second run would
        // have nothing to open.
        ASSERT_EQ(0, first.exitCode) << name << ": " << first.err;
        // Opened from another folder: the stock is found beside the project.
        const QString again = dir.filePath("again.zeltarin.json");
        // No option of the list is repeated here, so the second run's design and analysis values
        // can come only from the project or from the defaults.
        const calc_process::Run second =
            RunCalc({"--project", saved, "-f", "json", "--save-project", again});
        ASSERT_EQ(0, second.exitCode) << name << ": " << second.err;
        EXPECT_EQ(first.out, second.out) << name;
        EXPECT_EQ(ReadFile(saved), ReadFile(again)) << name;
        // Two outputs that both lacked the analysis would also compare equal, so its presence is
        // checked separately.
        EXPECT_TRUE(ParseObject(second.out).contains("analysis")) << name;
    }
    // After the loop the file holds the last list's project, the digital one with --sample-rate
    // 16000. This check therefore depends on that list staying last.
    EXPECT_NE(std::string::npos,
              ReadFile(dir.filePath("saved.zeltarin.json")).find("\"sample-rate\": 16000"));
}

// The stock is given here by its full path, unlike the bare name in the test above, and the
// project is saved into the same folder.
TEST(ProjectOption, StockInTheProjectsFolderIsWrittenRelative)
{
    QTemporaryDir dir;
    WriteFile(dir.filePath("parts.csv"), kStock);
    const QString saved = dir.filePath("p.zeltarin.json");
    const calc_process::Run run = RunCalc(
        {"-n", "2", "-c", "10", "--stock", dir.filePath("parts.csv"), "--save-project", saved});
    ASSERT_EQ(0, run.exitCode) << run.err;
    // The search text has the opening quote directly before parts.csv, so a full path that merely
    // ends in parts.csv does not match.
    EXPECT_NE(std::string::npos, ReadFile(saved).find("\"stock\": \"parts.csv\""))
        << ReadFile(saved);
}

// A project written by hand: its values are the defaults of the run.
constexpr char kProject[] = R"({
  "format": "zeltarin-project",
  "version": 1,
  "design": {"sections": 5, "low_hz": 250, "high_hz": 3500, "capacitance_nf": 15},
  "analysis": {"topology": "polyphase", "resistors": "E24", "tolerance-r": 1, "trials": 300,
               "seed": 7, "target": 40, "yield": 90}
})";

// Three values are given both in the project and on the command line: sections 5 against 3,
// resistors E24 against E96, and seed 7 against 9. The rest stand in the project alone, so the
// output shows from which side each value came.
TEST(ProjectOption, OptionsGivenOverrideTheProject)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("p.zeltarin.json");
    WriteFile(project, kProject);
    const calc_process::Run run = RunCalc(
        {"--project", project, "-f", "json", "-n", "3", "--resistors", "E96", "--seed", "9"});
    ASSERT_EQ(0, run.exitCode) << run.err;
    const QJsonObject output = ParseObject(run.out);
    const QJsonObject inputs = output["inputs"].toObject();
    EXPECT_EQ(3, inputs["sections"].toInt());             // given
    EXPECT_EQ(250.0, inputs["low_hz"].toDouble());        // the project's
    EXPECT_EQ(3500.0, inputs["high_hz"].toDouble());      // the project's
    EXPECT_EQ(15.0, inputs["capacitance_nf"].toDouble()); // the project's
    // Some keys differ between project and output: the project's target is read back as target_db,
    // and its tolerance-r as tolerance_r_pct inside the tolerance object.
    const QJsonObject analysis = output["analysis"].toObject();
    EXPECT_EQ("E96", analysis["resistors"].toString()); // given
    EXPECT_EQ(40.0, analysis["target_db"].toDouble());  // the project's
    const QJsonObject tolerance = analysis["tolerance"].toObject();
    EXPECT_EQ(9, tolerance["seed"].toInt());                 // given
    EXPECT_EQ(300, tolerance["trials"].toInt());             // the project's
    EXPECT_EQ(1.0, tolerance["tolerance_r_pct"].toDouble()); // the project's

    // The project's yield goal needs its target: a target blanked on the
    // command line is refused as a yield given without one.
    const calc_process::Run blanked = RunCalc({"--project", project, "--target", ""});
    EXPECT_EQ(2, blanked.exitCode);
    // The message names --yield although the command line never gave it: the goal of 90 comes from
    // the project, and options and project values are checked together.
    EXPECT_EQ("quadrature-calc: --yield: needs --target\n", blanked.err);
    // --matched stands for two values the project holds: given, it wins.
    EXPECT_EQ(0, RunCalc({"--project", project, "--matched"}).exitCode);
}

// Each case is refused for a different reason, from a format version that is too high to a file
// that does not exist. The run also asks for a new project to be saved, so a refusal that came too
// late would leave a file behind.
TEST(ProjectOption, RefusedProjectNamesFileAndKeyAndWritesNothing)
{
    QTemporaryDir dir;
    // Writes the text to a file and returns its path, so the table below creates its project files
    // while it is being initialised.
    const auto project = [&dir](const char* name, const std::string& text) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        WriteFile(path, text);
        return path;
    };
    // A complete design without commas around it, for the rows to splice in. With the design in
    // order, the refusal in those rows can only concern the analysis key.
    const std::string design =
        R"("design": {"sections": 4, "low_hz": 300, "high_hz": 3000, "capacitance_nf": 22})";
    const struct
    {
        // The last row's path is built without writing a file, so opening it fails.
        QString path;
        std::string message; // after "--project: <path>: "
    } cases[] = {
        {project("newer.zeltarin.json", R"({"format": "zeltarin-project", "version": 2})"),
         "made by a newer version of the program (format version 2; this one reads version 1)"},
        {project("trials.zeltarin.json", R"({"format": "zeltarin-project", "version": 1, )" +
                                             design +
                                             R"(, "analysis": {"topology": "polyphase", )"
                                             R"("trials": 0}})"),
         "\"trials\": Please enter an integer between 1 and 10000000."},
        {project("syntax.zeltarin.json",
                 "{\n  \"format\": \"zeltarin-project\"\n  \"version\": 1\n}"),
         "line 3, column 3: unexpected character"},
        {project("stock.zeltarin.json", R"({"format": "zeltarin-project", "version": 1, )" +
                                            design +
                                            R"(, "analysis": {"topology": "polyphase", )"
                                            R"("stock": "missing.csv"}})"),
         "\"stock\": cannot read the file: No such file or directory"},
        {dir.filePath("none.zeltarin.json"), "cannot read the file: No such file or directory"},
    };
    // One name for all the rows: once a row wrote it, the rows after it would fail their check
    // too.
    const QString saved = dir.filePath("saved.zeltarin.json");
    for (const auto& row : cases) {
        const calc_process::Run run = RunCalc({"--project", row.path, "--save-project", saved});
        EXPECT_EQ(2, run.exitCode) << row.message;
        // The whole of standard error is compared, so a second message or a missing line end fails
        // as well.
        EXPECT_EQ("quadrature-calc: --project: " + row.path.toStdString() + ": " + row.message +
                      "\n",
                  run.err);
        EXPECT_EQ("", run.out);
        EXPECT_FALSE(QFile::exists(saved)) << row.message;
    }
}

TEST(ProjectOption, SavedWithoutAnalysisHoldsTheDefaultsAndOutputStaysTheDesigns)
{
    QTemporaryDir dir;
    const QString saved = dir.filePath("p.zeltarin.json");
    const calc_process::Run plain = RunCalc({"-n", "6", "-f", "json"});
    const calc_process::Run run = RunCalc({"-n", "6", "-f", "json", "--save-project", saved});
    ASSERT_EQ(0, run.exitCode) << run.err;
    // Saving a project fills in analysis values in the file, but must not make the run print an
    // analysis that was not asked for.
    EXPECT_EQ(plain.out, run.out);
    const std::string text = ReadFile(saved);
    EXPECT_NE(std::string::npos, text.find("\"sections\": 6")) << text;
    // quadrature-calc's own defaults, as --help gives them.
    EXPECT_NE(std::string::npos, text.find("\"resistors\": \"exact\"")) << text;
    EXPECT_NE(std::string::npos, text.find("\"trials\": 10000")) << text;
    // An empty file name is refused with exit code 2, the same code as for a refused project.
    EXPECT_EQ(2, RunCalc({"--save-project", ""}).exitCode);
}

} // namespace
