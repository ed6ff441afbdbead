// SPDX-License-Identifier: GPL-3.0-or-later
#include "guess/codepage.h"

#include "core/cp1251.h"
#include "core/presets.h"
#include "core/textprimitives.h"
#include "guess/codepagetables.h"

#include <algorithm>
#include <cstddef>

namespace velmora {

namespace {

// Maps bytes to characters and back, one code page at a time. characterOf and byteOf try the
// Windows-1251 conversion first, then the generated tables through tableIndex, and last the 7-bit
// codes, which are worked out from KOI8-R or the layout table. A missing mapping is an empty
// optional, and UTF-8 gets nothing else from either. windows1251ByteShowing has a byte for every
// character, if only "?".
constexpr unsigned char EighthBit = 0x80;
// KOI8 bytes below 0xC0 lose their meaning without the eighth bit: below 0x40 the seven bits
// are read as ASCII, from 0x40 on as the KOI8 letter.
constexpr unsigned char FirstSevenBitLetter = 0x40;
constexpr unsigned char FirstLayoutByte = 0x60;
constexpr unsigned char LastLayoutByte = 0x7E;

// The generated tables start with the code page after Windows-1251.
std::size_t tableIndex(CodePage codePage) {
    // Koi8R gives 0 and Windows1252 gives 5; Windows1251 would wrap round to a huge index, so
    // hasTable has to come first.
    return static_cast<std::size_t>(codePage) - static_cast<std::size_t>(CodePage::Koi8R);
}

bool hasTable(CodePage codePage) {
    // Utf8 gives 6 and fails the bound, as do the 7-bit pages after it.
    return codePage != CodePage::Windows1251 && tableIndex(codePage) < TabledCodePageCount;
}

// Needs a code page that has a table, since the index is not checked here.
std::optional<unsigned char> tableByteOf(CodePage codePage, char32_t ch) {
    const auto& encodings = SingleByteEncodings[tableIndex(codePage)];
    // The table's keys have 16 bits, so a character beyond them cannot be in it.
    if (ch > 0xFFFF) {
        return std::nullopt;
    }
    const auto found = std::lower_bound(
        encodings.begin(), encodings.end(), static_cast<char16_t>(ch),
        [](const ByteOfCharacter& entry, char16_t key) { return entry.character < key; });
    // The search stops at the first entry not below `ch`, which may be a different character.
    if (found == encodings.end() || found->character != ch) {
        return std::nullopt;
    }
    return found->byte;
}

std::optional<char32_t> sevenBitCharacterOf(unsigned char byte) {
    if (byte >= EighthBit) {
        return std::nullopt;
    }
    if (byte < FirstSevenBitLetter) {
        return byte;
    }
    // 0x41 becomes 0xC1, the small Cyrillic "а" of KOI8-R, where ASCII has a capital "A".
    return characterOf(CodePage::Koi8R, static_cast<unsigned char>(byte | EighthBit));
}

std::optional<unsigned char> sevenBitByteOf(char32_t ch) {
    if (ch < FirstSevenBitLetter) {
        return static_cast<unsigned char>(ch);
    }
    const auto koi8 = tableByteOf(CodePage::Koi8R, ch);
    // Only KOI8 bytes from 0xC0 on survive the round trip: "а" on 0xC1 becomes 0x41 and reads back
    // as "а", while "ё" on 0xA3 would become 0x23 and read back as "#". Latin letters, below 0x80
    // in KOI8-R, are refused here too.
    if (!koi8 || *koi8 < EighthBit + FirstSevenBitLetter) {
        return std::nullopt;
    }
    return static_cast<unsigned char>(*koi8 & ~EighthBit);
}

// KOI-7 is a 7-bit code: a text with a byte above 0x7F was not written in it.
std::optional<char32_t> layoutCharacterOf(unsigned char byte, LetterCase letterCase) {
    if (byte >= EighthBit) {
        return std::nullopt;
    }
    // Outside the layout's range the code is plain ASCII, which Windows-1251 shares.
    if (byte < FirstLayoutByte || byte > LastLayoutByte) {
        return unicodeOfCp1251(byte);
    }
    const unsigned char capital = LayoutPairTable[byte].target;
    // The table gives a Windows-1251 byte, so the letter is made small before it is converted to
    // Unicode.
    return unicodeOfCp1251(letterCase == LetterCase::Small ? toLowerCp1251(capital) : capital);
}

} // namespace

std::string_view codePageName(CodePage codePage) {
    switch (codePage) {
    case CodePage::Windows1251:
        return "Windows-1251";
    case CodePage::Koi8R:
        return "KOI8-R";
    case CodePage::Koi8U:
        return "KOI8-U";
    case CodePage::Cp866:
        return "CP866";
    case CodePage::Iso8859_5:
        return "ISO 8859-5";
    case CodePage::MacCyrillic:
        return "Mac Cyrillic";
    case CodePage::Windows1252:
        return "Windows-1252";
    case CodePage::Utf8:
        return "UTF-8";
    case CodePage::Koi8SevenBit:
        return "KOI8 without the eighth bit";
    case CodePage::Koi7Capitals:
        return "KOI-7 (QWERTY/ЯВЕРТЫ)";
    case CodePage::Koi7Small:
        return "KOI-7 (qwerty/яверты)";
    }
    // Reached only by a value that is no enumerator; the name is then empty.
    return {};
}

std::string_view russianCodePageName(CodePage codePage) {
    if (codePage == CodePage::Koi8SevenBit) {
        return "KOI8 без восьмого бита";
    }
    return codePageName(codePage);
}

std::optional<char32_t> characterOf(CodePage codePage, unsigned char byte) {
    if (codePage == CodePage::Windows1251) {
        return unicodeOfCp1251(byte);
    }
    if (hasTable(codePage)) {
        return SingleByteCharacters[tableIndex(codePage)][byte];
    }
    switch (codePage) {
    case CodePage::Koi8SevenBit:
        return sevenBitCharacterOf(byte);
    case CodePage::Koi7Capitals:
        return layoutCharacterOf(byte, LetterCase::Capital);
    case CodePage::Koi7Small:
        return layoutCharacterOf(byte, LetterCase::Small);
    default:
        return std::nullopt;
    }
}

std::optional<unsigned char> byteOf(CodePage codePage, char32_t ch) {
    if (codePage == CodePage::Windows1251) {
        return cp1251OfUnicode(ch);
    }
    if (hasTable(codePage)) {
        return tableByteOf(codePage, ch);
    }
    if (codePage == CodePage::Koi8SevenBit) {
        return sevenBitByteOf(ch);
    }
    // UTF-8 and both KOI-7 pages end here.
    return std::nullopt;
}

unsigned char windows1251ByteShowing(char32_t ch) {
    const bool c1Control = ch >= 0x80 && ch <= 0x9F;
    if (const auto own = cp1251OfUnicode(ch); own && !c1Control) {
        return *own;
    }
    // The key stays 32 bits wide, so a character above 0xFFFF needs no test of its own: it matches
    // no entry and becomes "?".
    const auto found = std::lower_bound(
        Windows1251StandIns.begin(), Windows1251StandIns.end(), ch,
        [](const ByteOfCharacter& entry, char32_t key) { return entry.character < key; });
    if (found != Windows1251StandIns.end() && found->character == ch) {
        return found->byte;
    }
    return '?';
}

} // namespace velmora
