// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/linecutter.h"
#include "core/bytepieces.h"
#include "core/memorycontrols.h"
#include "core/substitutiontable.h"
#include "core/text.h"
#include "core/unicode.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace velmora {

// What the window shows for a dropped file, worked out block by block: the bytes through
// the cells as the import takes them, then through the table and cut at the width, written
// in Windows-1251 or in UTF-8.
class BlockConverter {
public:
    // With `importOnly` the text stops after the cells, as the input area shows it; it is
    // cut at the width all the same.
    BlockConverter(const SubstitutionTable& table, const MemoryControls& cells, int width,
                   bool importOnly);
    // The pieces look into the object's own texts.
    BlockConverter(const BlockConverter&) = delete;
    BlockConverter& operator=(const BlockConverter&) = delete;

    // The output's bytes for the next bytes of the file, cut where its pieces end. The view
    // looks into the converter's own buffer, which the next call writes again.
    [[nodiscard]] std::string_view convert(std::string_view bytes, bool utf8);
    // The rest, once the file has ended.
    [[nodiscard]] std::string_view finish() { return cutter_.finish(); }
    // The most characters one byte of the file can become, before the cutting.
    [[nodiscard]] std::size_t longestResult() const;

private:
    // The pieces of the byte values in Windows-1251 (0) or UTF-8 (1), for a block without
    // byte 0 (0) or with it (1).
    [[nodiscard]] const BytePieces& piecesFor(bool utf8, bool hasZeroByte) const {
        return pieces_[utf8 ? 1 : 0][hasZeroByte ? 1 : 0];
    }

    std::array<Text, 256> results_;
    std::array<std::string, 256> utf8Results_;
    // Each Windows-1251 character on its own, as itself and in UTF-8.
    std::array<char, 256> characters_{};
    std::array<Utf8Sequence, 256> characterUtf8_{};
    std::array<std::array<BytePieces, 2>, 2> pieces_;
    std::array<BytePieces, 2> characterPieces_;
    // Whether each byte of a block without byte 0 (0), or with it (1), becomes one character:
    // the block is then cut as it is copied.
    std::array<bool, 2> oneCharacterEach_{};
    LineCutter cutter_;
    // Built once and written again for every block, so that its pages are touched only once.
    std::string joined_;
    std::string output_;
};

} // namespace velmora
