// SPDX-License-Identifier: GPL-3.0-or-later
// Files replaced as a whole: what is written goes into a temporary file beside
// the target, which is renamed over the target once complete. A reader sees
// the old file or the new one, never a part; a failure leaves the old file.
#pragma once

#include <functional>
#include <string>

namespace exports {

// Creates a new, empty file beside path whose name ends with path's own file
// name (so its suffix is path's: whoever fills it by suffix writes the right
// format), calls write with that file's path, flushes the result to the disk
// and renames it over path. If write throws, or anything fails, the temporary
// file is removed and the exception (std::runtime_error "<path>: <reason>"
// for a failure here) reaches the caller with path untouched.
// A symbolic link at path is replaced by the file, not followed.
void ReplaceFile(const std::string& path,
                 const std::function<void(const std::string& temporaryPath)>& write);

} // namespace exports
