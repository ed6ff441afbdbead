// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/outputfile.h"

#include "cli/messagetext.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <variant>

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

namespace {

// How many symbolic links are followed before the target counts as a loop, as the kernel does.
constexpr int MaxLinkHops = 40;

// What a path leads to once its symbolic links are followed.
struct ReplaceFile {
    std::string target;
    // The permissions of the file that is there, if any.
    std::optional<mode_t> oldMode;
};
struct WriteInPlace {
    std::string target;
};
struct CopyDescriptor {
    int descriptor;
};
// A link that another user may have planted in a sticky folder.
struct PlantedLink {
    std::string link;
};
using OutputTarget = std::variant<ReplaceFile, WriteInPlace, CopyDescriptor, PlantedLink, int>;

// The letters of the names of replacements.
constexpr std::string_view NameLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t NameSuffixLength = 6;
constexpr int MaxNameAttempts = 100;
// The permission bits a replacement takes over: not the set-user-ID, set-group-ID and sticky
// bits, which would give the new contents, and a new owner, rights that the old file had.
constexpr mode_t PermissionBits = 0777;

bool isDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The descriptor a name of one of this process's open files stands for: /dev/stdout,
// /dev/fd/N, /proc/self/fd/N and the like. Opening such a name anew would open the file
// again, at its start and without the append mode the shell gave it.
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
    const std::string prefix = folderPrefixOf(link);
    struct stat folder {};
    if (::stat(prefix.empty() ? "." : prefix.c_str(), &folder) != 0) {
        return false;
    }
    return (folder.st_mode & S_ISVTX) == 0 || status.st_uid == ::geteuid() ||
           status.st_uid == folder.st_uid;
}

// Follows the symbolic links of `path` to what it names; an error number when the links
// loop or cannot be read.
OutputTarget targetOf(const std::string& path) {
    std::string current = path;
    for (int hop = 0; hop <= MaxLinkHops; ++hop) {
        if (const auto descriptor = descriptorNamedBy(current)) {
            return CopyDescriptor{*descriptor};
        }
        struct stat status {};
        if (::lstat(current.c_str(), &status) != 0) {
            // Nothing there yet (or nothing that can be looked at): a new file, whose
            // creation reports what is wrong.
            return ReplaceFile{current, std::nullopt};
        }
        if (S_ISREG(status.st_mode)) {
            return ReplaceFile{current, status.st_mode & PermissionBits};
        }
        if (!S_ISLNK(status.st_mode)) {
            return WriteInPlace{current};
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

// Creates a new file beside `target`, named after it, with `mode` as the umask leaves it;
// -1 with errno set when it cannot be made.
int createBeside(const std::string& target, mode_t mode, std::string& name) {
    for (int attempt = 0; attempt < MaxNameAttempts; ++attempt) {
        name = target + nameSuffix(attempt);
        const int descriptor =
            ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, mode);
        if (descriptor >= 0 || errno != EEXIST) {
            return descriptor;
        }
    }
    return -1;
}

bool isWritable(int descriptor) {
    const int flags = ::fcntl(descriptor, F_GETFL);
    return flags >= 0 && (flags & O_ACCMODE) != O_RDONLY;
}

} // namespace

OutputFile::OutputFile(std::optional<std::string> path, std::string role)
    : path_(std::move(path)), role_(std::move(role)) {}

OutputFile::~OutputFile() {
    if (ownsDescriptor_) {
        ::close(descriptor_);
    }
    if (!replacement_.empty()) {
        ::unlink(replacement_.c_str());
    }
}

std::optional<std::string> OutputFile::closeDescriptor() {
    const int descriptor = descriptor_;
    const bool owned = ownsDescriptor_;
    descriptor_ = -1;
    ownsDescriptor_ = false;
    // Some file systems report a failed write only when the file is closed. The standard
    // output is closed too, for that report, when the run is done with it.
    if (descriptor >= 0 && (owned || descriptor == STDOUT_FILENO) && ::close(descriptor) != 0 &&
        errno != EINTR) {
        return failure("cannot write", errno);
    }
    return std::nullopt;
}

std::string OutputFile::name() const {
    return path_ ? role_ + " " + quotedForMessage(*path_) : "standard output";
}

std::string OutputFile::failure(const char* action, int error) const {
    return std::string(action) + " " + name() + ": " + systemErrorText(error);
}

std::optional<std::string> OutputFile::open() {
    if (!path_) {
        // A closed standard output, or one that a file opened for reading has taken
        // over since, cannot take the text.
        if (!isWritable(STDOUT_FILENO)) {
            return failure("cannot write", EBADF);
        }
        descriptor_ = STDOUT_FILENO;
        return std::nullopt;
    }
    if (path_->empty()) {
        return failure("cannot create", ENOENT);
    }
    const OutputTarget target = targetOf(*path_);
    if (const auto* replace = std::get_if<ReplaceFile>(&target)) {
        return openReplacement(replace->target, replace->oldMode);
    }
    if (const auto* inPlace = std::get_if<WriteInPlace>(&target)) {
        return openInPlace(inPlace->target);
    }
    if (const auto* copy = std::get_if<CopyDescriptor>(&target)) {
        return openDescriptorCopy(copy->descriptor);
    }
    if (const auto* planted = std::get_if<PlantedLink>(&target)) {
        return failure("cannot write", EACCES) + ": " + quotedForMessage(planted->link) +
               " is another user's symbolic link in a sticky folder";
    }
    return failure("cannot create", std::get<int>(target));
}

std::optional<std::string> OutputFile::openReplacement(const std::string& target,
                                                       std::optional<mode_t> oldMode) {
    // A file that the user may not write is not replaced, as a redirection would not write it.
    if (oldMode && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        return failure("cannot write", errno);
    }
    // Until it has the old file's permissions the replacement is for this user alone.
    descriptor_ = createBeside(target, oldMode ? 0600 : 0666, replacement_);
    if (descriptor_ < 0) {
        replacement_.clear();
        return failure("cannot create", errno);
    }
    ownsDescriptor_ = true;
    target_ = target;
    if (oldMode && ::fchmod(descriptor_, *oldMode) != 0) {
        return failure("cannot create", errno);
    }
    return std::nullopt;
}

std::optional<std::string> OutputFile::openInPlace(const std::string& target) {
    // The target was found to be no link: should one have taken its place since, it is not
    // followed.
    descriptor_ = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW);
    if (descriptor_ < 0) {
        return failure("cannot open", errno);
    }
    ownsDescriptor_ = true;
    return std::nullopt;
}

std::optional<std::string> OutputFile::openDescriptorCopy(int descriptor) {
    if (!isWritable(descriptor)) {
        return failure("cannot open", EBADF);
    }
    descriptor_ = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    if (descriptor_ < 0) {
        return failure("cannot open", errno);
    }
    ownsDescriptor_ = true;
    return std::nullopt;
}

std::optional<std::string> OutputFile::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count = ::write(descriptor_, bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return failure("cannot write", count < 0 ? errno : EIO);
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return std::nullopt;
}

std::optional<std::string> OutputFile::complete() {
    // A file system may report a failed write only when the file is synced; one that cannot
    // sync the file says so with EINVAL.
    if (!replacement_.empty() && descriptor_ >= 0 && ::fsync(descriptor_) != 0 && errno != EINVAL) {
        return failure("cannot write", errno);
    }
    return closeDescriptor();
}

std::optional<std::string> OutputFile::putInPlace() {
    if (replacement_.empty()) {
        return std::nullopt;
    }
    if (::rename(replacement_.c_str(), target_.c_str()) != 0) {
        return failure("cannot write", errno);
    }
    replacement_.clear();
    return std::nullopt;
}

std::optional<std::string> OutputFile::finish() {
    std::optional<std::string> error = complete();
    if (!error) {
        error = putInPlace();
    }
    return error;
}

bool OutputFile::isTerminal() const {
    return descriptor_ >= 0 && ::isatty(descriptor_) == 1;
}

} // namespace velmora
