// SPDX-License-Identifier: GPL-3.0-or-later
#include "charset/charsetfile.h"

#include "charset/charsetformat.h"
#include "core/regularfile.h"

#include <QFile>
#include <QSaveFile>

#include <bitset>
#include <cstddef>
#include <optional>
#include <utility>

namespace velmora {

namespace {

constexpr std::string_view LineEnd = "\r\n";
// Every byte that ends a line as read: CR, LF and the zero byte.
constexpr std::string_view LineEndBytes{"\r\n\0", 3};
constexpr qint64 ReadChunkSize = 64 * 1024;

// Where the line after the one ending at `end` starts: CR LF is one ending, every other
// ending byte is one on its own.
std::size_t nextLineStart(std::string_view bytes, std::size_t end) {
    const bool crLf = bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n';
    return end + (crLf ? 2 : 1);
}

void applyLine(std::string_view line, SubstitutionTable& table, std::bitset<256>& named) {
    // The line holds no zero byte: that byte ends a line.
    const std::optional<CharsetEntry> parsed =
        parseCharsetLine(Text::fromTrustedBytes(std::string(line)));
    if (!parsed) {
        return;
    }
    table.setSlot(static_cast<std::size_t>(parsed->index), parsed->entry);
    named.set(static_cast<std::size_t>(parsed->index));
}

void showNamedSlots(const SubstitutionTable& table, const std::bitset<256>& named,
                    Controls& cells) {
    for (std::size_t index = 0; index < named.size(); ++index) {
        if (named.test(index)) {
            cells.setControlText(static_cast<int>(index), table.slot(index));
        }
    }
}

// All bytes up to the device's end, or nothing when a read fails.
std::optional<std::string> readToEnd(QIODevice& device) {
    std::string bytes;
    for (;;) {
        const std::size_t filled = bytes.size();
        bytes.resize(filled + static_cast<std::size_t>(ReadChunkSize));
        const qint64 count = device.read(bytes.data() + filled, ReadChunkSize);
        if (count < 0) {
            return std::nullopt;
        }
        bytes.resize(filled + static_cast<std::size_t>(count));
        if (count == 0) {
            return bytes;
        }
    }
}

} // namespace

std::string charsetFileBytes(const SubstitutionTable& table) {
    std::string bytes;
    for (std::size_t index = 0; index < SubstitutionTable::SlotCount; ++index) {
        bytes += formatCharsetLine(static_cast<int>(index), table.slot(index)).view();
        bytes += LineEnd;
    }
    return bytes;
}

bool writeCharsetFile(const QString& path, const SubstitutionTable& table) {
    // The bytes go to a file beside the target that replaces it only once all is written,
    // so a failure leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    const std::string bytes = charsetFileBytes(table);
    const auto size = static_cast<qint64>(bytes.size());
    // commit() does not report a failure of the flush it makes itself, so the buffered bytes
    // are flushed, and checked, first.
    if (file.write(bytes.data(), size) != size || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void applyCharsetBytes(std::string_view bytes, SubstitutionTable& table, Controls& cells) {
    // The lines go into a copy first: memory that runs out half-way leaves no half-applied
    // table behind.
    SubstitutionTable updated = table;
    std::bitset<256> named;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find_first_of(LineEndBytes, start);
        if (end == std::string_view::npos) {
            applyLine(bytes.substr(start), updated, named);
            break;
        }
        applyLine(bytes.substr(start, end - start), updated, named);
        start = nextLineStart(bytes, end);
    }
    std::swap(table, updated);
    try {
        showNamedSlots(table, named, cells);
    } catch (...) {
        std::swap(table, updated);
        showNamedSlots(table, named, cells);
        throw;
    }
}

CharsetReadResult readCharsetDevice(QIODevice& device, SubstitutionTable& table, Controls& cells) {
    const std::optional<std::string> bytes = readToEnd(device);
    if (!bytes) {
        return CharsetReadResult::ReadFailed;
    }
    applyCharsetBytes(*bytes, table, cells);
    return CharsetReadResult::Read;
}

CharsetReadResult readCharsetFile(const QString& path, SubstitutionTable& table, Controls& cells) {
    // A FIFO or a device is no table: it would block the open or the reads.
    const int descriptor = openRegularFileForReading(QFile::encodeName(path).toStdString());
    QFile file;
    if (descriptor < 0 || !file.open(descriptor, QIODevice::ReadOnly | QIODevice::Unbuffered,
                                     QFileDevice::AutoCloseHandle)) {
        return CharsetReadResult::CannotOpen;
    }
    return readCharsetDevice(file, table, cells);
}

} // namespace velmora
