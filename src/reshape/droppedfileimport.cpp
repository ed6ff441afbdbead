#include "droppedfileimport.h"

#include "controlids.h"
#include "conversion.h"

#include <QFile>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string>

namespace velmora {

namespace {

constexpr unsigned char CarriageReturn = 13;
constexpr unsigned char LineFeed = 10;

// Pieces of up to this many bytes are copied as one fixed-size block.
constexpr std::size_t BlockSize = 8;

// What each byte value becomes, with its length and its first bytes as one block.
struct PieceLayout {
    std::array<std::string_view, 256> pieces{};
    std::array<std::size_t, 256> lengths{};
    std::array<std::array<char, BlockSize>, 256> blocks{};
};

std::string_view pieceOf(std::size_t code, const std::array<Text, 256>& cellTexts) {
    if (code == CarriageReturn) {
        return "\r";
    }
    if (code == LineFeed) {
        return "\n";
    }
    return cellTexts[code].view();
}

PieceLayout layoutOf(const std::array<Text, 256>& cellTexts) {
    PieceLayout layout;
    for (std::size_t code = 0; code < 256; ++code) {
        const std::string_view piece = pieceOf(code, cellTexts);
        layout.pieces[code] = piece;
        layout.lengths[code] = piece.size();
        std::memcpy(layout.blocks[code].data(), piece.data(), std::min(piece.size(), BlockSize));
    }
    return layout;
}

// Every byte of `bytes` as its one-character piece, through a byte map.
std::string mapEachByte(std::string_view bytes, const PieceLayout& layout) {
    std::array<char, 256> map{};
    for (std::size_t code = 0; code < 256; ++code) {
        map[code] = layout.blocks[code][0];
    }
    std::string result(bytes.size(), '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        result[i] = map[static_cast<unsigned char>(bytes[i])];
    }
    return result;
}

std::string joinPieces(std::string_view bytes, const PieceLayout& layout, std::size_t resultSize) {
    // Room for one whole block past the end, so that short pieces are copied without a
    // length-dependent call; the extra bytes are cut off at the end.
    std::string result(resultSize + BlockSize, '\0');
    char* out = result.data();
    for (const char ch : bytes) {
        const auto code = static_cast<unsigned char>(ch);
        const std::size_t length = layout.lengths[code];
        if (length <= BlockSize) {
            std::memcpy(out, layout.blocks[code].data(), BlockSize);
        } else {
            std::memcpy(out, layout.pieces[code].data(), length);
        }
        out += length;
    }
    result.resize(resultSize);
    return result;
}

// Reads until `size` bytes have arrived or the file delivers no more; the count delivered.
std::size_t readUpTo(QIODevice& file, char* buffer, qint64 size) {
    qint64 delivered = 0;
    while (delivered < size) {
        const qint64 count = file.read(buffer + delivered, size - delivered);
        if (count <= 0) {
            break;
        }
        delivered += count;
    }
    return static_cast<std::size_t>(delivered);
}

bool isImportableSize(qint64 size) {
    return size > 0 && size <= std::numeric_limits<std::int32_t>::max();
}

} // namespace

Text importBytes(std::string_view bytes, const std::array<Text, 256>& cellTexts) {
    const PieceLayout layout = layoutOf(cellTexts);
    std::size_t resultSize = 0;
    bool everyUsedPieceOneCharacter = true;
    for (const char ch : bytes) {
        const std::size_t length = layout.lengths[static_cast<unsigned char>(ch)];
        resultSize += length;
        everyUsedPieceOneCharacter &= length == 1;
    }
    // Cell texts hold no byte 0, and CR and LF are not 0: neither does the result.
    return Text::fromTrustedBytes(everyUsedPieceOneCharacter
                                      ? mapEachByte(bytes, layout)
                                      : joinPieces(bytes, layout, resultSize));
}

std::array<Text, 256> cellTextsOf(const Controls& cells) {
    std::array<Text, 256> texts;
    for (int id = ControlId::FirstCell; id <= ControlId::LastCell; ++id) {
        texts[static_cast<std::size_t>(id)] = cells.controlText(id);
    }
    return texts;
}

std::optional<Text> readImportText(QIODevice& file, const std::array<Text, 256>& cellTexts) {
    const qint64 size = file.size();
    if (!isImportableSize(size)) {
        return std::nullopt;
    }
    const auto buffer = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(size));
    // Only the bytes the read delivers count: a file that shrank is never padded.
    const std::size_t delivered = readUpTo(file, buffer.get(), size);
    if (delivered == 0) {
        return std::nullopt;
    }
    return importBytes(std::string_view(buffer.get(), delivered), cellTexts);
}

void importDroppedFile(const QStringList& paths, const SubstitutionTable& table,
                       Controls& controls) {
    // An empty list names no file, and so none can be opened.
    if (paths.isEmpty()) {
        return;
    }
    QFile file(paths.first());
    if (!file.open(QIODevice::ReadOnly)) {
        return;
    }
    std::optional<Text> newInput;
    try {
        newInput = readImportText(file, cellTextsOf(controls));
    } catch (const std::bad_alloc&) {
        // Too large to hold in memory: left alone like a file that cannot be opened.
        return;
    }
    if (newInput) {
        controls.setControlText(ControlId::InputArea, *newInput);
    }
    file.close();
    convertText(table, controls);
}

} // namespace velmora
