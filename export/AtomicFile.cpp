// SPDX-License-Identifier: GPL-3.0-or-later
#include "AtomicFile.h"

#include "FileDescriptor.h"

#include "Exports.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace exports {
namespace {

namespace fs = std::filesystem;

// Names tried for the temporary file before giving up: another process would
// have to hold every one of them.
constexpr int kMaxTemporaryNames = 100;
// Symbolic links followed before a chain counts as a loop, as the kernel counts.
constexpr int kMaxLinks = 40;
// Bytes copied at a time from a temporary file into a target written in place.
constexpr std::size_t kCopyBlock = 64 * 1024;
constexpr char kTemporaryPrefix[] = ".quadrature-";
// The signals after which no temporary file stays behind.
constexpr std::array kCleanedSignals = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

[[noreturn]] void FailWith(const std::string& path, int error)
{
    throw FileError(path, std::strerror(error));
}

// The temporary files alive now, in storage the signal handler reads without
// allocating or locking. A slot is free, busy (being filled, or taken by the
// handler), or live: its path names a file to remove on a signal.
enum SlotState : int { kFree, kBusy, kLive };

struct TemporarySlot
{
    std::atomic<int> state{kFree};
    std::array<char, PATH_MAX> path{};
};

constexpr int kTemporarySlots = 16;
std::array<TemporarySlot, kTemporarySlots> liveTemporaries;
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads the slots");

// Records path before its file is created, so that no moment passes with the
// file on the disk and not recorded. Returns the slot, or -1 when every slot
// is taken or the path does not fit: the file is then written unrecorded.
int Record(const std::string& path)
{
    if (path.size() >= PATH_MAX)
        return -1;
    for (int i = 0; i < kTemporarySlots; ++i) {
        TemporarySlot& slot = liveTemporaries[static_cast<std::size_t>(i)];
        int expected = kFree;
        if (slot.state.compare_exchange_strong(expected, kBusy)) {
            std::memcpy(slot.path.data(), path.c_str(), path.size() + 1);
            slot.state.store(kLive);
            return i;
        }
    }
    return -1;
}

// Once the file is renamed or removed. A slot the handler took stays taken:
// the process is ending.
void Forget(int slot)
{
    if (slot < 0)
        return;
    int expected = kLive;
    liveTemporaries[static_cast<std::size_t>(slot)].state.compare_exchange_strong(expected, kFree);
}

extern "C" void RemoveTemporariesAndStop(int number)
{
    for (TemporarySlot& slot : liveTemporaries) {
        int expected = kLive;
        if (slot.state.compare_exchange_strong(expected, kBusy))
            unlink(slot.path.data());
    }
    // The handler was reset to the default action on entry (SA_RESETHAND);
    // the signal, blocked while this runs, ends the process on return.
    raise(number);
}

using Descriptor = FileDescriptor;

// Closes now: a write the disk refuses late is reported here.
void CloseReporting(Descriptor& descriptor, const std::string& path)
{
    if (close(descriptor.Release()) != 0 && errno != EINTR)
        FailWith(path, errno);
}

Descriptor Open(const std::string& file, int flags, const std::string& path)
{
    for (;;) {
        const int fd = open(file.c_str(), flags | O_CLOEXEC, 0666);
        if (fd >= 0)
            return Descriptor(fd);
        if (errno != EINTR)
            FailWith(path, errno);
    }
}

void WriteAll(int fd, std::string_view content, const std::string& path)
{
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t written = ::write(fd, content.data() + done, content.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            FailWith(path, written < 0 ? errno : EIO); // no byte taken and no reason given
        done += static_cast<std::size_t>(written);
    }
}

// Where a file named path is written, and how.
struct Target
{
    bool inPlace = false;
    std::string file;           // the name replaced: path, or where its links lead
    std::optional<mode_t> mode; // the replaced file's permissions, when it exists
};

// A link in /proc (/proc/self/fd/N, the end of /dev/stdout) names an open
// file, not a path: what it reads as may not exist or be someone else's.
bool IsProcessLink(const std::string& link)
{
    const fs::path folder = fs::path(link).parent_path();
    struct statfs system = {};
    return statfs(folder.empty() ? "." : folder.c_str(), &system) == 0 &&
           system.f_type == PROC_SUPER_MAGIC;
}

std::string ReadLink(const std::string& link, const std::string& path)
{
    std::array<char, PATH_MAX> buffer{};
    const ssize_t length = readlink(link.c_str(), buffer.data(), buffer.size());
    if (length < 0)
        FailWith(path, errno);
    if (static_cast<std::size_t>(length) == buffer.size())
        FailWith(path, ENAMETOOLONG);
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

Target Resolve(const std::string& path)
{
    if (path.empty())
        FailWith(path, ENOENT);
    struct stat status = {};
    if (stat(path.c_str(), &status) == 0) {
        if (S_ISDIR(status.st_mode))
            FailWith(path, EISDIR);
        if (!S_ISREG(status.st_mode))
            return {true, path, std::nullopt};
    } else if (errno != ENOENT) {
        FailWith(path, errno);
    }
    // A regular file, or nothing yet: follow the links to the name that holds
    // it or will. A relative link is relative to its own folder.
    std::string file = path;
    for (int links = 0;; ++links) {
        struct stat entry = {};
        if (lstat(file.c_str(), &entry) != 0) {
            if (errno != ENOENT)
                FailWith(path, errno);
            return {false, file, std::nullopt};
        }
        if (!S_ISLNK(entry.st_mode))
            return {false, file, entry.st_mode & 07777};
        if (IsProcessLink(file))
            return {true, path, std::nullopt};
        if (links == kMaxLinks)
            FailWith(path, ELOOP);
        file = (fs::path(file).parent_path() / ReadLink(file, path)).string();
    }
}

// ".quadrature-<pid>-<n>-<name>", cut at the front of name when the whole
// would be longer than a file name may be (the end, the suffix, stays).
std::string TemporaryName(const std::string& name)
{
    static std::atomic<unsigned> counter{0};
    const std::string start =
        kTemporaryPrefix + std::to_string(getpid()) + '-' + std::to_string(counter++) + '-';
    std::size_t from = 0;
    if (start.size() + name.size() > NAME_MAX) {
        from = start.size() + name.size() - NAME_MAX;
        // Not inside a UTF-8 character.
        while (from < name.size() && (static_cast<unsigned char>(name[from]) & 0xC0) == 0x80)
            ++from;
    }
    return start + name.substr(from);
}

// A new, empty file in folder, recorded for the signal handler.
class Temporary
{
public:
    Temporary(const fs::path& folder, const std::string& name, const std::string& path)
    {
        int lastError = EEXIST;
        for (int attempt = 0; attempt < kMaxTemporaryNames; ++attempt) {
            m_file = (folder / TemporaryName(name)).string();
            m_slot = Record(m_file);
            const int fd = open(m_file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0) {
                close(fd);
                return;
            }
            lastError = errno;
            Forget(m_slot);
            if (lastError != EEXIST)
                break;
        }
        FailWith(path, lastError);
    }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;
    ~Temporary()
    {
        if (!m_gone)
            unlink(m_file.c_str());
        Forget(m_slot);
    }

    const std::string& File() const { return m_file; }

    // Renamed or removed by the caller: nothing left to remove.
    void Gone() { m_gone = true; }

private:
    std::string m_file;
    int m_slot = -1;
    bool m_gone = false;
};

// The file's content on the disk, with the permissions of the file it
// replaces, before it takes the target's name: a crash after the rename
// cannot leave an empty file behind it.
void SyncToDisk(const std::string& file, const std::optional<mode_t>& mode, const std::string& path)
{
    Descriptor descriptor = Open(file, O_RDONLY, path);
    if (mode)
        fchmod(descriptor.Get(), *mode); // refused where files have no permissions: as created
    if (fsync(descriptor.Get()) != 0)
        FailWith(path, errno);
}

void ReplaceWhole(const Target& target, const std::string& path,
                  const std::function<void(const std::string& temporaryPath)>& write)
{
    const fs::path file(target.file);
    Temporary temporary(file.parent_path(), file.filename().string(), path);
    write(temporary.File());
    SyncToDisk(temporary.File(), target.mode, path);
    if (std::rename(temporary.File().c_str(), target.file.c_str()) != 0)
        FailWith(path, errno);
    temporary.Gone();
}

// The file opened for writing as it is: a device stays a device, a FIFO
// waits here for its reader, a socket cannot be opened.
Descriptor OpenInPlace(const std::string& path)
{
    return Open(path, O_WRONLY | O_TRUNC | O_NOCTTY, path);
}

fs::path TemporaryFolder()
{
    std::error_code error;
    fs::path folder = fs::temp_directory_path(error);
    return error ? fs::path("/tmp") : folder;
}

// What write leaves in a temporary file of the system's temporary folder,
// copied into the target.
void CopyInPlace(const std::string& path,
                 const std::function<void(const std::string& temporaryPath)>& write)
{
    Temporary temporary(TemporaryFolder(), fs::path(path).filename().string(), path);
    write(temporary.File());
    Descriptor from = Open(temporary.File(), O_RDONLY, path);
    // Open, it needs no name: none is left if the target's open waits long.
    unlink(temporary.File().c_str());
    temporary.Gone();
    Descriptor to = OpenInPlace(path);
    std::array<char, kCopyBlock> block{};
    for (;;) {
        const ssize_t read = ::read(from.Get(), block.data(), block.size());
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0)
            FailWith(path, errno);
        if (read == 0)
            break;
        WriteAll(to.Get(), std::string_view(block.data(), static_cast<std::size_t>(read)), path);
    }
    CloseReporting(to, path);
}

} // namespace

FileError::FileError(const std::string& path, const std::string& reason)
    : std::runtime_error(path + ": " + reason), m_path(path), m_reason(reason)
{}

void ReplaceFile(const std::string& path,
                 const std::function<void(const std::string& temporaryPath)>& write)
{
    const Target target = Resolve(path);
    if (target.inPlace)
        CopyInPlace(path, write);
    else
        ReplaceWhole(target, path, write);
}

void WriteFileInPlace(const std::string& path, std::string_view content)
{
    Descriptor descriptor = Open(path, O_WRONLY | O_CREAT | O_TRUNC, path);
    WriteAll(descriptor.Get(), content, path);
    CloseReporting(descriptor, path);
}

void WriteFileAtomically(const std::string& path, std::string_view content)
{
    const Target target = Resolve(path);
    if (target.inPlace) {
        Descriptor descriptor = OpenInPlace(path);
        WriteAll(descriptor.Get(), content, path);
        CloseReporting(descriptor, path);
        return;
    }
    ReplaceWhole(target, path, [&](const std::string& temporary) {
        Descriptor descriptor = Open(temporary, O_WRONLY | O_TRUNC, path);
        WriteAll(descriptor.Get(), content, path);
        CloseReporting(descriptor, path);
    });
}

void RemoveTemporariesOnSignals()
{
    struct sigaction action = {};
    action.sa_handler = RemoveTemporariesAndStop;
    sigemptyset(&action.sa_mask);
    for (const int signal : kCleanedSignals)
        sigaddset(&action.sa_mask, signal);
    action.sa_flags = static_cast<int>(SA_RESETHAND);
    for (const int signal : kCleanedSignals) {
        struct sigaction current = {};
        if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN)
            sigaction(signal, &action, nullptr);
    }
}

} // namespace exports
