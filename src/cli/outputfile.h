// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/outcome.h"

#include <optional>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace velmora {

// Where the converted text or the saved table goes. A regular file, or a new one, is
// written to a new file beside the target that replaces it only once complete, so that
// dropping an unfinished OutputFile leaves no trace; a new file has the mode the umask leaves,
// a replaced one keeps the old one's permissions. Anything else that exists (a FIFO, a device,
// the process's own standard output as /dev/stdout or /dev/fd/N) is written in place, as a
// shell's redirection would: replacing it would destroy it for its reader.
//
// Symbolic links are followed as targetOf follows them: in a sticky folder such as /tmp
// another user's link is refused.
class OutputFile {
public:
    // No path stands for the standard output. `role` names the file in messages ("output",
    // "table").
    OutputFile(std::optional<std::string> path, std::string role);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Each fails with the line that names the file and the system's reason.
    Result open();
    Result write(std::string_view bytes);
    // Syncs and closes the file: all of it is then written, and a replacement waits beside
    // its target for putInPlace.
    Result complete();
    // Puts a complete replacement in place of its target; nothing to do for a file written in
    // place.
    Result putInPlace();
    // complete, then putInPlace.
    Result finish();

    // Whether the bytes go to a terminal.
    [[nodiscard]] bool isTerminal() const;
    // The file in messages: "output 'out.txt'", "standard output".
    [[nodiscard]] std::string name() const;

private:
    [[nodiscard]] Failure failure(FailureKind kind, const char* action, int error,
                                  const std::string& detail = {}) const;
    Result openInPlace(const std::string& target);
    Result openDescriptorCopy(int descriptor);
    Result openReplacement(const std::string& target, std::optional<mode_t> oldMode);
    Result closeDescriptor();

    std::optional<std::string> path_;
    std::string role_;
    // The descriptor written to: the replacement's, the file's written in place or the
    // standard output's; -1 once closed.
    int descriptor_ = -1;
    bool ownsDescriptor_ = false;
    // The regular file that the replacement beside it takes the place of, and the
    // replacement's name while it exists.
    std::string target_;
    std::string replacement_;
};

} // namespace velmora
