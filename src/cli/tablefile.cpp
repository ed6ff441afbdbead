// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/tablefile.h"

#include "charset/charsetfile.h"
#include "cli/messagetext.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

namespace {

constexpr std::size_t ReadChunkSize = 64 * 1024;

std::string failure(const char* action, const std::string& path, const std::string& reason) {
    return std::string(action) + " table " + quotedForMessage(path) + ": " + reason;
}

// The descriptor's bytes up to its end; the reason when a read fails or there are more
// than a table may have.
std::optional<std::string> readAll(int descriptor, std::string& bytes, const std::string& path) {
    for (;;) {
        const std::size_t filled = bytes.size();
        bytes.resize(filled + ReadChunkSize);
        const ssize_t count = ::read(descriptor, bytes.data() + filled, ReadChunkSize);
        if (count < 0 && errno == EINTR) {
            bytes.resize(filled);
            continue;
        }
        if (count < 0) {
            return failure("cannot read", path, systemErrorText(errno));
        }
        bytes.resize(filled + static_cast<std::size_t>(count));
        if (bytes.size() > MaxTableFileSize) {
            return failure("cannot read", path, "larger than 64 MiB, too large for a table");
        }
        if (count == 0) {
            return std::nullopt;
        }
    }
}

} // namespace

std::optional<std::string> mergeTableFile(const std::string& path, BuiltTable& built) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        return failure("cannot open", path, systemErrorText(errno));
    }
    struct stat status {};
    std::optional<std::string> error;
    std::string bytes;
    if (::fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
        error = failure("cannot open", path, systemErrorText(EISDIR));
    } else {
        error = readAll(descriptor, bytes, path);
    }
    ::close(descriptor);
    if (!error) {
        applyCharsetBytes(bytes, built.table, built.cells);
    }
    return error;
}

} // namespace velmora
