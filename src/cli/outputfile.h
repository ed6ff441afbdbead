// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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

    // Each returns nothing on success, else one line naming the file and the system's reason.
    [[nodiscard]] std::optional<std::string> open();
    [[nodiscard]] std::optional<std::string> write(std::string_view bytes);
    // Syncs and closes the file: all of it is then written, and a replacement waits beside
    // its target for putInPlace.
    [[nodiscard]] std::optional<std::string> complete();
    // Puts a complete replacement in place of its target; nothing to do for a file written in
    // place.
    [[nodiscard]] std::optional<std::string> putInPlace();
    // complete, then putInPlace.
    [[nodiscard]] std::optional<std::string> finish();

    // Whether the bytes go to a terminal.
    [[nodiscard]] bool isTerminal() const;
    // The file in messages: "output 'out.txt'", "standard output".
    [[nodiscard]] std::string name() const;

private:
    [[nodiscard]] std::string failure(const char* action, int error) const;
    [[nodiscard]] std::optional<std::string> openInPlace(const std::string& target);
    [[nodiscard]] std::optional<std::string> openDescriptorCopy(int descriptor);
    [[nodiscard]] std::optional<std::string> openReplacement(const std::string& target,
                                                             std::optional<mode_t> oldMode);
    [[nodiscard]] std::optional<std::string> closeDescriptor();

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
