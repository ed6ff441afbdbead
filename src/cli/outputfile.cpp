// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/outputfile.h"

#include "cli/messagetext.h"

#include <QFile>

#include <cerrno>
#include <charconv>
#include <variant>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

namespace {

// How many symbolic links are followed before the target counts as a loop, as the kernel does.
constexpr int MaxLinkHops = 40;

// What a path leads to once its symbolic links are followed.
struct ReplaceFile {
    std::string target;
};
struct WriteInPlace {
    std::string target;
};
struct CopyDescriptor {
    int descriptor;
};
using OutputTarget = std::variant<ReplaceFile, WriteInPlace, CopyDescriptor, int>;

bool isDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The descriptor a name of one of this process's open files stands for: /dev/stdout,
// /dev/fd/N, /proc/self/fd/N and the like. Opening such a name anew would open the file
// again, at its start and without the append mode the shell gave it.
std::optional<int> descriptorNamedBy(std::string_view path) {
    if (path == "/dev/stdout") {
        return STDOUT_FILENO;
    }
    if (path == "/dev/stderr") {
        return STDERR_FILENO;
    }
    const std::string ownFolder = "/proc/" + std::to_string(::getpid()) + "/fd/";
    for (const std::string_view folder :
         {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/"),
          std::string_view("/proc/thread-self/fd/"), std::string_view(ownFolder)}) {
        if (path.starts_with(folder) && isDigits(path.substr(folder.size()))) {
            int descriptor = -1;
            const std::string_view digits = path.substr(folder.size());
            const auto [end, error] =
                std::from_chars(digits.data(), digits.data() + digits.size(), descriptor);
            if (error == std::errc{}) {
                return descriptor;
            }
        }
    }
    return std::nullopt;
}

// Where the link `link` with the text `target` points: a relative target is taken from the
// link's folder.
std::string linkTargetOf(const std::string& link, const std::string& target) {
    if (!target.empty() && target.front() == '/') {
        return target;
    }
    const std::size_t slash = link.rfind('/');
    return slash == std::string::npos ? target : link.substr(0, slash + 1) + target;
}

// Follows the symbolic links of `path` to what it names; an error number when the links
// loop or cannot be read.
OutputTarget targetOf(const std::string& path) {
    std::string current = path;
    for (int hop = 0; hop <= MaxLinkHops; ++hop) {
        if (const auto descriptor = descriptorNamedBy(current)) {
            return CopyDescriptor{*descriptor};
        }
        struct stat status {};
        if (::lstat(current.c_str(), &status) != 0) {
            // Nothing there yet (or nothing that can be looked at): a new file, whose
            // creation reports what is wrong.
            return ReplaceFile{current};
        }
        if (S_ISREG(status.st_mode)) {
            return ReplaceFile{current};
        }
        if (!S_ISLNK(status.st_mode)) {
            return WriteInPlace{current};
        }
        std::string target(static_cast<std::size_t>(status.st_size) + 1, '\0');
        const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
        if (length < 0) {
            return errno;
        }
        target.resize(static_cast<std::size_t>(length));
        current = linkTargetOf(current, target);
    }
    return ELOOP;
}

bool isWritable(int descriptor) {
    const int flags = ::fcntl(descriptor, F_GETFL);
    return flags >= 0 && (flags & O_ACCMODE) != O_RDONLY;
}

} // namespace

OutputFile::OutputFile(std::optional<std::string> path, std::string role)
    : path_(std::move(path)), role_(std::move(role)) {}

OutputFile::~OutputFile() {
    closeDescriptor();
}

void OutputFile::closeDescriptor() {
    if (ownsDescriptor_ && descriptor_ >= 0) {
        ::close(descriptor_);
    }
    descriptor_ = -1;
    ownsDescriptor_ = false;
}

std::string OutputFile::name() const {
    return path_ ? role_ + " " + quotedForMessage(*path_) : "standard output";
}

std::string OutputFile::failure(const char* action, int error) const {
    return std::string(action) + " " + name() + ": " + systemErrorText(error);
}

std::string OutputFile::failure(const char* action, const QString& reason) const {
    return std::string(action) + " " + name() + ": " + reason.toStdString();
}

std::optional<std::string> OutputFile::open() {
    if (!path_) {
        // A closed standard output, or one that a file opened for reading has taken
        // over since, cannot take the text.
        if (!isWritable(STDOUT_FILENO)) {
            return failure("cannot write", EBADF);
        }
        descriptor_ = STDOUT_FILENO;
        return std::nullopt;
    }
    if (path_->empty()) {
        return failure("cannot create", ENOENT);
    }
    const OutputTarget target = targetOf(*path_);
    if (const auto* replace = std::get_if<ReplaceFile>(&target)) {
        return openReplacement(replace->target);
    }
    if (const auto* inPlace = std::get_if<WriteInPlace>(&target)) {
        return openInPlace(inPlace->target);
    }
    if (const auto* copy = std::get_if<CopyDescriptor>(&target)) {
        return openDescriptorCopy(copy->descriptor);
    }
    return failure("cannot create", std::get<int>(target));
}

std::optional<std::string> OutputFile::openReplacement(const std::string& target) {
    replacement_ =
        std::make_unique<QSaveFile>(QFile::decodeName(QByteArray::fromStdString(target)));
    if (!replacement_->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return failure("cannot create", replacement_->errorString());
    }
    return std::nullopt;
}

std::optional<std::string> OutputFile::openInPlace(const std::string& target) {
    descriptor_ = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (descriptor_ < 0) {
        return failure("cannot open", errno);
    }
    ownsDescriptor_ = true;
    return std::nullopt;
}

std::optional<std::string> OutputFile::openDescriptorCopy(int descriptor) {
    if (!isWritable(descriptor)) {
        return failure("cannot open", EBADF);
    }
    descriptor_ = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    if (descriptor_ < 0) {
        return failure("cannot open", errno);
    }
    ownsDescriptor_ = true;
    return std::nullopt;
}

std::optional<std::string> OutputFile::write(std::string_view bytes) {
    if (replacement_) {
        const auto size = static_cast<qint64>(bytes.size());
        if (replacement_->write(bytes.data(), size) != size) {
            return failure("cannot write", replacement_->errorString());
        }
        return std::nullopt;
    }
    while (!bytes.empty()) {
        const ssize_t count = ::write(descriptor_, bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return failure("cannot write", count < 0 ? errno : EIO);
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return std::nullopt;
}

std::optional<std::string> OutputFile::finish() {
    if (replacement_) {
        if (!replacement_->commit()) {
            return failure("cannot write", replacement_->errorString());
        }
        return std::nullopt;
    }
    // Some file systems report a failed write only when the file is closed.
    const int descriptor = descriptor_;
    descriptor_ = -1;
    ownsDescriptor_ = false;
    if (descriptor >= 0 && ::close(descriptor) != 0 && errno != EINTR) {
        return failure("cannot write", errno);
    }
    return std::nullopt;
}

bool OutputFile::isTerminal() const {
    return descriptor_ >= 0 && ::isatty(descriptor_) == 1;
}

} // namespace velmora
