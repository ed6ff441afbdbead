// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/bytesink.h"

#include <optional>
#include <string>

#include <sys/stat.h>

namespace velmora {

// The replacement of a file converted in place. It is written to a new file in the same
// folder, with the old file's permissions but for the set-user-ID, set-group-ID and sticky
// bits and, where the user may give them, its owner and group; commit() syncs it to the disk
// and renames it over the old file, which until then stays as it was. With a backup suffix
// the old file is first kept under its name followed by the suffix. Dropping an uncommitted
// InPlaceFile removes the new file.
class InPlaceFile final : public ByteSink {
public:
    // A path through symbolic links replaces the file they lead to, so the links stay; they
    // are followed as targetOf follows them, so that another user's link in a sticky folder
    // is refused.
    InPlaceFile(std::string path, std::optional<std::string> backupSuffix);
    ~InPlaceFile() override;

    // Each fails with the line that names the file and the reason.
    [[nodiscard]] Result open();
    [[nodiscard]] Result write(std::string_view bytes) override;
    [[nodiscard]] Result commit();

private:
    [[nodiscard]] Failure failure(FailureKind kind, const char* action, int error,
                                  const std::string& reason) const;
    [[nodiscard]] Failure failure(FailureKind kind, const char* action, int error) const;
    [[nodiscard]] Result openReplacement(const struct stat& old);
    [[nodiscard]] Result takeOverOwnerAndMode(const struct stat& old);
    [[nodiscard]] Result keepBackup();
    void discard();

    std::string path_;
    std::optional<std::string> backupSuffix_;
    // The file that the path leads to, and the new file beside it.
    std::string target_;
    std::string temporary_;
    int descriptor_ = -1;
};

} // namespace velmora
