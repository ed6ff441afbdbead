// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/tablefile.h"

#include "charset/charsetfile.h"
#include "cli/messagetext.h"
#include "core/regularfile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

namespace {

std::string failure(const char* action, const std::string& path, const std::string& reason) {
    return std::string(action) + " table " + quotedForMessage(path) + ": " + reason;
}

// The line that says why the table's bytes could not be read.
std::string readFailure(const FileContents& contents, const std::string& path) {
    if (contents.failure == FileReadFailure::TooLarge) {
        return failure("cannot read", path,
                       "larger than " + std::to_string(MaxCharsetFileSize >> 20) +
                           " MiB, too large for a table");
    }
    return failure("cannot read", path, systemErrorText(contents.systemError));
}

} // namespace

std::optional<std::string> mergeTableFile(const std::string& path, BuiltTable& built) {
    // Any kind of file that opens is read, so that a table can come from a pipe, as
    // --table <(command) gives it.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        return failure("cannot open", path, systemErrorText(errno));
    }
    struct stat status {};
    if (::fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
        ::close(descriptor);
        return failure("cannot open", path, systemErrorText(EISDIR));
    }
    const FileContents contents = readToEnd(descriptor, MaxCharsetFileSize);
    ::close(descriptor);
    if (!contents.read()) {
        return readFailure(contents, path);
    }
    applyCharsetBytes(contents.bytes, built.table, built.cells);
    return std::nullopt;
}

} // namespace velmora
