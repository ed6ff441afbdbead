// SPDX-License-Identifier: GPL-3.0-or-later
#include "reshape/droppedfileimport.h"

#include "core/controlids.h"
#include "core/conversion.h"
#include "core/regularfile.h"
#include "core/texttoolarge.h"

#include <QFile>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>

namespace velmora {

namespace {

// Turns the first dropped path into new input text and has the output converted. importDroppedFile
// opens the file, copies the cell texts and hands both to readImportText, which checks the size,
// reads the bytes and passes them to importBytes for substitution. The controls are written after
// the file has been read and closed, so an exception thrown before that leaves them untouched.
constexpr unsigned char CarriageReturn = 13;
constexpr unsigned char LineFeed = 10;

// The view borrows from cellTexts or a string literal, so the array must outlive the pieces. Codes
// 13 and 10 bypass their cells, which keeps line breaks whatever those cells hold.
std::string_view pieceOf(std::size_t code, const std::array<Text, 256>& cellTexts) {
    if (code == CarriageReturn) {
        return "\r";
    }
    if (code == LineFeed) {
        return "\n";
    }
    return cellTexts[code].view();
}

// Reads until `size` bytes have arrived or the file delivers no more; the count delivered.
std::size_t readUpTo(QIODevice& file, char* buffer, qint64 size) {
    qint64 delivered = 0;
    while (delivered < size) {
        // One read may deliver less than asked, so the next continues where it stopped; 0 or a
        // negative count ends the loop and keeps what came before.
        const qint64 count = file.read(buffer + delivered, size - delivered);
        if (count <= 0) {
            break;
        }
        delivered += count;
    }
    return static_cast<std::size_t>(delivered);
}

// Negative sizes are refused too, so the later casts to std::size_t keep the value.
bool isImportableSize(qint64 size) {
    return size > 0 && size <= std::numeric_limits<std::int32_t>::max();
}

} // namespace

Text importBytes(std::string_view bytes, const std::array<Text, 256>& cellTexts,
                 std::size_t maxSize) {
    std::array<std::string_view, 256> pieces{};
    for (std::size_t code = 0; code < pieces.size(); ++code) {
        pieces[code] = pieceOf(code, cellTexts);
    }
    return substituteBytes(bytes, pieces, maxSize);
}

std::array<Text, 256> cellTextsOf(const Controls& cells) {
    std::array<Text, 256> texts;
    for (std::size_t index = 0; index < texts.size(); ++index) {
        texts[index] = cells.controlText(ControlId::cell(index));
    }
    return texts;
}

std::optional<Text> readImportText(QIODevice& file, const std::array<Text, 256>& cellTexts) {
    const qint64 size = file.size();
    if (!isImportableSize(size)) {
        return std::nullopt;
    }
    requireSizeWithin(static_cast<std::size_t>(size), MaxShownTextSize);
    const auto buffer = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(size));
    // Only the bytes the read delivers count: a file that shrank is never padded.
    const std::size_t delivered = readUpTo(file, buffer.get(), size);
    if (delivered == 0) {
        return std::nullopt;
    }
    // The bound applies again here because cells can lengthen the text: with "ab" in cell 65, the
    // bytes 65, 13, 10 become four bytes.
    return importBytes(std::string_view(buffer.get(), delivered), cellTexts, MaxShownTextSize);
}

Result importDroppedFile(const QStringList& paths, const SubstitutionTable& table,
                         Controls& controls) {
    // An empty list names no file, and so none can be opened.
    if (paths.isEmpty()) {
        return Failure(FailureKind::CannotOpen);
    }
    std::string name = QFile::encodeName(paths.first()).toStdString();
    const Outcome<int> opened = openRegularFileForReading(name);
    if (!opened) {
        return opened.failure();
    }
    QFile file;
    if (!file.open(opened.value(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        return Failure(FailureKind::CannotOpen, std::move(name), 0,
                       file.errorString().toStdString());
    }
    const std::optional<Text> newInput = readImportText(file, cellTextsOf(controls));
    file.close();
    if (newInput) {
        showInputText(*newInput, table, controls);
    } else {
        // Nothing to import still counts as success: the existing input is converted again.
        convertText(table, controls);
    }
    return {};
}

} // namespace velmora
