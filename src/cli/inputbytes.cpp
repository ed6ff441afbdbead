#include "inputbytes.h"

#include "filenames.h"

#include <QFile>

#include <algorithm>
#include <cstdio>

namespace velmora {

namespace {

// The block size for input of unknown length: pipes and terminals.
constexpr qint64 StreamBlockSize = qint64{1} << 20;

bool openInput(QFile& file, const QString& path) {
    constexpr auto mode = QIODevice::ReadOnly | QIODevice::Unbuffered;
    if (path.isEmpty()) {
        return file.open(stdin, mode, QFileDevice::DontCloseHandle);
    }
    file.setFileName(path);
    return file.open(mode);
}

// Reads to the end into room that grows by doubling. A regular file gets its whole size
// and one byte more up front, so that it takes one read and one read that finds the end.
std::variant<std::string, InputError> readToEnd(QFile& file, const std::string& name) {
    const qint64 expected = file.isSequential() ? 0 : file.size();
    std::string bytes(static_cast<std::size_t>(std::max(expected + 1, StreamBlockSize)), '\0');
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            bytes.resize(bytes.size() * 2);
        }
        const qint64 count =
            file.read(bytes.data() + filled, static_cast<qint64>(bytes.size() - filled));
        if (count < 0) {
            return InputError{"cannot read " + name + ": " + file.errorString().toStdString()};
        }
        if (count == 0) {
            bytes.resize(filled);
            return bytes;
        }
        filled += static_cast<std::size_t>(count);
    }
}

} // namespace

std::variant<std::string, InputError> readInputBytes(const QString& path) {
    const std::string name = path.isEmpty() ? "standard input" : "input " + quotedFileName(path);
    QFile file;
    if (!openInput(file, path)) {
        return InputError{"cannot open " + name + ": " + file.errorString().toStdString()};
    }
    return readToEnd(file, name);
}

} // namespace velmora
