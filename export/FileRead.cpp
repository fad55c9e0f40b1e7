// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileRead.h"

#include "FileDescriptor.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace exports {
namespace {

using Descriptor = FileDescriptor;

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

std::string SizeText(std::size_t bytes, std::string_view megabytes, std::string_view kibibytes)
{
    constexpr std::size_t kMegabyte = 1'000'000;
    constexpr std::size_t kKibibyte = 1024;
    if (bytes >= kMegabyte)
        return std::to_string(bytes / kMegabyte) + " " + std::string(megabytes);
    return std::to_string(bytes / kKibibyte) + " " + std::string(kibibytes);
}

} // namespace exports
