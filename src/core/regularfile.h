// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace velmora {

// Opens the file at `nativePath` (the file system's own bytes) for reading, without ever
// waiting: a FIFO or a device could block the open, or every read, for good. Only a regular
// file is kept open. The descriptor, or -1 when the path names no regular file that opens; the
// caller closes it.
[[nodiscard]] int openRegularFileForReading(const std::string& nativePath);

} // namespace velmora
