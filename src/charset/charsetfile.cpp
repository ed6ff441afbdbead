// SPDX-License-Identifier: GPL-3.0-or-later
#include "charset/charsetfile.h"

#include "charset/charsetformat.h"
#include "core/regularfile.h"

#include <QFile>
#include <QSaveFile>

#include <bitset>
#include <cstddef>
#include <limits>
#include <optional>
#include <utility>

namespace velmora {

namespace {

constexpr std::string_view LineEnd = "\r\n";
// Every byte that ends a line as read: CR, LF and the zero byte.
constexpr std::string_view LineEndBytes{"\r\n\0", 3};

// Where the line after the one ending at `end` starts: CR LF is one ending, every other
// ending byte is one on its own.
std::size_t nextLineStart(std::string_view bytes, std::size_t end) {
    const bool crLf = bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n';
    return end + (crLf ? 2 : 1);
}

// The table as the lines of a file leave it, and the slots they name.
struct AppliedLines {
    SubstitutionTable table;
    std::bitset<SubstitutionTable::SlotCount> named;
};

// False, changing nothing, when the line gives its slot more than `maxEntrySize` bytes.
bool applyLine(std::string_view line, std::size_t maxEntrySize, AppliedLines& applied) {
    // The line holds no zero byte: that byte ends a line.
    const std::optional<CharsetEntry> parsed =
        parseCharsetLine(Text::fromTrustedBytes(std::string(line)));
    if (!parsed) {
        return true;
    }
    if (parsed->entry.size() > maxEntrySize) {
        return false;
    }
    const auto index = static_cast<std::size_t>(parsed->index);
    applied.table.setSlot(index, parsed->entry);
    applied.named.set(index);
    return true;
}

// Every line of `bytes` applied, in order, to a copy of `table`; nothing when a line gives its
// slot more than `maxEntrySize` bytes.
std::optional<AppliedLines> applyLines(std::string_view bytes, const SubstitutionTable& table,
                                       std::size_t maxEntrySize) {
    AppliedLines applied{table, {}};
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find_first_of(LineEndBytes, start);
        const std::string_view line =
            end == std::string_view::npos ? bytes.substr(start) : bytes.substr(start, end - start);
        if (!applyLine(line, maxEntrySize, applied)) {
            return std::nullopt;
        }
        if (end == std::string_view::npos) {
            break;
        }
        start = nextLineStart(bytes, end);
    }
    return applied;
}

// Gives each named cell below `count` the text of its slot.
void showSlots(const SubstitutionTable& table,
               const std::bitset<SubstitutionTable::SlotCount>& named, std::size_t count,
               Controls& cells) {
    for (std::size_t index = 0; index < count; ++index) {
        if (named.test(index)) {
            cells.setControlText(ControlId::cell(index), table.slot(index));
        }
    }
}

// The table takes its new slots at once, then each named cell its slot's text. A cell that
// cannot take its text (std::bad_alloc) puts the table back, and the cells set before it.
void assignTableAndCells(AppliedLines& applied, SubstitutionTable& table, Controls& cells) {
    std::swap(table, applied.table);
    std::size_t shown = 0;
    try {
        for (; shown < SubstitutionTable::SlotCount; ++shown) {
            if (applied.named.test(shown)) {
                cells.setControlText(ControlId::cell(shown), table.slot(shown));
            }
        }
    } catch (...) {
        std::swap(table, applied.table);
        showSlots(table, applied.named, shown, cells);
        throw;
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

Result writeCharsetFile(const QString& path, const SubstitutionTable& table) {
    // The bytes go to a file beside the target that replaces it only once all is written,
    // so a failure leaves an existing file as it was.
    QSaveFile file(path);
    const auto failed = [&path, &file] {
        return Failure(FailureKind::CannotCreate, QFile::encodeName(path).toStdString(), 0,
                       file.errorString().toStdString());
    };
    if (!file.open(QIODevice::WriteOnly)) {
        return failed();
    }
    const std::string bytes = charsetFileBytes(table);
    const auto size = static_cast<qint64>(bytes.size());
    // commit() does not report a failure of the flush it makes itself, so the buffered bytes
    // are flushed, and checked, first.
    if (file.write(bytes.data(), size) != size || !file.flush()) {
        const Failure failure = failed();
        file.cancelWriting();
        return failure;
    }
    if (!file.commit()) {
        return failed();
    }
    return {};
}

void applyCharsetBytes(std::string_view bytes, SubstitutionTable& table, Controls& cells) {
    // The lines go into a copy first: memory that runs out half-way leaves no half-applied
    // table behind. Without a bound on entries there is always a result.
    std::optional<AppliedLines> applied =
        applyLines(bytes, table, std::numeric_limits<std::size_t>::max());
    assignTableAndCells(*applied, table, cells);
}

Result readCharsetFile(const QString& path, SubstitutionTable& table, Controls& cells) {
    std::string name = QFile::encodeName(path).toStdString();
    // A FIFO or a device is no table: it would block the open or the reads.
    const Outcome<std::string> contents = readRegularFile(name, MaxCharsetFileSize);
    if (!contents) {
        return contents.failure();
    }
    std::optional<AppliedLines> applied = applyLines(contents.value(), table, MaxCellTextSize);
    if (!applied) {
        return Failure(FailureKind::EntryTooLong, std::move(name));
    }
    assignTableAndCells(*applied, table, cells);
    return {};
}

} // namespace velmora
