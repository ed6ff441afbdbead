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

// The failure worded as the command line's line: "cannot read table 'x': <reason>".
Failure worded(Failure failure) {
    const char* action = failure.kind == FailureKind::CannotOpen ? "cannot open" : "cannot read";
    const std::string reason = failure.kind == FailureKind::FileTooLarge
                                   ? "larger than " + std::to_string(MaxCharsetFileSize >> 20) +
                                         " MiB, too large for a table"
                                   : systemErrorText(failure.systemError);
    failure.reason =
        std::string(action) + " table " + quotedForMessage(failure.subject) + ": " + reason;
    return failure;
}

// The table's bytes. Any kind of file that opens is read, so that a table can come from a
// pipe, as --table <(command) gives it.
Outcome<std::string> tableBytes(const std::string& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        return Failure(FailureKind::CannotOpen, path, errno);
    }
    struct stat status {};
    if (::fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
        ::close(descriptor);
        return Failure(FailureKind::CannotOpen, path, EISDIR);
    }
    Outcome<std::string> bytes = readToEnd(descriptor, MaxCharsetFileSize, path);
    ::close(descriptor);
    return bytes;
}

} // namespace

Result mergeTableFile(const std::string& path, BuiltTable& built) {
    Outcome<std::string> bytes = tableBytes(path);
    if (!bytes) {
        return worded(bytes.failure());
    }
    applyCharsetBytes(bytes.value(), built.table, built.cells);
    return {};
}

} // namespace velmora
