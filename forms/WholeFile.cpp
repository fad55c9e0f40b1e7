// SPDX-License-Identifier: GPL-3.0-or-later
#include "WholeFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace forms {
namespace {

// Closes the descriptor when the read is over, whichever way it ends.
class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

WholeFile Refused(WholeFileProblem problem)
{
    WholeFile file;
    file.problem = problem;
    return file;
}

} // namespace

WholeFile ReadWholeFile(const std::string& path, std::size_t mostBytes)
{
    if (path.empty())
        return Refused(WholeFileProblem::Unreadable);
    // Looked at before it is opened: opening some devices already acts.
    struct stat seen
    {};
    if (::stat(path.c_str(), &seen) != 0)
        return Refused(WholeFileProblem::Unreadable);
    if (!S_ISREG(seen.st_mode))
        return Refused(WholeFileProblem::NotRegular);
    // Opened without waiting (a FIFO put here since the look would otherwise
    // wait for a writer), then looked at again as opened.
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.Get() < 0)
        return Refused(WholeFileProblem::Unreadable);
    struct stat opened
    {};
    if (::fstat(fd.Get(), &opened) != 0)
        return Refused(WholeFileProblem::Unreadable);
    if (!S_ISREG(opened.st_mode))
        return Refused(WholeFileProblem::NotRegular);

    WholeFile file;
    file.text.resize(mostBytes + 1);
    std::size_t filled = 0;
    while (filled < file.text.size()) {
        const ssize_t got = ::read(fd.Get(), file.text.data() + filled, file.text.size() - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Refused(WholeFileProblem::Unreadable);
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    if (filled > mostBytes)
        return Refused(WholeFileProblem::TooLarge);
    file.text.resize(filled);
    return file;
}

} // namespace forms
