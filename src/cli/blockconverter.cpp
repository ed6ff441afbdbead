// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/blockconverter.h"

#include "core/conversion.h"
#include "core/cp1251.h"
#include "reshape/droppedfileimport.h"

#include <algorithm>
#include <functional>

namespace velmora {

namespace {

using PieceOf = std::function<std::string_view(std::size_t)>;

// Byte 0 is rare in text, and what it becomes ("{0}" after any preset) is often the only piece
// longer than one character. A block without it never looks that piece up, so a one-character
// piece in its place changes nothing and lets the pieces be copied through a byte map.
BytePieces piecesOf(const PieceOf& pieceOf, bool hasZeroByte) {
    std::array<std::string_view, 256> pieces{};
    for (std::size_t code = 0; code < pieces.size(); ++code) {
        pieces[code] = code == 0 && !hasZeroByte ? std::string_view("?") : pieceOf(code);
    }
    return BytePieces(pieces);
}

// `write` given `buffer` with room for `room` bytes and more, and what it wrote there. The
// buffer only grows, so that its pages, once touched, serve every later block.
template <typename Write>
std::string_view writtenInto(std::string& buffer, std::size_t room, Write write) {
    // Room for one more block spares the last pieces a slower copy.
    const std::size_t size = room + BytePieces::BlockSize;
    if (buffer.size() < size) {
        buffer.assign(size, '\0');
    }
    const char* end = write(buffer.data(), buffer.data() + buffer.size());
    return {buffer.data(), static_cast<std::size_t>(end - buffer.data())};
}

} // namespace

// Both the import and the conversion replace each byte on its own, so the two together
// replace each byte of the file by what they make of that one byte. Working that out once
// per byte value, with the import and the conversion themselves, gives one pass over the
// file in place of two, with the same result. The UTF-8 form of each of those results is
// worked out once as well, and copied as the Windows-1251 one is.
BlockConverter::BlockConverter(const SubstitutionTable& table, const MemoryControls& cells,
                               int width, bool importOnly)
    : cutter_(width) {
    const std::array<Text, 256> cellTexts = cellTextsOf(cells);
    for (std::size_t code = 0; code < results_.size(); ++code) {
        const char byte = static_cast<char>(code);
        const Text imported = importBytes(std::string_view(&byte, 1), cellTexts);
        results_[code] = importOnly ? imported : convertText(imported, table, 0);
        utf8Results_[code] = utf8Of(results_[code]);
        characters_[code] = byte;
        characterUtf8_[code] = utf8SequenceOf(unicodeOfCp1251(static_cast<unsigned char>(code)));
    }
    const PieceOf windows1251 = [&](std::size_t code) { return results_[code].view(); };
    const PieceOf utf8 = [&](std::size_t code) { return std::string_view(utf8Results_[code]); };
    for (const bool hasZeroByte : {false, true}) {
        pieces_[0][hasZeroByte] = piecesOf(windows1251, hasZeroByte);
        pieces_[1][hasZeroByte] = piecesOf(utf8, hasZeroByte);
        oneCharacterEach_[hasZeroByte] =
            std::all_of(results_.begin() + (hasZeroByte ? 0 : 1), results_.end(),
                        [](const Text& result) { return result.size() == 1; });
    }
    // A joined text holds no byte 0, whose piece here is never looked up.
    characterPieces_[0] =
        piecesOf([&](std::size_t code) { return std::string_view(&characters_[code], 1); }, false);
    characterPieces_[1] =
        piecesOf([&](std::size_t code) { return characterUtf8_[code].view(); }, false);
}

std::string_view BlockConverter::convert(std::string_view bytes, bool utf8) {
    const bool hasZeroByte = bytes.find('\0') != std::string_view::npos;
    const BytePieces& pieces = piecesFor(utf8, hasZeroByte);
    const auto cutInto = [&](std::string_view characters, const BytePieces& encoding) {
        return writtenInto(output_, cutter_.room(characters.size(), encoding.longest()),
                           [&](char* out, const char* end) {
                               return cutter_.cut(characters, encoding, out, end);
                           });
    };
    // Where each byte becomes one character, or nothing is cut, the pieces are cut as they
    // are copied.
    if (oneCharacterEach_[hasZeroByte] || cutter_.cutsNothing()) {
        return cutInto(bytes, pieces);
    }
    // Otherwise the pieces are joined in Windows-1251 first, and the characters cut from there.
    const BytePieces& joinedPieces = piecesFor(false, hasZeroByte);
    const std::string_view joined =
        writtenInto(joined_, bytes.size() * joinedPieces.longest(),
                    [&](char* out, const char* end) { return joinedPieces.join(bytes, out, end); });
    return cutInto(joined, characterPieces_[utf8 ? 1 : 0]);
}

std::size_t BlockConverter::longestResult() const {
    std::size_t longest = 0;
    for (const Text& result : results_) {
        longest = std::max(longest, result.size());
    }
    return longest;
}

} // namespace velmora
