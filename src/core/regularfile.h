// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/outcome.h"

#include <cstddef>
#include <string>

namespace velmora {

// Why a whole file could not be read.
enum class FileReadFailure {
    None,
    // The path names no file that opens, or names a folder, a FIFO or a device where only a
    // regular file is read.
    CannotOpen,
    // The file holds more bytes than the reader was allowed to take.
    TooLarge,
    // A read failed part-way.
    ReadFailed,
};

// A whole file's bytes, or what stopped them from being read. A failure keeps no bytes.
struct [[nodiscard]] FileContents {
    FileReadFailure failure = FileReadFailure::None;
    // The system's reason (errno) for CannotOpen and ReadFailed; 0 when the system gave none,
    // as for a path that opens but is no regular file.
    int systemError = 0;
    std::string bytes;

    [[nodiscard]] bool read() const { return failure == FileReadFailure::None; }
    // The bytes, or the failure of reading the file `name`, with the system's reason.
    [[nodiscard]] Outcome<std::string> outcome(std::string name) &&;
};

// Opens the file at `nativePath` (the file system's own bytes) for reading, without ever
// waiting: a FIFO or a device could block the open, or every read, for good. Only a regular
// file is kept open. The descriptor, or -1 when the path names no regular file that opens; the
// caller closes it.
[[nodiscard]] int openRegularFileForReading(const std::string& nativePath);

// Reads `descriptor` to its end, but never more than one byte past `maxSize`: a longer file,
// or an endless source such as /dev/zero, is TooLarge. A regular file whose size is already
// above the bound is refused before anything is read. The descriptor stays open.
[[nodiscard]] FileContents readToEnd(int descriptor, std::size_t maxSize);

// The whole regular file at `nativePath`, as openRegularFileForReading opens it, when it holds
// at most `maxSize` bytes.
[[nodiscard]] FileContents readRegularFile(const std::string& nativePath, std::size_t maxSize);

} // namespace velmora
