// SPDX-License-Identifier: GPL-3.0-or-later
// quadrature-calc's exports into what is not a plain file, as a whole
// process: devices and FIFOs written in place, links followed, messages that
// name the path as it was given, and a run stopped by a signal while it
// waits for a FIFO's reader.
#include "CalcProcess.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using calc_process::ReadFifoWhile;
using calc_process::ReadFile;
using calc_process::RunCalc;

// The arguments of a netlist export, and the netlist's text as a plain file
// gets it.
const QStringList kSpice = {"-n", "6", "--spice"};

std::string NetlistText(const QTemporaryDir& folder)
{
    const QString path = folder.filePath("plain.cir");
    EXPECT_EQ(0, RunCalc(kSpice + QStringList{path}).exitCode);
    const std::string text = ReadFile(path);
    QFile::remove(path);
    return text;
}

mode_t TypeOf(const QString& path)
{
    struct stat status = {};
    return lstat(path.toLocal8Bit().constData(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// A device takes the export in place and stays a device: /dev/full's refusal
// is a write error; a FIFO's reader gets the whole netlist.
TEST(ExportTarget, DevicesAndFifosAreWrittenInPlace)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const calc_process::Run full = RunCalc(kSpice + QStringList{"/dev/full"});
    EXPECT_EQ(1, full.exitCode);
    EXPECT_EQ("quadrature-calc: write error: /dev/full: No space left on device\n", full.err);
    EXPECT_EQ("", full.out);
    const calc_process::Run null = RunCalc({"--bom", "/dev/null"});
    EXPECT_EQ(0, null.exitCode) << null.err;
    for (const char* device : {"/dev/full", "/dev/null"})
        EXPECT_EQ(S_IFCHR, TypeOf(device)) << device;

    // Standard output by its name: the netlist, then the design's table.
    const std::string netlist = NetlistText(folder);
    ASSERT_FALSE(netlist.empty());
    const calc_process::Run out = RunCalc(kSpice + QStringList{"/dev/stdout"});
    EXPECT_EQ(0, out.exitCode) << out.err;
    EXPECT_EQ(netlist, out.out.substr(0, netlist.size()));
    EXPECT_EQ(0u, out.out.find("Sup (dB) ", netlist.size()) - netlist.size());
    EXPECT_EQ(S_IFLNK, TypeOf("/dev/stdout"));

    const QString fifo = folder.filePath("network.cir");
    ASSERT_EQ(0, mkfifo(fifo.toLocal8Bit().constData(), 0600));
    calc_process::Run run;
    EXPECT_EQ(netlist, ReadFifoWhile(fifo, [&] { run = RunCalc(kSpice + QStringList{fifo}); }));
    EXPECT_EQ(0, run.exitCode) << run.err;
    EXPECT_EQ(S_IFIFO, TypeOf(fifo));
    EXPECT_EQ(QStringList{"network.cir"}, Entries(folder.path()));
}

// A dangling link gets its file where it points; the link stays.
TEST(ExportTarget, ALinkIsFollowed)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string netlist = NetlistText(folder);
    ASSERT_TRUE(QDir(folder.path()).mkdir("data"));
    std::filesystem::create_symlink("data/network.cir",
                                    folder.filePath("network.cir").toStdString());
    calc_process::RunOptions options;
    options.workingDirectory = folder.path();
    const calc_process::Run run = RunCalc(kSpice + QStringList{"network.cir"}, options);
    EXPECT_EQ(0, run.exitCode) << run.err;
    EXPECT_EQ(netlist, ReadFile(folder.filePath("data/network.cir")));
    EXPECT_EQ(S_IFLNK, TypeOf(folder.filePath("network.cir")));
    EXPECT_EQ((QStringList{"data", "network.cir"}), Entries(folder.path()));
}

// A folder given as a file is named as given.
TEST(ExportTarget, AFolderIsNamedAsGiven)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QDir(folder.path()).mkdir("out"));
    calc_process::RunOptions options;
    options.workingDirectory = folder.path();
    for (const QString& option : QStringList{"--spice", "--bom", "--response"}) {
        for (const QString& path : QStringList{"out/", "out", "./out"}) {
            const calc_process::Run run = RunCalc({option, path}, options);
            EXPECT_EQ(1, run.exitCode);
            EXPECT_EQ("quadrature-calc: write error: " + path.toStdString() + ": Is a directory\n",
                      run.err);
        }
    }
    EXPECT_EQ(QStringList{"out"}, Entries(folder.path()));
    EXPECT_TRUE(Entries(folder.filePath("out")).isEmpty());
}

// The file a process is opening now: the name openat() was given, read from
// the process's memory; "" when it is not in openat().
std::string Opening(pid_t pid, std::size_t length)
{
    const std::string proc = "/proc/" + std::to_string(pid);
    std::ifstream file(proc + "/syscall");
    long number = -1;
    std::string folder;
    std::string address;
    if (!(file >> number >> folder >> address) || number != SYS_openat)
        return {};
    std::string name(length, '\0');
    const int memory = open((proc + "/mem").c_str(), O_RDONLY | O_CLOEXEC);
    if (memory < 0)
        return {};
    const ssize_t got =
        pread(memory, name.data(), length, static_cast<off_t>(std::stoull(address, nullptr, 16)));
    close(memory);
    return got == static_cast<ssize_t>(length) ? name : std::string();
}

// True once the process waits in opening path, as a FIFO's writer does until
// a reader comes; false when it ended first.
bool WaitsOpening(pid_t pid, const std::string& path)
{
    for (;;) {
        if (Opening(pid, path.size()) == path)
            return true;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return false;
        std::this_thread::yield();
    }
}

// A run that waits for a FIFO's reader (the export is written in place, the
// FIFO is not replaced) and is interrupted there ends by the signal and
// leaves nothing in the folder but the FIFO.
TEST(ExportTarget, InterruptedWhileWaitingForAReaderLeavesNothing)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string fifo = folder.filePath("network.cir").toStdString();
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    const std::string program = QUADRATURE_CALC_PATH;
    std::vector<std::string> arguments = {program, "-n", "6", "--spice", fifo};
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    // The signals as a program started from a terminal has them.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string workingDirectory = folder.path().toStdString();
    posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());
    pid_t pid = 0;
    ASSERT_EQ(0, posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ));
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);

    ASSERT_TRUE(WaitsOpening(pid, fifo));
    kill(pid, SIGINT);
    int status = 0;
    ASSERT_EQ(pid, waitpid(pid, &status, 0));
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
    EXPECT_EQ(S_IFIFO, TypeOf(folder.filePath("network.cir")));
    EXPECT_EQ(QStringList{"network.cir"}, Entries(folder.path()));
}

} // namespace
