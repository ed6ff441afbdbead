// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/regularfile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace velmora {

namespace {

constexpr std::size_t ReadChunkSize = 64 * 1024;

#ifdef _WIN32

// The size of a regular file; nothing for any other kind.
std::optional<std::uint64_t> regularFileSize(int descriptor) {
    struct _stat64 status {};
    if (_fstat64(descriptor, &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(status.st_size);
}

long long readSome(int descriptor, char* data, std::size_t size) {
    return _read(descriptor, data, static_cast<unsigned>(size));
}

void closeDescriptor(int descriptor) {
    _close(descriptor);
}

#else

std::optional<std::uint64_t> regularFileSize(int descriptor) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(status.st_size);
}

long long readSome(int descriptor, char* data, std::size_t size) {
    return ::read(descriptor, data, size);
}

void closeDescriptor(int descriptor) {
    ::close(descriptor);
}

#endif

} // namespace

#ifdef _WIN32

// Windows opens no FIFO by a file name: checking the kind of the opened file suffices.
Outcome<int> openRegularFileForReading(const std::string& nativePath) {
    const int descriptor = _open(nativePath.c_str(), _O_RDONLY | _O_BINARY);
    if (descriptor < 0) {
        return Failure(FailureKind::CannotOpen, nativePath, errno);
    }
    if (!regularFileSize(descriptor)) {
        _close(descriptor);
        return Failure(FailureKind::CannotOpen, nativePath);
    }
    return descriptor;
}

#else

Outcome<int> openRegularFileForReading(const std::string& nativePath) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come; without
    // O_NOCTTY, a terminal would become the program's own.
    const int descriptor = ::open(nativePath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        return Failure(FailureKind::CannotOpen, nativePath, errno);
    }
    if (!regularFileSize(descriptor)) {
        ::close(descriptor);
        // The path opens; it is only of the wrong kind, for which the system has no reason.
        return Failure(FailureKind::CannotOpen, nativePath);
    }
    // Reads of a regular file block as usual.
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int reason = errno;
        ::close(descriptor);
        return Failure(FailureKind::CannotOpen, nativePath, reason);
    }
    return descriptor;
}

#endif

Outcome<std::string> readToEnd(int descriptor, std::size_t maxSize, const std::string& name) {
    std::string bytes;
    if (const std::optional<std::uint64_t> size = regularFileSize(descriptor)) {
        if (*size > maxSize) {
            return Failure(FailureKind::FileTooLarge, name);
        }
        // Room for the whole file and the one byte that would show it grew past the bound.
        bytes.reserve(static_cast<std::size_t>(*size) + 1);
    }
    for (;;) {
        const std::size_t filled = bytes.size();
        // At most one byte past the bound: enough to show that there are more.
        const std::size_t left = maxSize - filled;
        const std::size_t chunk = std::max(ReadChunkSize, bytes.capacity() - filled);
        const std::size_t room = left < chunk ? left + 1 : chunk;
        bytes.resize(filled + room);
        const long long count = readSome(descriptor, bytes.data() + filled, room);
        if (count < 0 && errno == EINTR) {
            bytes.resize(filled);
            continue;
        }
        if (count < 0) {
            return Failure(FailureKind::ReadFailed, name, errno);
        }
        bytes.resize(filled + static_cast<std::size_t>(count));
        if (bytes.size() > maxSize) {
            return Failure(FailureKind::FileTooLarge, name);
        }
        if (count == 0) {
            return bytes;
        }
    }
}

Outcome<std::string> readRegularFile(const std::string& nativePath, std::size_t maxSize) {
    const Outcome<int> opened = openRegularFileForReading(nativePath);
    if (!opened) {
        return opened.failure();
    }
    const int descriptor = opened.value();
    Outcome<std::string> contents = readToEnd(descriptor, maxSize, nativePath);
    closeDescriptor(descriptor);
    return contents;
}

} // namespace velmora
