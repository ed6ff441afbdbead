#include "cli/outputfile.h"

#include "cli/filenames.h"

#include <cstdio>

namespace velmora {

OutputFile::OutputFile(const QString& path) : path_(path), saveFile_(path) {}

QFileDevice& OutputFile::device() {
    if (toStandardOutput()) {
        return standardOutput_;
    }
    return saveFile_;
}

std::string OutputFile::failure(const char* action) {
    const std::string name =
        toStandardOutput() ? "standard output" : "output " + quotedFileName(path_);
    return std::string(action) + " " + name + ": " + device().errorString().toStdString();
}

std::optional<std::string> OutputFile::open() {
    constexpr auto mode = QIODevice::WriteOnly | QIODevice::Unbuffered;
    const bool opened = toStandardOutput()
                            ? standardOutput_.open(stdout, mode, QFileDevice::DontCloseHandle)
                            : saveFile_.open(mode);
    if (!opened) {
        return failure("cannot create");
    }
    return std::nullopt;
}

std::optional<std::string> OutputFile::write(std::string_view bytes) {
    const auto size = static_cast<qint64>(bytes.size());
    if (device().write(bytes.data(), size) != size) {
        return failure("cannot write");
    }
    return std::nullopt;
}

std::optional<std::string> OutputFile::finish() {
    if (!toStandardOutput() && !saveFile_.commit()) {
        return failure("cannot write");
    }
    return std::nullopt;
}

} // namespace velmora
