// SPDX-License-Identifier: GPL-3.0-or-later
// Files replaced as a whole: what is written goes into a temporary file beside
// the target, which is renamed over the target once complete. A reader sees
// the old file or the new one, never a part; a failure leaves the old file.
// A target that is not a regular file (a device, a FIFO, standard output
// through /dev/stdout or /proc/self/fd/N) cannot be replaced: it is written
// in place, as any program writes to it.
//
// The temporary files are named ".quadrature-<pid>-<n>-<name>" (the target's
// name last, so that its suffix stays the suffix). Until it is renamed, each
// one is recorded where RemoveTemporariesOnSignals's handler finds it: a
// process stopped by a signal leaves none behind. Only a process killed
// outright (SIGKILL, a crash) can leave one, and its name says what it is.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace exports {

// A file that could not be written: what() is "<path>: <reason>", with the
// path as the caller gave it (never a temporary file's name).
class FileError : public std::runtime_error
{
public:
    FileError(const std::string& path, const std::string& reason);

    const std::string& Path() const { return m_path; }
    const std::string& Reason() const { return m_reason; }

private:
    std::string m_path;
    std::string m_reason;
};

// Calls write with the path of a new, empty file whose name ends with path's
// own file name (so its suffix is path's: whoever fills it by suffix writes
// the right format), then puts what write left there at path:
// - a regular file or a new name: the file is created beside the target,
//   flushed to the disk and renamed over it, taking the old file's mode;
// - a symbolic link (a chain of them, a dangling one): the same for the file
//   it finally names, created when missing; the link stays a link;
// - anything else that exists: the file is created in the system's temporary
//   folder and its bytes are copied into the target, opened for writing as
//   it is (a FIFO's open waits for its reader);
// - a directory: FileError "Is a directory".
// If write throws, or anything fails, the temporary file is removed and the
// exception (FileError for a failure here) reaches the caller; a replaced
// target is then untouched.
void ReplaceFile(const std::string& path,
                 const std::function<void(const std::string& temporaryPath)>& write);

// Writes content into the file at path as it stands: created when missing,
// emptied when it exists, no temporary file. For a writer that ReplaceFile
// hands a temporary file to fill. Throws FileError.
void WriteFileInPlace(const std::string& path, std::string_view content);

// Installs a handler of SIGINT, SIGTERM, SIGHUP and SIGPIPE that removes the
// temporary files being written and then lets the signal end the process as
// it would have (its exit status says which signal). A signal the process
// was started with ignored stays ignored. For a program's main, once.
void RemoveTemporariesOnSignals();

} // namespace exports
