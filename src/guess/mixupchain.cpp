// SPDX-License-Identifier: GPL-3.0-or-later
#include "guess/mixupchain.h"

#include "core/cp1251.h"
#include "core/memorycontrols.h"
#include "core/presets.h"
#include "core/textprimitives.h"
#include "guess/pagelookup.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace velmora {

namespace {

// The result has one character for each byte, so character i always comes from byte i. It is all
// or nothing: the first byte that characterOfByte has no character for ends the work and drops
// what was decoded so far. Empty input gives an empty text, not a failure.
template <typename DecodeByte>
std::optional<std::u32string> decodeEachByte(std::string_view bytes,
                                             const DecodeByte& characterOfByte) {
    std::u32string text(bytes.size(), U'\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // A plain char may be signed, so without the cast a byte such as 0xCF could arrive as a
        // negative number.
        const auto ch = characterOfByte(static_cast<unsigned char>(bytes[i]));
        if (!ch) {
            return std::nullopt;
        }
        text[i] = *ch;
    }
    return text;
}

// The mirror of decodeEachByte: one byte for each character, and nothing at all once a single
// character has no byte.
template <typename EncodeCharacter>
std::optional<std::string> encodeEachCharacter(std::u32string_view text,
                                               const EncodeCharacter& byteOfCharacter) {
    std::string bytes(text.size(), '\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = byteOfCharacter(text[i]);
        if (!byte) {
            return std::nullopt;
        }
        bytes[i] = static_cast<char>(*byte);
    }
    return bytes;
}

// Each character through the shared lookup, whose tables are made once for all texts.
std::optional<std::u32string> decodeSingleByte(CodePage codePage, std::string_view bytes) {
    const PageLookup& lookup = PageLookup::shared();
    return decodeEachByte(bytes,
                          [&](unsigned char byte) { return lookup.characterOf(codePage, byte); });
}

std::optional<std::string> encodeSingleByte(CodePage codePage, std::u32string_view text) {
    const PageLookup& lookup = PageLookup::shared();
    return encodeEachCharacter(text, [&](char32_t ch) { return lookup.byteOf(codePage, ch); });
}

bool isC1Control(char32_t ch) {
    return ch >= 0x80 && ch <= 0x9F;
}

bool isLayout(CodePage codePage) {
    return codePage == CodePage::Koi7Capitals || codePage == CodePage::Koi7Small;
}

// "A read as B", then ", saved as C, read as D" for a second mix-up.
std::string describe(const std::vector<Mixup>& mixups, std::string_view (*name)(CodePage),
                     std::string_view readAs, std::string_view savedAs, std::string_view none) {
    if (mixups.empty()) {
        return std::string(none);
    }
    std::string text;
    for (const Mixup& mixup : mixups) {
        // Only the first mix-up finds the text empty, so it alone goes without the savedAs phrase
        // and its commas.
        if (text.empty()) {
            text.append(name(mixup.written));
        } else {
            text.append(", ").append(savedAs).append(" ").append(name(mixup.written)).append(",");
        }
        text.append(" ").append(readAs).append(" ").append(name(mixup.read));
    }
    return text;
}

} // namespace

std::optional<char32_t> undoCharacter(Mixup mixup, char32_t ch) {
    const auto byte = byteOf(mixup.read, ch);
    if (!byte) {
        return std::nullopt;
    }
    return characterOf(mixup.written, *byte);
}

// The garbled characters go back to bytes through `read`, and those bytes are decoded through
// `written`. "П" written in UTF-8 is the bytes D0 9F, which Windows-1251 reads as "Рџ"; undoing
// encodes "Рџ" to D0 9F again and decodes "П". `ending` matters only where `written` is UTF-8, the
// one path that decodes UTF-8.
std::optional<std::u32string> undoMixup(Mixup mixup, std::u32string_view garbled,
                                        Utf8Ending ending) {
    if (mixup.read == CodePage::Utf8) {
        return decodeSingleByte(mixup.written, encodeUtf8(garbled));
    }
    if (mixup.written == CodePage::Utf8) {
        const auto bytes = encodeSingleByte(mixup.read, garbled);
        if (!bytes) {
            return std::nullopt;
        }
        return decodeUtf8(*bytes, ending);
    }
    const auto bytes = encodeSingleByte(mixup.read, garbled);
    if (!bytes) {
        return std::nullopt;
    }
    return decodeSingleByte(mixup.written, *bytes);
}

// True for an empty chain too, so the identity passes this test in substitutionTable.
bool MixupChain::isByteTable() const {
    return std::all_of(mixups_.begin(), mixups_.end(), [](const Mixup& mixup) {
        return isSingleByte(mixup.written) && isSingleByte(mixup.read);
    });
}

std::optional<std::u32string> MixupChain::undo(std::u32string_view garbled,
                                               Utf8Ending ending) const {
    std::u32string text(garbled);
    // The last mix-up is undone first, as its result is what `garbled` holds; each step then works
    // on the text the step before it restored.
    for (auto mixup = mixups_.rbegin(); mixup != mixups_.rend(); ++mixup) {
        auto undone = undoMixup(*mixup, text, ending);
        if (!undone) {
            return std::nullopt;
        }
        text = std::move(*undone);
    }
    return text;
}

std::optional<SubstitutionTable> MixupChain::substitutionTable() const {
    if (!isByteTable()) {
        return std::nullopt;
    }
    SubstitutionTable table;
    MemoryControls cells;
    applyPreset(table, cells, PresetMode::Simple);
    // This must come before the loop and before front() below, which needs a mix-up to be there.
    if (isIdentity()) {
        return table;
    }
    // Only a layout step on its own takes this path; in a chain of two steps it goes through the
    // loop like any other page.
    if (mixups_.size() == 1 && isLayout(mixups_.front().written)) {
        applyLayoutPairs(table, cells,
                         mixups_.front().written == CodePage::Koi7Small ? LetterCase::Small
                                                                        : LetterCase::Capital);
        return table;
    }
    // Single-byte steps undo each character on its own, through the shared lookup.
    const PageLookup& lookup = PageLookup::shared();
    // Slot 0 is left as applyPreset filled it.
    for (std::size_t code = 1; code < SubstitutionTable::SlotCount; ++code) {
        const char32_t own = unicodeOfCp1251(static_cast<unsigned char>(code));
        const auto undone = lookup.undo(*this, own);
        // A failed step is tested first, so an empty result is never read. For KOI8-R read as
        // Windows-1251, code 0xCF is "П" and is undone to "о", so slot 0xCF gets the byte of "о",
        // 0xEE. A C1 control that stays the same still goes to windows1251ByteShowing.
        const bool keepsOwn = !undone || (*undone == own && !isC1Control(own));
        table.setSlot(code, charOf(keepsOwn ? static_cast<unsigned char>(code)
                                            : windows1251ByteShowing(*undone)));
    }
    return table;
}

std::string MixupChain::description() const {
    return describe(mixups_, codePageName, "read as", "saved as", "No mix-up");
}

// Shares describe with description(), so a change to the order or punctuation there alters both
// languages.
std::string MixupChain::russianDescription() const {
    return describe(mixups_, russianCodePageName, "прочитан как", "сохранён как", "Без искажений");
}

} // namespace velmora
