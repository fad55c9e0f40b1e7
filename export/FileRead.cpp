// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileRead.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace exports {
namespace {

// Closes the descriptor however the read ends.
class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    int Get() const { return m_fd; }

private:
    int m_fd;
};

ReadFailure SystemFailure(int error)
{
    return {ReadProblem::System, error, 0};
}

} // namespace

std::variant<std::string, ReadFailure> ReadWholeFile(const std::string& path, std::size_t most)
{
    if (path.empty())
        return SystemFailure(ENOENT);
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a
    // writer; the file's kind is then checked before anything is read.
    const Descriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.Get() < 0)
        return SystemFailure(errno);
    struct stat status
    {};
    if (fstat(file.Get(), &status) != 0)
        return SystemFailure(errno);
    if (S_ISDIR(status.st_mode))
        return ReadFailure{ReadProblem::Folder, 0, 0};
    if (!S_ISREG(status.st_mode))
        return ReadFailure{ReadProblem::NotRegular, 0, 0};
    if (static_cast<unsigned long long>(status.st_size) > most)
        return ReadFailure{ReadProblem::TooLarge, 0, most};
    // The size may change while the file is read: read to its end, one byte
    // past the limit at most.
    std::string text(most + 1, '\0');
    std::size_t filled = 0;
    while (filled < text.size()) {
        const ssize_t got = read(file.Get(), text.data() + filled, text.size() - filled);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return SystemFailure(errno);
        }
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    if (filled > most)
        return ReadFailure{ReadProblem::TooLarge, 0, most};
    text.resize(filled);
    return text;
}

std::string EnglishReadFailure(const ReadFailure& failure)
{
    switch (failure.problem) {
    case ReadProblem::System:
        return std::strerror(failure.error);
    case ReadProblem::Folder:
        return "is a folder";
    case ReadProblem::NotRegular:
        return "is not a regular file (a FIFO, a device or a socket)";
    case ReadProblem::TooLarge: {
        constexpr std::size_t kMegabyte = 1'000'000;
        constexpr std::size_t kKibibyte = 1024;
        if (failure.most >= kMegabyte)
            return "is over " + std::to_string(failure.most / kMegabyte) + " MB";
        return "is over " + std::to_string(failure.most / kKibibyte) + " KiB";
    }
    }
    return {};
}

} // namespace exports
