#include "cli/inputfile.h"

#include "cli/filenames.h"

#include <cstdio>

namespace velmora {

namespace {

// Large enough for few system calls, small enough to stay in the processor's caches
// while it passes from reading through the conversion to writing.
constexpr qint64 BlockSize = qint64{1} << 20;

} // namespace

InputFile::InputFile(const QString& path) : path_(path), file_(path) {}

std::string InputFile::failure(const char* action) const {
    const std::string name = path_.isEmpty() ? "standard input" : "input " + quotedFileName(path_);
    return std::string(action) + " " + name + ": " + file_.errorString().toStdString();
}

std::optional<std::string> InputFile::open() {
    constexpr auto mode = QIODevice::ReadOnly | QIODevice::Unbuffered;
    const bool opened =
        path_.isEmpty() ? file_.open(stdin, mode, QFileDevice::DontCloseHandle) : file_.open(mode);
    if (!opened) {
        return failure("cannot open");
    }
    return std::nullopt;
}

std::optional<std::string> InputFile::readBlock(std::string& block) {
    block.resize(static_cast<std::size_t>(BlockSize));
    const qint64 count = file_.read(block.data(), BlockSize);
    if (count < 0) {
        block.clear();
        return failure("cannot read");
    }
    block.resize(static_cast<std::size_t>(count));
    return std::nullopt;
}

} // namespace velmora
