// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/inplacefile.h"

#include "cli/filetarget.h"
#include "cli/messagetext.h"

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

namespace {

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

Failure InPlaceFile::failure(FailureKind kind, const char* action, int error,
                             const std::string& reason) const {
    return Failure(kind, path_, error,
                   std::string(action) + " " + quotedForMessage(path_) + ": " + reason);
}

Failure InPlaceFile::failure(FailureKind kind, const char* action, int error) const {
    return failure(kind, action, error, systemErrorText(error));
}

Result InPlaceFile::open() {
    const FileTarget target = targetOf(path_);
    if (const auto* existing = std::get_if<ExistingFile>(&target)) {
        target_ = existing->path;
        return openReplacement(existing->status);
    }
    if (const auto* missing = std::get_if<MissingFile>(&target)) {
        return failure(FailureKind::CannotCreate, "cannot replace", missing->lookupError);
    }
    if (const auto* planted = std::get_if<PlantedLink>(&target)) {
        return failure(FailureKind::CannotCreate, "cannot replace", EACCES,
                       systemErrorText(EACCES) + ": " + plantedLinkReason(*planted));
    }
    if (const auto* error = std::get_if<int>(&target)) {
        return failure(FailureKind::CannotCreate, "cannot replace", *error);
    }
    return failure(FailureKind::CannotOpen, "cannot replace", 0, "it is not a regular file");
}

Result InPlaceFile::openReplacement(const struct stat& old) {
    // Beside the file, so that the rename stays within one file system; until it has the old
    // file's owner and permissions the new file is for this user alone.
    Outcome<CreatedFile> created = createBeside(target_, 0600);
    if (!created) {
        return failure(FailureKind::CannotCreate, "cannot create a file beside",
                       created.failure().systemError);
    }
    CreatedFile file = std::move(created).value();
    descriptor_ = file.descriptor;
    temporary_ = std::move(file.name);
    return takeOverOwnerAndMode(old);
}

Result InPlaceFile::takeOverOwnerAndMode(const struct stat& old) {
    // Only the owner's own group, or root, may give a file away: another owner is kept where
    // the system allows it.
    if (::fchown(descriptor_, old.st_uid, old.st_gid) != 0 && errno != EPERM) {
        return failure(FailureKind::CannotCreate, "cannot replace", errno);
    }
    if (::fchmod(descriptor_, replacementMode(old)) != 0) {
        return failure(FailureKind::CannotCreate, "cannot replace", errno);
    }
    return {};
}

Result InPlaceFile::write(std::string_view bytes) {
    if (const int error = writeAll(descriptor_, bytes)) {
        return failure(FailureKind::WriteFailed, "cannot write the replacement of", error);
    }
    return {};
}

Result InPlaceFile::keepBackup() {
    const std::string backup = target_ + *backupSuffix_;
    // A link keeps the old file under both names until the rename: at no moment is the
    // file's name missing. An older backup of that name gives way.
    if (::unlink(backup.c_str()) != 0 && errno != ENOENT) {
        return failure(FailureKind::CannotCreate, "cannot keep the old file of", errno);
    }
    if (::link(target_.c_str(), backup.c_str()) != 0) {
        return failure(FailureKind::CannotCreate, "cannot keep the old file of", errno);
    }
    return {};
}

Result InPlaceFile::commit() {
    // Some file systems report a failed write only when the file is synced or closed.
    const int descriptor = std::exchange(descriptor_, -1);
    const bool synced = ::fsync(descriptor) == 0;
    const int syncError = errno;
    if (::close(descriptor) != 0 && errno != EINTR) {
        return failure(FailureKind::WriteFailed, "cannot write the replacement of", errno);
    }
    if (!synced) {
        return failure(FailureKind::WriteFailed, "cannot write the replacement of", syncError);
    }
    if (backupSuffix_) {
        if (Result kept = keepBackup(); !kept) {
            return kept;
        }
    }
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        return failure(FailureKind::CannotCreate, "cannot replace", errno);
    }
    temporary_.clear();
    syncFolder(folderOf(target_));
    return {};
}

} // namespace velmora
