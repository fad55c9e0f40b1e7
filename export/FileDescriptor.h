// SPDX-License-Identifier: GPL-3.0-or-later
// An open file descriptor owned by one object: closed when it goes, however a
// read or a write ends (a return, an exception).
#pragma once

#include <unistd.h>

namespace exports {

class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            close(m_fd);
    }

    int Get() const { return m_fd; }

    // Gives the descriptor up to the caller, who closes it (to see what a
    // late close reports).
    int Release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

} // namespace exports
