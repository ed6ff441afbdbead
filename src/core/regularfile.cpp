// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/regularfile.h"

#include <fcntl.h>
#include <sys/stat.h>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace velmora {

#ifdef _WIN32

// Windows opens no FIFO by a file name: checking the kind of the opened file suffices.
int openRegularFileForReading(const std::string& nativePath) {
    const int descriptor = _open(nativePath.c_str(), _O_RDONLY | _O_BINARY);
    if (descriptor < 0) {
        return -1;
    }
    struct _stat64 status {};
    if (_fstat64(descriptor, &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) {
        _close(descriptor);
        return -1;
    }
    return descriptor;
}

#else

int openRegularFileForReading(const std::string& nativePath) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come; without
    // O_NOCTTY, a terminal would become the program's own.
    const int descriptor = ::open(nativePath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        return -1;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return -1;
    }
    // Reads of a regular file block as usual.
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

#endif

} // namespace velmora
