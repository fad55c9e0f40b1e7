// SPDX-License-Identifier: GPL-3.0-or-later
// A file from outside read whole, for the command line and the window alike:
// never blocking (a FIFO or a device is refused, not waited on), never
// reading more than the caller can take, and when it cannot, saying why in
// the system's words ("No such file or directory", "Permission denied",
// "Too many levels of symbolic links") or in ours ("is a folder", "is not a
// regular file", "is over 2 MB").
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

namespace exports {

enum class ReadProblem {
    System,     // open or read failed: error holds errno
    Folder,     // the path names a folder
    NotRegular, // a FIFO, a device, a socket: nothing that holds a file's bytes
    TooLarge,   // more bytes than the caller takes
};

struct ReadFailure
{
    ReadProblem problem = ReadProblem::System;
    int error = 0;        // errno for System
    std::size_t most = 0; // the caller's limit, for TooLarge
};

// The file's bytes, at most `most` of them, or why they cannot be had. The
// path is used as given (bytes; relative to the working folder).
std::variant<std::string, ReadFailure> ReadWholeFile(const std::string& path, std::size_t most);

// A limit in whole megabytes from one ("2 MB"), else in KiB ("256 KiB"),
// with the units' names given (each language has its own).
std::string SizeText(std::size_t bytes, std::string_view megabytes, std::string_view kibibytes);

} // namespace exports
