// SPDX-License-Identifier: GPL-3.0-or-later
#include "guess/pagelookup.h"

namespace velmora {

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

} // namespace velmora
