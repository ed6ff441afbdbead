// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/inputfile.h"

#include "cli/diagnostics.h"
#include "cli/messagetext.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

namespace {

// Large enough for few system calls, small enough to stay in the processor's caches
// while it passes from reading through the conversion to writing.
constexpr std::size_t BlockSize = std::size_t{1} << 20;
// The least a block of a regular file asks for, should the file have grown past its size.
constexpr std::size_t LeastBlockSize = std::size_t{1} << 12;

} // namespace

InputFile::~InputFile() {
    if (path_ && descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

std::string InputFile::name() const {
    return path_ ? "input " + quotedForMessage(*path_) : "standard input";
}

Failure InputFile::failure(FailureKind kind, const char* action, int error) const {
    return Failure(kind, path_.value_or(std::string()), error,
                   std::string(action) + " " + name() + ": " + systemErrorText(error));
}

Result InputFile::open() {
    if (path_) {
        descriptor_ = ::open(path_->c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
        if (descriptor_ < 0) {
            return failure(FailureKind::CannotOpen, "cannot open", errno);
        }
    } else {
        descriptor_ = STDIN_FILENO;
    }
    struct stat status {};
    const bool known = ::fstat(descriptor_, &status) == 0;
    // A folder opens for reading; it is refused here rather than at the first read.
    if (path_ && known && S_ISDIR(status.st_mode)) {
        return failure(FailureKind::CannotOpen, "cannot open", EISDIR);
    }
    std::optional<std::uint64_t> size;
    if (known && S_ISREG(status.st_mode)) {
        size = static_cast<std::uint64_t>(status.st_size);
    }
    size_ = size;
    // Typed input shows none: the line would come between what the user types.
    if (showsProgress_ && ::isatty(descriptor_) != 1) {
        progress_.emplace(path_ ? shownName(*path_) : "standard input", size);
    }
    return {};
}

Result InputFile::readBlock(std::string& block) {
    if (!pending_.empty()) {
        block = std::move(pending_);
        pending_.clear();
        return {};
    }
    // A terminal gives more after its end of file: the end is read once.
    if (ended_) {
        block.clear();
        return {};
    }
    block.resize(nextBlockSize());
    for (;;) {
        const ssize_t count = ::read(descriptor_, block.data(), block.size());
        if (count >= 0) {
            block.resize(static_cast<std::size_t>(count));
            delivered_ += static_cast<std::uint64_t>(count);
            ended_ = count == 0;
            if (progress_ && ended_) {
                progress_->clear();
            } else if (progress_) {
                progress_->advance(static_cast<std::uint64_t>(count));
            }
            return {};
        }
        if (errno != EINTR) {
            block.clear();
            return failure(FailureKind::ReadFailed, "cannot read", errno);
        }
    }
}

std::size_t InputFile::nextBlockSize() const {
    if (!size_) {
        return BlockSize;
    }
    // What is left and one byte more, which finds the end in the same read when it can: a small
    // file fills no large block, whose pages would be touched for nothing.
    const std::uint64_t left = *size_ > delivered_ ? *size_ - delivered_ : 0;
    return static_cast<std::size_t>(std::clamp<std::uint64_t>(left + 1, LeastBlockSize, BlockSize));
}

Result InputFile::peek(std::size_t length, std::string& head) {
    head.clear();
    std::string block;
    do {
        if (Result read = readBlock(block); !read) {
            return read;
        }
        head += block;
    } while (!block.empty() && head.size() <= length);
    pending_ = head;
    return {};
}

} // namespace velmora
