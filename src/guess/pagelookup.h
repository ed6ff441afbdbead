// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "guess/codepage.h"
#include "guess/mixupchain.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace velmora {

// The single-byte code pages' characters of each byte and bytes of each character below
// U+2600 as flat tables, built once from characterOf: the guesser's search and the chains it
// undoes look up a character's byte many thousand times a guess, which byteOf does by a search
// of its table.
// Gives what characterOf, byteOf and undoCharacter give.
class PageLookup {
public:
    [[nodiscard]] static const PageLookup& shared();

    [[nodiscard]] std::optional<unsigned char> byteOf(CodePage codePage, char32_t ch) const;
    [[nodiscard]] std::optional<char32_t> characterOf(CodePage codePage, unsigned char byte) const;
    // The character that undoing a mix-up of two single-byte code pages makes of `ch`.
    [[nodiscard]] std::optional<char32_t> undo(Mixup mixup, char32_t ch) const;
    // The character that undoing a chain of single-byte steps makes of `ch`, the last step first.
    [[nodiscard]] std::optional<char32_t> undo(const MixupChain& chain, char32_t ch) const;

private:
    PageLookup();

    static constexpr char32_t FlatLimit = 0x2600;
    static constexpr std::size_t PageCount = CodePageCount;
    // The bytes of a page's characters are kept for blocks of this many characters, and only
    // for the blocks that hold some of them: a few in each page, not the whole range.
    static constexpr std::size_t BlockLength = 256;
    static constexpr std::size_t BlockCount = FlatLimit / BlockLength;
    // A byte, or NoCharacter / NoByte where there is none.
    static constexpr char32_t NoCharacter = 0xFFFFFFFF;
    static constexpr std::int16_t NoByte = -1;
    // In blockOf_, a block with no character of the page.
    static constexpr std::uint16_t NoBlock = 0xFFFF;
    using Block = std::array<std::int16_t, BlockLength>;

    std::array<std::array<char32_t, 256>, PageCount> characters_{};
    // For each page and each block of characters, where its bytes are in blocks_.
    std::array<std::array<std::uint16_t, BlockCount>, PageCount> blockOf_{};
    std::vector<Block> blocks_;
};

// Defined here, as the search calls them for each character it undoes.
inline std::optional<unsigned char> PageLookup::byteOf(CodePage codePage, char32_t ch) const {
    if (ch >= FlatLimit || codePage == CodePage::Utf8) {
        return velmora::byteOf(codePage, ch);
    }
    const std::uint16_t block = blockOf_[static_cast<std::size_t>(codePage)][ch / BlockLength];
    if (block == NoBlock) {
        return std::nullopt;
    }
    const std::int16_t byte = blocks_[block][ch % BlockLength];
    if (byte == NoByte) {
        return std::nullopt;
    }
    return static_cast<unsigned char>(byte);
}

inline std::optional<char32_t> PageLookup::characterOf(CodePage codePage,
                                                       unsigned char byte) const {
    const char32_t ch = characters_[static_cast<std::size_t>(codePage)][byte];
    if (ch == NoCharacter) {
        return std::nullopt;
    }
    return ch;
}

inline std::optional<char32_t> PageLookup::undo(Mixup mixup, char32_t ch) const {
    const auto byte = byteOf(mixup.read, ch);
    if (!byte) {
        return std::nullopt;
    }
    return characterOf(mixup.written, *byte);
}

inline std::optional<char32_t> PageLookup::undo(const MixupChain& chain, char32_t ch) const {
    std::optional<char32_t> result = ch;
    const auto& mixups = chain.mixups();
    for (auto mixup = mixups.rbegin(); mixup != mixups.rend() && result; ++mixup) {
        result = undo(*mixup, *result);
    }
    return result;
}

} // namespace velmora
