// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/progressline.h"
#include "core/outcome.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace velmora {

// The file to convert, or the standard input, read once from start to end in blocks, with a
// progress line on a terminal when that takes long.
class InputFile {
public:
    // No path stands for the standard input. Without `progress` no progress line is shown,
    // as when the output itself goes to the terminal.
    explicit InputFile(std::optional<std::string> path, bool progress = true)
        : path_(std::move(path)), showsProgress_(progress) {}
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Fails with the line that names the input and the reason.
    [[nodiscard]] Result open();
    // Replaces `block` with the next bytes, empty at the end. Fails with the line that names
    // the input and the reason.
    [[nodiscard]] Result readBlock(std::string& block);
    // Reads blocks until `head` holds more than `length` bytes or the input has ended; the
    // next readBlock starts again with those bytes, so a look at the start costs no second
    // read and works on a pipe.
    [[nodiscard]] Result peek(std::size_t length, std::string& head);

    // The input in messages: "input 'letter.txt'" or "standard input".
    [[nodiscard]] std::string name() const;

private:
    [[nodiscard]] Failure failure(FailureKind kind, const char* action, int error) const;
    // How many bytes the next read asks for.
    [[nodiscard]] std::size_t nextBlockSize() const;

    std::optional<std::string> path_;
    int descriptor_ = -1;
    // Bytes already read that readBlock gives out first.
    std::string pending_;
    bool ended_ = false;
    // The size of a regular file when it was opened, and the bytes read from it so far.
    std::optional<std::uint64_t> size_;
    std::uint64_t delivered_ = 0;
    bool showsProgress_;
    std::optional<ProgressLine> progress_;
};

} // namespace velmora
