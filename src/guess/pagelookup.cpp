// SPDX-License-Identifier: GPL-3.0-or-later
#include "guess/pagelookup.h"

namespace velmora {

namespace {

std::size_t indexOf(CodePage codePage) {
    return static_cast<std::size_t>(codePage);
}

} // namespace

const PageLookup& PageLookup::shared() {
    static const PageLookup lookup;
    return lookup;
}

PageLookup::PageLookup() {
    for (std::size_t page = 0; page < PageCount; ++page) {
        const auto codePage = static_cast<CodePage>(page);
        blockOf_[page].fill(NoBlock);
        for (std::size_t byte = 0; byte < 256; ++byte) {
            const auto ch = codePage == CodePage::Utf8
                                ? std::nullopt
                                : velmora::characterOf(codePage, static_cast<unsigned char>(byte));
            characters_[page][byte] = ch.value_or(NoCharacter);
            // Only the pages a text can be written in give bytes of characters; the first
            // byte of a character is its byte.
            if (!ch || *ch >= FlatLimit || !canEncode(codePage)) {
                continue;
            }
            std::uint16_t& block = blockOf_[page][*ch / BlockLength];
            if (block == NoBlock) {
                block = static_cast<std::uint16_t>(blocks_.size());
                blocks_.emplace_back().fill(NoByte);
            }
            std::int16_t& own = blocks_[block][*ch % BlockLength];
            if (own == NoByte) {
                own = static_cast<std::int16_t>(byte);
            }
        }
    }
}

std::optional<unsigned char> PageLookup::byteOf(CodePage codePage, char32_t ch) const {
    if (ch >= FlatLimit || codePage == CodePage::Utf8) {
        return velmora::byteOf(codePage, ch);
    }
    const std::uint16_t block = blockOf_[indexOf(codePage)][ch / BlockLength];
    if (block == NoBlock) {
        return std::nullopt;
    }
    const std::int16_t byte = blocks_[block][ch % BlockLength];
    if (byte == NoByte) {
        return std::nullopt;
    }
    return static_cast<unsigned char>(byte);
}

std::optional<char32_t> PageLookup::characterOf(CodePage codePage, unsigned char byte) const {
    const char32_t ch = characters_[indexOf(codePage)][byte];
    if (ch == NoCharacter) {
        return std::nullopt;
    }
    return ch;
}

std::optional<char32_t> PageLookup::undo(Mixup mixup, char32_t ch) const {
    const auto byte = byteOf(mixup.read, ch);
    if (!byte) {
        return std::nullopt;
    }
    return characterOf(mixup.written, *byte);
}

} // namespace velmora
