// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/inputfile.h"

#include "cli/messagetext.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

namespace {

// Large enough for few system calls, small enough to stay in the processor's caches
// while it passes from reading through the conversion to writing.
constexpr std::size_t BlockSize = std::size_t{1} << 20;

} // namespace

InputFile::~InputFile() {
    if (path_ && descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

std::string InputFile::failure(const char* action, int error) const {
    const std::string name = path_ ? "input " + quotedForMessage(*path_) : "standard input";
    return std::string(action) + " " + name + ": " + systemErrorText(error);
}

std::optional<std::string> InputFile::open() {
    if (!path_) {
        descriptor_ = STDIN_FILENO;
        return std::nullopt;
    }
    descriptor_ = ::open(path_->c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (descriptor_ < 0) {
        return failure("cannot open", errno);
    }
    // A folder opens for reading; it is refused here rather than at the first read.
    struct stat status {};
    if (::fstat(descriptor_, &status) == 0 && S_ISDIR(status.st_mode)) {
        return failure("cannot open", EISDIR);
    }
    return std::nullopt;
}

std::optional<std::string> InputFile::readBlock(std::string& block) {
    if (!pending_.empty()) {
        block = std::move(pending_);
        pending_.clear();
        return std::nullopt;
    }
    // A terminal gives more after its end of file: the end is read once.
    if (ended_) {
        block.clear();
        return std::nullopt;
    }
    block.resize(BlockSize);
    for (;;) {
        const ssize_t count = ::read(descriptor_, block.data(), block.size());
        if (count >= 0) {
            block.resize(static_cast<std::size_t>(count));
            ended_ = count == 0;
            return std::nullopt;
        }
        if (errno != EINTR) {
            block.clear();
            return failure("cannot read", errno);
        }
    }
}

std::optional<std::string> InputFile::peek(std::size_t length, std::string& head) {
    head.clear();
    std::string block;
    do {
        if (auto error = readBlock(block)) {
            return error;
        }
        head += block;
    } while (!block.empty() && head.size() <= length);
    pending_ = head;
    return std::nullopt;
}

} // namespace velmora
