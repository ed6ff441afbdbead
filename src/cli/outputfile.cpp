// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/outputfile.h"

#include "cli/filetarget.h"
#include "cli/messagetext.h"

#include <cerrno>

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

std::optional<std::string> OutputFile::closeDescriptor() {
    const int descriptor = descriptor_;
    const bool owned = ownsDescriptor_;
    descriptor_ = -1;
    ownsDescriptor_ = false;
    // Some file systems report a failed write only when the file is closed. The standard
    // output is closed too, for that report, when the run is done with it.
    if (descriptor >= 0 && (owned || descriptor == STDOUT_FILENO) && ::close(descriptor) != 0 &&
        errno != EINTR) {
        return failure("cannot write", errno);
    }
    return std::nullopt;
}

std::string OutputFile::name() const {
    return path_ ? role_ + " " + quotedForMessage(*path_) : "standard output";
}

std::string OutputFile::failure(const char* action, int error) const {
    return std::string(action) + " " + name() + ": " + systemErrorText(error);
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
        return failure("cannot write", EACCES) + ": " + plantedLinkReason(*planted);
    }
    return failure("cannot create", std::get<int>(target));
}

std::optional<std::string> OutputFile::openReplacement(const std::string& target,
                                                       std::optional<mode_t> oldMode) {
    // A file that the user may not write is not replaced, as a redirection would not write it.
    if (oldMode && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        return failure("cannot write", errno);
    }
    // Until it has the old file's permissions the replacement is for this user alone.
    descriptor_ = createBeside(target, oldMode ? 0600 : 0666, replacement_);
    if (descriptor_ < 0) {
        replacement_.clear();
        return failure("cannot create", errno);
    }
    ownsDescriptor_ = true;
    target_ = target;
    if (oldMode && ::fchmod(descriptor_, *oldMode) != 0) {
        return failure("cannot create", errno);
    }
    return std::nullopt;
}

std::optional<std::string> OutputFile::openInPlace(const std::string& target) {
    // The target was found to be no link: should one have taken its place since, it is not
    // followed.
    descriptor_ = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW);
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
    if (const int error = writeAll(descriptor_, bytes)) {
        return failure("cannot write", error);
    }
    return std::nullopt;
}

std::optional<std::string> OutputFile::complete() {
    // A file system may report a failed write only when the file is synced; one that cannot
    // sync the file says so with EINVAL.
    if (!replacement_.empty() && descriptor_ >= 0 && ::fsync(descriptor_) != 0 && errno != EINVAL) {
        return failure("cannot write", errno);
    }
    return closeDescriptor();
}

std::optional<std::string> OutputFile::putInPlace() {
    if (replacement_.empty()) {
        return std::nullopt;
    }
    if (::rename(replacement_.c_str(), target_.c_str()) != 0) {
        return failure("cannot write", errno);
    }
    replacement_.clear();
    return std::nullopt;
}

std::optional<std::string> OutputFile::finish() {
    std::optional<std::string> error = complete();
    if (!error) {
        error = putInPlace();
    }
    return error;
}

bool OutputFile::isTerminal() const {
    return descriptor_ >= 0 && ::isatty(descriptor_) == 1;
}

} // namespace velmora
