// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/outputfile.h"

#include "cli/filetarget.h"
#include "cli/messagetext.h"

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace velmora {

namespace {

bool isWritable(int descriptor) {
    const int flags = ::fcntl(descriptor, F_GETFL);
    return flags >= 0 && (flags & O_ACCMODE) != O_RDONLY;
}

} // namespace

OutputFile::OutputFile(std::optional<std::string> path, std::string role)
    : path_(std::move(path)), role_(std::move(role)) {}

OutputFile::~OutputFile() {
    if (ownsDescriptor_) {
        ::close(descriptor_);
    }
    if (!replacement_.empty()) {
        ::unlink(replacement_.c_str());
    }
}

Result OutputFile::closeDescriptor() {
    const int descriptor = descriptor_;
    const bool owned = ownsDescriptor_;
    descriptor_ = -1;
    ownsDescriptor_ = false;
    // Some file systems report a failed write only when the file is closed. The standard
    // output is closed too, for that report, when the run is done with it.
    if (descriptor >= 0 && (owned || descriptor == STDOUT_FILENO) && ::close(descriptor) != 0 &&
        errno != EINTR) {
        return failure(FailureKind::WriteFailed, "cannot write", errno);
    }
    return {};
}

std::string OutputFile::name() const {
    return path_ ? role_ + " " + quotedForMessage(*path_) : "standard output";
}

Failure OutputFile::failure(FailureKind kind, const char* action, int error,
                            const std::string& detail) const {
    return Failure(kind, path_.value_or(std::string()), error,
                   std::string(action) + " " + name() + ": " + systemErrorText(error) + detail);
}

Result OutputFile::open() {
    if (!path_) {
        // A closed standard output, or one that a file opened for reading has taken
        // over since, cannot take the text.
        if (!isWritable(STDOUT_FILENO)) {
            return failure(FailureKind::WriteFailed, "cannot write", EBADF);
        }
        descriptor_ = STDOUT_FILENO;
        return {};
    }
    if (path_->empty()) {
        return failure(FailureKind::CannotCreate, "cannot create", ENOENT);
    }
    const FileTarget target = targetOf(*path_);
    if (const auto* existing = std::get_if<ExistingFile>(&target)) {
        return openReplacement(existing->path, replacementMode(existing->status));
    }
    if (const auto* missing = std::get_if<MissingFile>(&target)) {
        // Whatever keeps the file from being looked at, its creation reports.
        return openReplacement(missing->path, std::nullopt);
    }
    if (const auto* other = std::get_if<OtherFile>(&target)) {
        return openInPlace(other->path);
    }
    if (const auto* open = std::get_if<OpenDescriptor>(&target)) {
        return openDescriptorCopy(open->descriptor);
    }
    if (const auto* planted = std::get_if<PlantedLink>(&target)) {
        return failure(FailureKind::CannotCreate, "cannot write", EACCES,
                       ": " + plantedLinkReason(*planted));
    }
    return failure(FailureKind::CannotCreate, "cannot create", std::get<int>(target));
}

Result OutputFile::openReplacement(const std::string& target, std::optional<mode_t> oldMode) {
    // A file that the user may not write is not replaced, as a redirection would not write it.
    if (oldMode && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        return failure(FailureKind::CannotCreate, "cannot write", errno);
    }
    // Until it has the old file's permissions the replacement is for this user alone.
    Outcome<CreatedFile> created = createBeside(target, oldMode ? 0600 : 0666);
    if (!created) {
        return failure(FailureKind::CannotCreate, "cannot create", created.failure().systemError);
    }
    CreatedFile file = std::move(created).value();
    descriptor_ = file.descriptor;
    replacement_ = std::move(file.name);
    ownsDescriptor_ = true;
    target_ = target;
    if (oldMode && ::fchmod(descriptor_, *oldMode) != 0) {
        return failure(FailureKind::CannotCreate, "cannot create", errno);
    }
    return {};
}

Result OutputFile::openInPlace(const std::string& target) {
    // The target was found to be no link: should one have taken its place since, it is not
    // followed.
    descriptor_ = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW);
    if (descriptor_ < 0) {
        return failure(FailureKind::CannotOpen, "cannot open", errno);
    }
    ownsDescriptor_ = true;
    return {};
}

Result OutputFile::openDescriptorCopy(int descriptor) {
    if (!isWritable(descriptor)) {
        return failure(FailureKind::CannotOpen, "cannot open", EBADF);
    }
    descriptor_ = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    if (descriptor_ < 0) {
        return failure(FailureKind::CannotOpen, "cannot open", errno);
    }
    ownsDescriptor_ = true;
    return {};
}

Result OutputFile::write(std::string_view bytes) {
    if (const int error = writeAll(descriptor_, bytes)) {
        return failure(FailureKind::WriteFailed, "cannot write", error);
    }
    return {};
}

Result OutputFile::complete() {
    // A file system may report a failed write only when the file is synced; one that cannot
    // sync the file says so with EINVAL.
    if (!replacement_.empty() && descriptor_ >= 0 && ::fsync(descriptor_) != 0 && errno != EINVAL) {
        return failure(FailureKind::WriteFailed, "cannot write", errno);
    }
    return closeDescriptor();
}

Result OutputFile::putInPlace() {
    if (replacement_.empty()) {
        return {};
    }
    if (::rename(replacement_.c_str(), target_.c_str()) != 0) {
        return failure(FailureKind::WriteFailed, "cannot write", errno);
    }
    replacement_.clear();
    return {};
}

Result OutputFile::finish() {
    if (Result completed = complete(); !completed) {
        return completed;
    }
    return putInPlace();
}

bool OutputFile::isTerminal() const {
    return descriptor_ >= 0 && ::isatty(descriptor_) == 1;
}

} // namespace velmora
