// SPDX-License-Identifier: GPL-3.0-or-later
// A file from outside read whole, never waiting on it: only a regular file is
// read. A FIFO, a device or a socket could block the reader (the window's
// interface thread among them) until something writes to it, so each is
// refused before it is read, and a FIFO put in the file's place between the
// look and the opening is opened without waiting and refused as well.
#pragma once

#include <cstddef>
#include <string>

namespace forms {

enum class WholeFileProblem {
    None,
    NotRegular, // a FIFO, a device, a socket or a folder
    Unreadable, // missing, no permission, a read error
    TooLarge,   // longer than the most bytes asked for
};

struct WholeFile
{
    std::string text;
    WholeFileProblem problem = WholeFileProblem::None;
};

WholeFile ReadWholeFile(const std::string& path, std::size_t mostBytes);

} // namespace forms
