// SPDX-License-Identifier: GPL-3.0-or-later
// quadrature-calc at the edges, as a whole process started with the exact
// bytes of its arguments: file names that are not UTF-8, files that cannot be
// read and why, standard output named as a target while it carries the table,
// a project reached through a linked folder, messages naming what the user
// gave, and text from outside kept from acting on a terminal or a
// spreadsheet.
#include "CalcProcess.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Ran
{
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string FileText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    ASSERT_TRUE(file.good()) << path;
}

// The program run with these argument bytes as they are (no decoding on the
// way), in the C.UTF-8 locale; standard output goes to the file out (made
// afresh) and is read back from it.
Ran RunBytes(const std::vector<std::string>& arguments, const std::string& out)
{
    const std::string err = out + ".err";
    std::vector<std::string> all = {QUADRATURE_CALC_PATH};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : all)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment = {"LC_ALL=C.UTF-8"};
    for (char** entry = environ; *entry != nullptr; ++entry)
        if (std::string_view(*entry).rfind("LC_ALL=", 0) != 0)
            environment.emplace_back(*entry);
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    Ran run;
    if (spawned != 0)
        return run;
    int status = 0;
    waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = FileText(out);
    run.err = FileText(err);
    return run;
}

// A stock for 2 sections of 300 .. 3000 Hz on 10 nF: the design's R are
// 28.8 kOhm and 6.12 kOhm (1 / (2 pi F C) at the calculator's F = 552.6 and
// 2714.5 Hz); six resistors near each, nine capacitors. prefixes go before
// the ids in turn.
std::string Stock(const std::vector<std::string>& prefixes = {""})
{
    const char* rows[] = {"ra1,R,28700", "ra2,R,28950", "ra3,R,28810", "ra4,R,28600", "ra5,R,29100",
                          "ra6,R,28820", "rb1,R,6100",  "rb2,R,6150",  "rb3,R,6090",  "rb4,R,6130",
                          "rb5,R,6110",  "rb6,R,6160",  "c1,C,9.9",    "c2,C,10.1",   "c3,C,10.3",
                          "c4,C,9.7",    "c5,C,10.0",   "c6,C,10.05",  "c7,C,9.95",   "c8,C,10.2",
                          "c9,C,9.8"};
    std::string text = "id,kind,value\n";
    std::size_t i = 0;
    for (const char* row : rows)
        text += prefixes[i++ % prefixes.size()] + row + "\n";
    return text;
}

const std::vector<std::string> kTwoSections = {"-n",     "2",    "--low",         "300",
                                               "--high", "3000", "--capacitance", "10"};

std::string Project(const std::string& design, const std::string& analysis)
{
    return R"({"format": "zeltarin-project", "version": 1, "design": )" + design +
           R"(, "analysis": {"topology": "polyphase")" + analysis + "}}";
}

const std::string kTwoSectionDesign =
    R"({"sections": 2, "low_hz": 300, "high_hz": 3000, "capacitance_nf": 10})";

std::vector<std::string> With(std::vector<std::string> first, const std::vector<std::string>& more)
{
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

TEST(HostileInput, NamesThatAreNotUtf8AreUsedAsGiven)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/";
    const std::string replaced = folder + "x\xEF\xBF\xBD.csv"; // U+FFFD, what \xff decodes to
    WriteText(replaced, "kept\n");

    const Ran bom =
        RunBytes({"-n", "6", "--resistors", "E96", "--bom", folder + "x\xFF.csv"}, folder + "out");
    EXPECT_EQ(0, bom.exitCode) << bom.err;
    EXPECT_EQ(0u, FileText(folder + "x\xFF.csv").rfind("designators,", 0));
    EXPECT_EQ("kept\n", FileText(replaced));

    // A project under such a name, saved and opened again, with its stock
    // read under one too.
    WriteText(folder + "s\xFF.csv", Stock());
    WriteText(folder + "s.csv", Stock());
    const Ran stock = RunBytes(With(kTwoSections, {"--stock", folder + "s\xFF.csv", "-f", "json"}),
                               folder + "out");
    EXPECT_EQ(0, stock.exitCode) << stock.err;
    const std::string project = folder + "p\xFF.zeltarin.json";
    const Ran saved = RunBytes(
        With(kTwoSections, {"--stock", folder + "s.csv", "--save-project", project, "-f", "json"}),
        folder + "out");
    ASSERT_EQ(0, saved.exitCode) << saved.err;
    const Ran opened = RunBytes({"--project", project, "-f", "json"}, folder + "out");
    EXPECT_EQ(0, opened.exitCode) << opened.err;
    EXPECT_TRUE(saved.out == opened.out) << opened.out.substr(0, 200);
    EXPECT_NE(std::string::npos, stock.out.find("\"placement\":[{")) << stock.out.substr(0, 200);
    // A project file is JSON, which holds only UTF-8: a stock path that is
    // not is refused, and nothing is written.
    const Ran unsaved = RunBytes(With(kTwoSections, {"--stock", folder + "s\xFF.csv",
                                                     "--save-project", folder + "q.zeltarin.json"}),
                                 folder + "out");
    EXPECT_EQ(2, unsaved.exitCode);
    EXPECT_EQ("quadrature-calc: --save-project: the stock file's path " + folder +
                  "s\\xFF.csv is not UTF-8, which a project file cannot hold\n",
              unsaved.err);
    EXPECT_FALSE(fs::exists(folder + "q.zeltarin.json"));

    // A message shows the name's bytes as escapes.
    const Ran missing = RunBytes({"--project", folder + "m\xFF\x1B[31m.json"}, folder + "out");
    EXPECT_EQ(2, missing.exitCode);
    EXPECT_EQ("quadrature-calc: --project: " + folder +
                  "m\\xFF\\x1B[31m.json: cannot read the file: No such file or directory\n",
              missing.err);
    // The toolkit's own removal cannot name what is not UTF-8.
    fs::remove_all(dir.path().toStdString());
}

TEST(HostileInput, ReadErrorsSayWhy)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/";
    ASSERT_EQ(0, mkfifo((folder + "fifo").c_str(), 0644));
    fs::create_symlink(folder + "loop", folder + "loop");
    WriteText(folder + "large.csv", "id,kind,value\n" + std::string(2'100'000, '\n'));
    const struct
    {
        std::string path;
        std::string reason;
    } cases[] = {
        {folder + "none", "No such file or directory"},
        {"-", "No such file or directory"},
        {folder, "is a folder"},
        {folder + "loop", "Too many levels of symbolic links"},
        // Refused without waiting for a writer.
        {folder + "fifo", "is not a regular file (a FIFO, a device or a socket)"},
        {"/dev/zero", "is not a regular file (a FIFO, a device or a socket)"},
    };
    for (const auto& row : cases) {
        const Ran project = RunBytes({"--project", row.path}, folder + "out");
        EXPECT_EQ(2, project.exitCode) << row.path;
        EXPECT_EQ("quadrature-calc: --project: " + row.path +
                      ": cannot read the file: " + row.reason + "\n",
                  project.err);
        const Ran stock = RunBytes({"--stock", row.path}, folder + "out");
        EXPECT_EQ(2, stock.exitCode) << row.path;
        EXPECT_EQ("quadrature-calc: --stock: cannot read the file: " + row.reason + "\n",
                  stock.err);
    }
    const Ran large = RunBytes({"--stock", folder + "large.csv"}, folder + "out");
    EXPECT_EQ("quadrature-calc: --stock: cannot read the file: is over 2 MB\n", large.err);

    // Root reads a file whatever its mode: the case is for everyone else.
    if (geteuid() != 0) {
        WriteText(folder + "closed.csv", Stock());
        ASSERT_EQ(0, chmod((folder + "closed.csv").c_str(), 0));
        const Ran closed = RunBytes({"--stock", folder + "closed.csv"}, folder + "out");
        EXPECT_EQ("quadrature-calc: --stock: cannot read the file: Permission denied\n",
                  closed.err);
    }
}

TEST(HostileInput, StandardOutputNamedAsATargetIsRefusedWhileItCarriesTheTable)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/";
    WriteText(folder + "s.csv", Stock());
    const std::string out = folder + "out.txt";
    const struct
    {
        std::vector<std::string> arguments;
        std::string option;
    } exports[] = {
        {{"--topology", "digital", "--header"}, "--header"},
        {{"--spice"}, "--spice"},
        {{"--save-project"}, "--save-project"},
        {With(kTwoSections, {"--stock", folder + "s.csv", "--placement"}), "--placement"},
    };
    for (const std::string& target :
         {std::string("/dev/stdout"), std::string("/proc/self/fd/1"), out}) {
        for (const auto& row : exports) {
            const Ran run = RunBytes(With(row.arguments, {target}), out);
            EXPECT_EQ(2, run.exitCode) << row.option << " " << target << "\n" << run.err;
            EXPECT_EQ("quadrature-calc: " + row.option + ": " + target +
                          " is the file standard output goes to, which carries the run's "
                          "output; name another file, or - for standard output\n",
                      run.err);
            EXPECT_EQ("", run.out) << row.option << " " << target;
        }
    }
    // Into a file of its own, the same export is written and the table too.
    const Ran apart = RunBytes({"--spice", folder + "net.cir"}, out);
    EXPECT_EQ(0, apart.exitCode) << apart.err;
    EXPECT_NE(std::string::npos, apart.out.find("Section"));
    EXPECT_EQ(0u, FileText(folder + "net.cir").rfind("*", 0));
}

TEST(HostileInput, RelativeStockIsFoundFromTheProjectsRealFolder)
{
    // real/sub/p.zeltarin.json names "../s.csv": real/s.csv. Through link ->
    // real/sub, the text "link/../s.csv" would be the other s.csv beside
    // link, which a reader must not take.
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/";
    fs::create_directories(folder + "real/sub");
    WriteText(folder + "real/s.csv", Stock());
    WriteText(folder + "s.csv", "not a stock\n");
    WriteText(folder + "real/sub/p.zeltarin.json",
              Project(kTwoSectionDesign, R"(, "stock": "../s.csv")"));
    fs::create_directory_symlink(folder + "real/sub", folder + "link");
    const Ran run =
        RunBytes({"--project", folder + "link/p.zeltarin.json", "-f", "json"}, folder + "out");
    EXPECT_EQ(0, run.exitCode) << run.err;
    const QJsonObject analysis = calc_process::ParseObject(run.out)["analysis"].toObject();
    EXPECT_FALSE(analysis["placement"].toArray().isEmpty());
}

TEST(HostileInput, MessagesNameWhatTheUserGave)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/";
    const std::string tinyLow = folder + "low.zeltarin.json";
    WriteText(tinyLow, Project(R"({"sections": 4, "low_hz": 1e-320, "high_hz": 3000,)"
                               R"( "capacitance_nf": 10})",
                               ""));
    WriteText(folder + "few.csv", "id,kind,value\nr1,R,28800\nc1,C,10\n");
    const std::string few = folder + "few.zeltarin.json";
    WriteText(few, Project(kTwoSectionDesign, R"(, "stock": "few.csv")"));
    const struct
    {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{"--project", tinyLow},
         "--project " + tinyLow +
             ": \"low_hz\": the band gives section resistances that are not finite numbers"},
        {{"--low", "1e-320"},
         "--low: the band gives section resistances that are not finite "
         "numbers"},
        {{"--capacitance", "1e-320"},
         "--capacitance: the capacitor gives section resistances that are not finite numbers"},
        {{"--low", "1e-160", "--high", "1e-150", "--capacitance", "1e-160"},
         "--low, --capacitance: the band and the capacitor give section resistances that are "
         "not finite numbers"},
        {{"--topology", "digital", "--sample-rate", "1e-300", "--low", "1e-320", "--high",
          "1e-302"},
         "--low: the band gives section resistances that are not finite numbers"},
        {{"--project", few},
         "--project " + few +
             ": \"stock\": section 1 needs 4 capacitors from 5 to 20 nF, the stock has 1 left "
             "there"},
    };
    for (const auto& row : cases) {
        const Ran run = RunBytes(row.arguments, folder + "out");
        EXPECT_EQ(2, run.exitCode) << row.message;
        EXPECT_EQ("quadrature-calc: " + row.message + "\n", run.err);
    }
}

TEST(HostileInput, OutsideTextReachesTheTerminalAsAShortEscapedExcerpt)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/";
    const std::string longKey(200'000, 'k');
    const struct
    {
        std::string key;   // as the JSON file spells it
        std::string shown; // in the message
    } keys[] = {
        {longKey, std::string(60, 'k') + "…"},
        {"a\\u0085b\\u001b[2J", "a\\u0085b\\x1B[2J"},
        {"txt.\\u202Egpj", "txt.\\u202Egpj"},
        {"\\u2066x\\u2069\\u200F", "\\u2066x\\u2069\\u200F"},
    };
    for (const auto& row : keys) {
        const std::string path = folder + "key.zeltarin.json";
        WriteText(path, R"({"format": "zeltarin-project", "version": 1, ")" + row.key + R"(": 1})");
        const Ran run = RunBytes({"--project", path}, folder + "out");
        EXPECT_EQ(2, run.exitCode);
        EXPECT_EQ("quadrature-calc: --project: " + path + ": \"" + row.shown + "\": unknown key\n",
                  run.err);
    }
    // One argument may hold at most 128 KiB.
    const Ran option = RunBytes({"--" + std::string(100'000, 'k')}, folder + "out");
    EXPECT_EQ(2, option.exitCode);
    EXPECT_LT(option.err.size(), 200u) << option.err.substr(0, 200);
    const Ran stray = RunBytes({"\xE2\x80\xAEstray\xC2\x9B"}, folder + "out");
    EXPECT_EQ("quadrature-calc: unexpected argument: \\u202Estray\\u009B\n", stray.err);
}

TEST(HostileInput, StockIdsGoIntoThePlacementCsvAsText)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/";
    const std::vector<std::string> prefixes = {"=cmd|'/Ccalc'!A0+", "+", "-", "@", ""};
    WriteText(folder + "s.csv", Stock(prefixes));
    const std::string placement = folder + "placement.csv";
    const Ran run = RunBytes(
        With(kTwoSections, {"--stock", folder + "s.csv", "--placement", placement, "-f", "json"}),
        folder + "out");
    ASSERT_EQ(0, run.exitCode) << run.err;
    std::istringstream lines(FileText(placement));
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ("designator,id,value", line);
    int rows = 0;
    while (std::getline(lines, line)) {
        ++rows;
        const std::size_t first = line.find(',');
        const std::size_t last = line.rfind(',');
        const std::string id = line.substr(first + 1, last - first - 1);
        const std::string value = line.substr(last + 1);
        // A cell a spreadsheet would take for a formula starts with the
        // apostrophe that makes it text; the value stays a plain number.
        EXPECT_EQ(std::string::npos, std::string("=+-@").find(id.front())) << line;
        if (id.front() == '\'') {
            EXPECT_NE(std::string::npos, std::string("=+-@").find(id[1])) << line;
        }
        EXPECT_NE(std::string::npos, std::string("0123456789").find(value.front())) << line;
    }
    EXPECT_EQ(16, rows);
    // The JSON keeps the ids as they are.
    const QJsonObject analysis = calc_process::ParseObject(run.out)["analysis"].toObject();
    bool formulaSeen = false;
    for (const auto& item : analysis["placement"].toArray())
        formulaSeen = formulaSeen || item.toObject()["id"].toString().startsWith("=cmd|");
    EXPECT_TRUE(formulaSeen);
}

} // namespace
