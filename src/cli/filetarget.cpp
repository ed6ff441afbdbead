// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/filetarget.h"

#include "cli/messagetext.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

namespace velmora {

namespace {

// How many symbolic links are followed before the target counts as a loop, as the kernel does.
constexpr int MaxLinkHops = 40;

// The letters of the names of new files beside their targets.
constexpr std::string_view NameLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t NameSuffixLength = 6;
constexpr int MaxNameAttempts = 100;

bool isDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The descriptor a name of one of this process's open files stands for.
std::optional<int> descriptorNamedBy(std::string_view path) {
    if (path == "/dev/stdout") {
        return STDOUT_FILENO;
    }
    if (path == "/dev/stderr") {
        return STDERR_FILENO;
    }
    const std::string ownFolder = "/proc/" + std::to_string(::getpid()) + "/fd/";
    for (const std::string_view folder :
         {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/"),
          std::string_view("/proc/thread-self/fd/"), std::string_view(ownFolder)}) {
        if (path.starts_with(folder) && isDigits(path.substr(folder.size()))) {
            int descriptor = -1;
            const std::string_view digits = path.substr(folder.size());
            const auto [end, error] =
                std::from_chars(digits.data(), digits.data() + digits.size(), descriptor);
            if (error == std::errc{}) {
                return descriptor;
            }
        }
    }
    return std::nullopt;
}

// The folder part of `path` with its final slash, "" for a name in the working folder.
std::string folderPrefixOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Where the link `link` with the text `target` points: a relative target is taken from the
// link's folder.
std::string linkTargetOf(const std::string& link, const std::string& target) {
    if (!target.empty() && target.front() == '/') {
        return target;
    }
    return folderPrefixOf(link) + target;
}

// Whether the link `link`, of the status `status`, may be followed: in a sticky folder only
// when this user or the folder's owner owns it. A folder that cannot be looked at counts as
// sticky.
bool mayFollow(const std::string& link, const struct stat& status) {
    struct stat folder {};
    if (::stat(folderOf(link).c_str(), &folder) != 0) {
        return false;
    }
    return (folder.st_mode & S_ISVTX) == 0 || status.st_uid == ::geteuid() ||
           status.st_uid == folder.st_uid;
}

// A name for a new file: the kernel's random letters, or the process and the attempt when
// it has none at hand, since creating the file with O_EXCL keeps the names apart either way.
std::string nameSuffix(int attempt) {
    std::array<unsigned char, NameSuffixLength> bytes{};
    if (::getrandom(bytes.data(), bytes.size(), GRND_NONBLOCK) !=
        static_cast<ssize_t>(bytes.size())) {
        const auto seed = static_cast<unsigned long>(::getpid()) * MaxNameAttempts + attempt;
        for (std::size_t k = 0; k < bytes.size(); ++k) {
            bytes[k] = static_cast<unsigned char>(seed >> (k * 5));
        }
    }
    std::string suffix = ".";
    for (const unsigned char byte : bytes) {
        suffix += NameLetters[byte % NameLetters.size()];
    }
    return suffix;
}

} // namespace

std::string folderOf(const std::string& path) {
    const std::string prefix = folderPrefixOf(path);
    return prefix.empty() ? "." : prefix;
}

FileTarget targetOf(const std::string& path) {
    std::string current = path;
    for (int hop = 0; hop <= MaxLinkHops; ++hop) {
        if (const auto descriptor = descriptorNamedBy(current)) {
            return OpenDescriptor{*descriptor};
        }
        struct stat status {};
        if (::lstat(current.c_str(), &status) != 0) {
            return MissingFile{current, errno};
        }
        if (S_ISREG(status.st_mode)) {
            return ExistingFile{current, status};
        }
        if (!S_ISLNK(status.st_mode)) {
            return OtherFile{current};
        }
        if (!mayFollow(current, status)) {
            return PlantedLink{current};
        }
        std::string target(static_cast<std::size_t>(status.st_size) + 1, '\0');
        const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
        if (length < 0) {
            return errno;
        }
        target.resize(static_cast<std::size_t>(length));
        current = linkTargetOf(current, target);
    }
    return ELOOP;
}

std::string plantedLinkReason(const PlantedLink& planted) {
    return quotedForMessage(planted.link) + " is another user's symbolic link in a sticky folder";
}

mode_t replacementMode(const struct stat& status) {
    return status.st_mode & 0777;
}

Outcome<CreatedFile> createBeside(const std::string& target, mode_t mode) {
    int error = EEXIST;
    for (int attempt = 0; attempt < MaxNameAttempts && error == EEXIST; ++attempt) {
        std::string name = target + nameSuffix(attempt);
        const int descriptor =
            ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, mode);
        if (descriptor >= 0) {
            return CreatedFile{descriptor, std::move(name)};
        }
        error = errno;
    }
    return Failure(FailureKind::CannotCreate, target, error);
}

int writeAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count = ::write(descriptor, bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return count < 0 ? errno : EIO;
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return 0;
}

} // namespace velmora
