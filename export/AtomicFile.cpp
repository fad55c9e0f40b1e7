// SPDX-License-Identifier: GPL-3.0-or-later
#include "AtomicFile.h"

#include "Exports.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

namespace exports {
namespace {

// Names tried for the temporary file before giving up: another process would
// have to hold every one of them.
constexpr int kMaxTemporaryNames = 100;

[[noreturn]] void FailWith(const std::string& path, int error)
{
    throw std::runtime_error(path + ": " + std::strerror(error));
}

// ".<pid>-<n>-<name>" in path's folder, created here so that no one else
// writes it.
std::string CreateTemporaryBeside(const std::string& path)
{
    const std::filesystem::path target(path);
    static int counter = 0;
    int lastError = EEXIST;
    for (int attempt = 0; attempt < kMaxTemporaryNames; ++attempt) {
        std::string name = ".";
        name += std::to_string(getpid());
        name += '-';
        name += std::to_string(counter++);
        name += '-';
        name += target.filename().string();
        const std::string temporary = (target.parent_path() / name).string();
        const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            close(fd);
            return temporary;
        }
        lastError = errno;
        if (lastError != EEXIST)
            break;
    }
    FailWith(path, lastError);
}

// The file's content on the disk before it takes the target's name, so that
// a crash after the rename cannot leave an empty file behind it.
void SyncToDisk(const std::string& file, const std::string& path)
{
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        FailWith(path, errno);
    const bool synced = fsync(fd) == 0;
    const int error = errno;
    close(fd);
    if (!synced)
        FailWith(path, error);
}

} // namespace

void ReplaceFile(const std::string& path,
                 const std::function<void(const std::string& temporaryPath)>& write)
{
    if (path.empty())
        FailWith(path, ENOENT);
    const std::string temporary = CreateTemporaryBeside(path);
    try {
        write(temporary);
        SyncToDisk(temporary, path);
        if (std::rename(temporary.c_str(), path.c_str()) != 0)
            FailWith(path, errno);
    } catch (...) {
        unlink(temporary.c_str());
        throw;
    }
}

void WriteFileAtomically(const std::string& path, std::string_view content)
{
    ReplaceFile(path, [&](const std::string& temporary) {
        const int fd = open(temporary.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd < 0)
            FailWith(path, errno);
        std::size_t done = 0;
        while (done < content.size()) {
            const ssize_t written = ::write(fd, content.data() + done, content.size() - done);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                // A regular file takes at least one byte or says why not.
                const int error = written < 0 ? errno : EIO;
                close(fd);
                FailWith(path, error);
            }
            done += static_cast<std::size_t>(written);
        }
        if (close(fd) != 0)
            FailWith(path, errno);
    });
}

} // namespace exports
