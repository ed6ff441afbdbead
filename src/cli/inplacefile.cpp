// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/inplacefile.h"

#include "cli/messagetext.h"

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

namespace {

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a path leads to once its symbolic links are followed; the path itself when it is
// no link, so that a missing file is reported by the open of the input.
std::optional<std::string> resolved(const std::string& path) {
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr),
                                                           &std::free);
    if (!real) {
        return std::nullopt;
    }
    return std::string(real.get());
}

// The rename is on the disk only once the folder's entry is: synced for the same reason as
// the file. A folder that cannot be synced leaves the rename as safe as the system makes it.
void syncFolder(const std::string& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

} // namespace

InPlaceFile::InPlaceFile(std::string path, std::optional<std::string> backupSuffix)
    : path_(std::move(path)), backupSuffix_(std::move(backupSuffix)) {}

InPlaceFile::~InPlaceFile() {
    discard();
}

void InPlaceFile::discard() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
        descriptor_ = -1;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

std::string InPlaceFile::failure(const char* action, int error) const {
    return std::string(action) + " " + quotedForMessage(path_) + ": " + systemErrorText(error);
}

std::optional<std::string> InPlaceFile::open() {
    const std::optional<std::string> target = resolved(path_);
    if (!target) {
        return failure("cannot replace", errno);
    }
    target_ = *target;
    struct stat old {};
    if (::stat(target_.c_str(), &old) != 0) {
        return failure("cannot replace", errno);
    }
    if (!S_ISREG(old.st_mode)) {
        return "cannot replace " + quotedForMessage(path_) + ": it is not a regular file";
    }
    // Hidden beside the file, so that the rename stays within one file system.
    std::string name = folderOf(target_) + "/." + baseNameOf(target_) + ".velmora-XXXXXX";
    descriptor_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (descriptor_ < 0) {
        return failure("cannot create a file beside", errno);
    }
    temporary_ = std::move(name);
    return takeOverOwnerAndMode(old);
}

std::optional<std::string> InPlaceFile::takeOverOwnerAndMode(const struct stat& old) {
    // Only the owner's own group, or root, may give a file away: another owner is kept where
    // the system allows it. The owner goes first, since changing it clears set-user-ID bits.
    if (::fchown(descriptor_, old.st_uid, old.st_gid) != 0 && errno != EPERM) {
        return failure("cannot replace", errno);
    }
    if (::fchmod(descriptor_, old.st_mode & 07777) != 0) {
        return failure("cannot replace", errno);
    }
    return std::nullopt;
}

std::optional<std::string> InPlaceFile::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count = ::write(descriptor_, bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return failure("cannot write the replacement of", count < 0 ? errno : EIO);
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return std::nullopt;
}

std::optional<std::string> InPlaceFile::keepBackup() {
    const std::string backup = target_ + *backupSuffix_;
    // A link keeps the old file under both names until the rename: at no moment is the
    // file's name missing. An older backup of that name gives way.
    if (::unlink(backup.c_str()) != 0 && errno != ENOENT) {
        return failure("cannot keep the old file of", errno);
    }
    if (::link(target_.c_str(), backup.c_str()) != 0) {
        return failure("cannot keep the old file of", errno);
    }
    return std::nullopt;
}

std::optional<std::string> InPlaceFile::commit() {
    // Some file systems report a failed write only when the file is synced or closed.
    const int descriptor = std::exchange(descriptor_, -1);
    const bool synced = ::fsync(descriptor) == 0;
    const int syncError = errno;
    if (::close(descriptor) != 0 && errno != EINTR) {
        return failure("cannot write the replacement of", errno);
    }
    if (!synced) {
        return failure("cannot write the replacement of", syncError);
    }
    if (backupSuffix_) {
        if (auto error = keepBackup()) {
            return error;
        }
    }
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        return failure("cannot replace", errno);
    }
    temporary_.clear();
    syncFolder(folderOf(target_));
    return std::nullopt;
}

} // namespace velmora
