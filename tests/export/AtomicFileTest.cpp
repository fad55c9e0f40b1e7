// SPDX-License-Identifier: GPL-3.0-or-later
// Files replaced as a whole: the new content or the old, never a part, and
// no temporary file left behind, not even by a process stopped by a signal.
// What is not a regular file is written in place; links are followed.
#include "AtomicFile.h"
#include "Exports.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr char kTemporaryPrefix[] = ".quadrature-";

// Both ways of writing a file, for the cases they share: the text itself, and
// a writer that fills the file it is handed.
using Writer = std::function<void(const std::string& path, const std::string& text)>;
const std::pair<const char*, Writer> kWriters[] = {
    {"WriteFileAtomically",
     [](const std::string& path, const std::string& text) {
         exports::WriteFileAtomically(path, text);
     }},
    {"ReplaceFile",
     [](const std::string& path, const std::string& text) {
         exports::ReplaceFile(
             path, [&](const std::string& file) { exports::WriteFileInPlace(file, text); });
     }},
};

// What() of the FileError write throws, or "" when it throws none.
std::string FailureOf(const std::function<void()>& write)
{
    try {
        write();
    } catch (const exports::FileError& error) {
        return error.what();
    }
    return {};
}

// What a reader of fifo gets while write runs in this thread. If write fails
// before opening the FIFO, the reader is let go with nothing.
std::string ReadWhileWriting(const std::string& fifo, const std::function<void()>& write)
{
    std::string text;
    std::atomic<bool> done = false;
    std::thread reader([&] {
        const int fd = open(fifo.c_str(), O_RDONLY | O_CLOEXEC);
        char block[256];
        for (ssize_t got; fd >= 0 && (got = read(fd, block, sizeof block)) > 0;)
            text.append(block, static_cast<std::size_t>(got));
        if (fd >= 0)
            close(fd);
        done = true;
    });
    try {
        write();
    } catch (...) {
        // Released below.
    }
    while (!done) {
        const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            close(fd);
        std::this_thread::yield();
    }
    reader.join();
    return text;
}

// Runs body in a child process; returns its wait status.
int StatusOfChild(const std::function<void()>& body)
{
    const pid_t child = fork();
    if (child == 0) {
        try {
            body();
        } catch (...) {
            _exit(3);
        }
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

mode_t TypeOf(const std::string& path)
{
    struct stat status = {};
    return lstat(path.c_str(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

// A fresh folder of its own under the system's temporary folder.
class AtomicFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = fs::temp_directory_path() /
                   ("quadrature-atomic-" + std::to_string(getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    std::string Path(const std::string& name) const { return (m_folder / name).string(); }

    std::vector<std::string> Files(const std::string& folder = {}) const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_folder / folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Every name under the folder, at any depth, that is a temporary file's.
    std::vector<std::string> Temporaries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(m_folder))
            if (entry.path().filename().string().starts_with(kTemporaryPrefix))
                names.push_back(entry.path().string());
        return names;
    }

    static std::string Read(const std::string& path)
    {
        std::ostringstream text;
        text << std::ifstream(path).rdbuf();
        return text.str();
    }

    static void Write(const std::string& path, const std::string& text)
    {
        std::ofstream(path) << text;
    }

private:
    fs::path m_folder;
};

TEST_F(AtomicFile, WritesAndReplaces)
{
    const std::string path = Path("parts.csv");
    exports::WriteFileAtomically(path, "first\n");
    EXPECT_EQ("first\n", Read(path));
    exports::WriteFileAtomically(path, "second, longer\n");
    EXPECT_EQ("second, longer\n", Read(path));
    exports::WriteFileAtomically(path, "");
    EXPECT_EQ("", Read(path));
    EXPECT_EQ(std::vector<std::string>{"parts.csv"}, Files());
}

// The new file has the permissions of the one it replaces; a new one, the
// usual ones.
TEST_F(AtomicFile, ReplacementKeepsThePermissions)
{
    for (const auto& [name, writer] : kWriters) {
        const Writer& write = writer;
        SCOPED_TRACE(name);
        const std::string path = Path(std::string(name) + ".csv");
        Write(path, "old");
        fs::permissions(path,
                        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        write(path, "new");
        EXPECT_EQ("new", Read(path));
        EXPECT_EQ(fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
                  fs::status(path).permissions());
    }
}

// A writer that fails half-way: the old file stays whole and the half-written
// temporary file goes.
TEST_F(AtomicFile, FailedWriterLeavesTheOldFile)
{
    const std::string path = Path("rejection.svg");
    Write(path, "old");
    std::string temporary;
    EXPECT_THROW(exports::ReplaceFile(path,
                                      [&](const std::string& file) {
                                          temporary = file;
                                          Write(file, "half of a n");
                                          throw std::runtime_error("the writer failed");
                                      }),
                 std::runtime_error);
    EXPECT_EQ("old", Read(path));
    EXPECT_EQ(std::vector<std::string>{"rejection.svg"}, Files());
    // The temporary file was beside the target, hidden, named as ours, with
    // the target's name (and so its suffix) last.
    EXPECT_EQ(fs::path(path).parent_path(), fs::path(temporary).parent_path());
    const std::string name = fs::path(temporary).filename().string();
    EXPECT_TRUE(name.starts_with(kTemporaryPrefix + std::to_string(getpid()) + "-")) << name;
    EXPECT_TRUE(name.ends_with("-rejection.svg")) << name;
}

// A name as long as a file name may be still gets a temporary file, which
// keeps the end of the name, the suffix.
TEST_F(AtomicFile, LongestNameKeepsItsSuffix)
{
    const std::string name = std::string(NAME_MAX - 4, 'x') + ".png";
    std::string temporary;
    exports::ReplaceFile(Path(name), [&](const std::string& file) {
        temporary = file;
        exports::WriteFileInPlace(file, "png");
    });
    EXPECT_EQ("png", Read(Path(name)));
    EXPECT_EQ(".png", fs::path(temporary).extension());
    EXPECT_EQ(std::vector<std::string>{name}, Files());
}

TEST_F(AtomicFile, FailuresNameThePathAndTheReason)
{
    fs::create_directories(Path("folder"));
    fs::create_symlink("loop-b", Path("loop-a"));
    fs::create_symlink("loop-a", Path("loop-b"));
    // A socket: nothing to open and write.
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = Path("socket");
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    ASSERT_EQ(0, bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address));

    const struct
    {
        std::string path;
        const char* reason;
    } cases[] = {
        {Path("missing/parts.csv"), "No such file or directory"},
        {Path("folder"), "Is a directory"},
        {Path("folder") + "/", "Is a directory"},
        {Path("loop-a"), "Too many levels of symbolic links"},
        {socketPath, "No such device or address"},
    };
    for (const auto& [name, writer] : kWriters) {
        const Writer& write = writer;
        for (const auto& row : cases) {
            SCOPED_TRACE(std::string(name) + " " + row.path);
            EXPECT_EQ(row.path + ": " + row.reason, FailureOf([&] { write(row.path, "x"); }));
        }
    }
    close(listener);
    EXPECT_EQ((std::vector<std::string>{"folder", "loop-a", "loop-b", "socket"}), Files());
    EXPECT_EQ(S_IFSOCK, TypeOf(socketPath));
    EXPECT_TRUE(Files("folder").empty());
}

// A link is followed, through a chain, relative to its own folder, to the
// file it finally names, which is replaced (or created, at the end of a
// dangling link); the links stay as they were.
TEST_F(AtomicFile, LinksAreFollowedToTheirFile)
{
    const struct
    {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links; // name, what it says
        std::string existing; // the file at the end, when there is one
        std::string file;     // the file written
    } cases[] = {
        {"a link", {{"out.csv", "data/real.csv"}}, "data/real.csv", "data/real.csv"},
        {"a dangling link", {{"out.csv", "data/new.csv"}}, "", "data/new.csv"},
        {"a chain",
         {{"out.csv", "data/step.csv"}, {"data/step.csv", "real.csv"}},
         "data/real.csv",
         "data/real.csv"},
        {"a dangling chain",
         {{"out.csv", "data/step.csv"}, {"data/step.csv", "../made.csv"}},
         "",
         "made.csv"},
        {"a link to a link's folder",
         {{"out.csv", "link/real.csv"}, {"link", "data"}},
         "data/real.csv",
         "data/real.csv"},
    };
    int index = 0;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const std::string folder = "case" + std::to_string(index++);
        const auto at = [&](const std::string& name) { return Path(folder + "/" + name); };
        fs::create_directories(at("data"));
        for (const auto& [name, target] : row.links)
            fs::create_symlink(target, at(name));
        if (!row.existing.empty())
            Write(at(row.existing), "old");

        exports::WriteFileAtomically(at("out.csv"), "first");
        EXPECT_EQ("first", Read(at(row.file)));
        exports::ReplaceFile(at("out.csv"), [](const std::string& file) {
            exports::WriteFileInPlace(file, "second");
        });
        EXPECT_EQ("second", Read(at(row.file)));
        for (const auto& [name, target] : row.links) {
            EXPECT_EQ(S_IFLNK, TypeOf(at(name))) << name;
            EXPECT_EQ(target, fs::read_symlink(at(name)).string());
        }
        EXPECT_EQ(S_IFREG, TypeOf(at(row.file)));
    }
    EXPECT_EQ(std::vector<std::string>{}, Temporaries());
}

// The system's temporary folder, set to one of the test's own while it lives.
class TemporaryFolderSetting
{
public:
    explicit TemporaryFolderSetting(const std::string& folder)
    {
        if (const char* old = std::getenv("TMPDIR"))
            m_old = old;
        fs::create_directories(folder);
        setenv("TMPDIR", folder.c_str(), 1);
    }
    ~TemporaryFolderSetting()
    {
        if (m_old)
            setenv("TMPDIR", m_old->c_str(), 1);
        else
            unsetenv("TMPDIR");
    }

private:
    std::optional<std::string> m_old;
};

// A device node made here when this process may (as root), else the system's.
std::string DeviceNode(const std::string& path, unsigned minor, const std::string& system)
{
    if (mknod(path.c_str(), S_IFCHR | 0666, makedev(1, minor)) == 0) {
        // A folder on a file system without devices refuses to open it.
        const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd >= 0) {
            close(fd);
            return path;
        }
        unlink(path.c_str());
    }
    return system;
}

// A device is written, not replaced: /dev/null takes anything, /dev/full
// says it is full; both stay devices.
TEST_F(AtomicFile, DevicesAreWrittenInPlace)
{
    const TemporaryFolderSetting temporaryFolder(Path("tmp"));
    const std::string null = DeviceNode(Path("null"), 3, "/dev/null");
    const std::string full = DeviceNode(Path("full"), 7, "/dev/full");
    for (const auto& [name, writer] : kWriters) {
        const Writer& write = writer;
        SCOPED_TRACE(name);
        EXPECT_EQ("", FailureOf([&] { write(null, "netlist"); }));
        EXPECT_EQ(full + ": No space left on device", FailureOf([&] { write(full, "netlist"); }));
    }
    for (const std::string& device : {null, full}) {
        struct stat status = {};
        ASSERT_EQ(0, stat(device.c_str(), &status));
        EXPECT_TRUE(S_ISCHR(status.st_mode)) << device;
        EXPECT_EQ(1u, major(status.st_rdev)) << device;
    }
    EXPECT_EQ(std::vector<std::string>{}, Files("tmp"));
    EXPECT_EQ(std::vector<std::string>{}, Temporaries());
}

// A FIFO is written for its reader; it stays a FIFO. A writer that fills a
// file by name fills one in the temporary folder, copied into the FIFO.
TEST_F(AtomicFile, AFifoIsWrittenForItsReader)
{
    const TemporaryFolderSetting temporaryFolder(Path("tmp"));
    const std::string fifo = Path("fifo.csv");
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    // More than the FIFO holds at once.
    const std::string big(1 << 20, 'b');
    for (const auto& [name, writer] : kWriters) {
        const Writer& write = writer;
        SCOPED_TRACE(name);
        for (const std::string& text : {std::string("f_hz,rejection_db\n"), big})
            EXPECT_EQ(text, ReadWhileWriting(fifo, [&] { write(fifo, text); }));
    }
    std::string temporary;
    ReadWhileWriting(fifo, [&] {
        exports::ReplaceFile(fifo, [&](const std::string& file) { temporary = file; });
    });
    EXPECT_EQ(Path("tmp"), fs::path(temporary).parent_path().string());
    EXPECT_TRUE(fs::path(temporary).filename().string().ends_with("-fifo.csv")) << temporary;
    EXPECT_EQ(S_IFIFO, TypeOf(fifo));
    EXPECT_EQ((std::vector<std::string>{"fifo.csv", "tmp"}), Files());
    EXPECT_EQ(std::vector<std::string>{}, Files("tmp"));
}

// /proc/self/fd/N names an open file, not a path: it is written in place
// whatever it is, a pipe or a regular file (which keeps its inode).
TEST_F(AtomicFile, AnOpenFileIsWrittenInPlace)
{
    const TemporaryFolderSetting temporaryFolder(Path("tmp"));
    for (const auto& [name, writer] : kWriters) {
        const Writer& write = writer;
        SCOPED_TRACE(name);
        int ends[2] = {-1, -1};
        ASSERT_EQ(0, pipe2(ends, O_CLOEXEC));
        write("/proc/self/fd/" + std::to_string(ends[1]), "through a pipe");
        close(ends[1]);
        char text[64] = {};
        EXPECT_EQ(14, read(ends[0], text, sizeof text));
        EXPECT_STREQ("through a pipe", text);
        close(ends[0]);

        const std::string file = Path("open.csv");
        Write(file, "old, longer than the new");
        const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        struct stat before = {};
        ASSERT_EQ(0, fstat(fd, &before));
        write("/proc/self/fd/" + std::to_string(fd), "new");
        struct stat after = {};
        ASSERT_EQ(0, stat(file.c_str(), &after));
        EXPECT_EQ(before.st_ino, after.st_ino);
        EXPECT_EQ("new", Read(file));
        close(fd);
    }
    EXPECT_EQ((std::vector<std::string>{"open.csv", "tmp"}), Files());
    EXPECT_EQ(std::vector<std::string>{}, Files("tmp"));
}

// A process stopped by a signal while a temporary file is half written
// removes it on its way out; the target stays as it was and the process's
// status says the signal ended it. For a FIFO the temporary file is in the
// temporary folder.
TEST_F(AtomicFile, ASignalRemovesTheTemporaryFile)
{
    fs::create_directories(Path("tmp"));
    const std::string file = Path("response.csv");
    const std::string fifo = Path("plot.png");
    Write(file, "old");
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    for (const std::string& target : {file, fifo}) {
        for (const int number : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
            SCOPED_TRACE(target + " " + strsignal(number));
            const int status = StatusOfChild([&] {
                // As the program starts: whatever this test process ignores.
                signal(number, SIG_DFL);
                sigset_t none;
                sigemptyset(&none);
                sigprocmask(SIG_SETMASK, &none, nullptr);
                setenv("TMPDIR", Path("tmp").c_str(), 1);
                exports::RemoveTemporariesOnSignals();
                exports::ReplaceFile(target, [&](const std::string& temporary) {
                    exports::WriteFileInPlace(temporary, "half of a n");
                    raise(number);
                });
            });
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == number) << status;
            EXPECT_EQ((std::vector<std::string>{"plot.png", "response.csv", "tmp"}), Files());
            EXPECT_EQ(std::vector<std::string>{}, Files("tmp"));
        }
    }
    EXPECT_EQ("old", Read(file));
    EXPECT_EQ(S_IFIFO, TypeOf(fifo));
}

// A signal the process was started with ignored stays ignored: the write
// goes on and completes.
TEST_F(AtomicFile, AnIgnoredSignalStaysIgnored)
{
    const std::string file = Path("parts.csv");
    Write(file, "old");
    const int status = StatusOfChild([&] {
        signal(SIGHUP, SIG_IGN);
        exports::RemoveTemporariesOnSignals();
        exports::ReplaceFile(file, [&](const std::string& temporary) {
            raise(SIGHUP);
            exports::WriteFileInPlace(temporary, "new");
        });
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ("new", Read(file));
    EXPECT_EQ(std::vector<std::string>{"parts.csv"}, Files());
}

} // namespace
