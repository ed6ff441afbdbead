// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/outcome.h"

#include <string>
#include <string_view>
#include <variant>

#include <sys/stat.h>
#include <sys/types.h>

namespace velmora {

// What a path that the program writes leads to once its symbolic links are followed: the
// file of -o or --save-table, or a file replaced in place.
//
// Symbolic links are followed to their target, except in a sticky folder such as /tmp, where
// anyone may plant one: there only a link of this user's or of the folder owner's is
// followed, as the kernel's protected_symlinks rule has it, and any other is refused. The
// kernel guards only the opening of a path; a replacement renamed to the target found here
// would otherwise get round its rule.

// A regular file, which a new one beside it replaces.
struct ExistingFile {
    std::string path;
    struct stat status;
};
// Nothing there, or nothing that can be looked at, for the reason `lookupError`.
struct MissingFile {
    std::string path;
    int lookupError;
};
// Anything else that exists: a FIFO, a device.
struct OtherFile {
    std::string path;
};
// One of this process's open files, named as /dev/stdout, /dev/fd/N and the like. Opening
// such a name anew would open the file again, at its start and without the append mode the
// shell gave it.
struct OpenDescriptor {
    int descriptor;
};
// A link that another user may have planted in a sticky folder.
struct PlantedLink {
    std::string link;
};
// The int is an error number: the links loop or cannot be read.
using FileTarget =
    std::variant<ExistingFile, MissingFile, OtherFile, OpenDescriptor, PlantedLink, int>;

[[nodiscard]] FileTarget targetOf(const std::string& path);

// Why a planted link is refused, to follow the system's reason (EACCES) in a message.
[[nodiscard]] std::string plantedLinkReason(const PlantedLink& planted);

// The permission bits that the replacement of a file of `status` takes over: not the
// set-user-ID, set-group-ID and sticky bits, which would give the new contents, and a new
// owner, rights that the old file had.
[[nodiscard]] mode_t replacementMode(const struct stat& status);

// A file just created, open for writing.
struct CreatedFile {
    int descriptor = -1;
    std::string name;
};

// Creates a new file beside `target`, named after it, with `mode` as the umask leaves it; a
// CannotCreate failure with the system's reason when it cannot be made.
[[nodiscard]] Outcome<CreatedFile> createBeside(const std::string& target, mode_t mode);

// Writes all of `bytes` to `descriptor`: 0, else the error number.
[[nodiscard]] int writeAll(int descriptor, std::string_view bytes);

// The folder that holds `path`: "." for a name in the working folder.
[[nodiscard]] std::string folderOf(const std::string& path);

} // namespace velmora
