// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/outcome.h"

#include <cstddef>
#include <string>

namespace velmora {

// Opens the file at `nativePath` (the file system's own bytes) for reading, without ever
// waiting: a FIFO or a device could block the open, or every read, for good. Only a regular
// file is kept open. The descriptor, which the caller closes, or CannotOpen when the path names
// no regular file that opens, with the system's reason when it gave one.
[[nodiscard]] Outcome<int> openRegularFileForReading(const std::string& nativePath);

// Reads `descriptor` to its end, but never more than one byte past `maxSize`: a longer file,
// or an endless source such as /dev/zero, is FileTooLarge. A regular file whose size is
// already above the bound is refused before anything is read. The descriptor stays open. A
// failure (FileTooLarge, or ReadFailed with errno) concerns the file `name` and keeps no bytes.
[[nodiscard]] Outcome<std::string> readToEnd(int descriptor, std::size_t maxSize,
                                             const std::string& name);

// The whole regular file at `nativePath`, as openRegularFileForReading opens it, when it holds
// at most `maxSize` bytes. A path that names no regular file that opens is CannotOpen, with
// the system's reason when it gave one.
[[nodiscard]] Outcome<std::string> readRegularFile(const std::string& nativePath,
                                                   std::size_t maxSize);

} // namespace velmora
