// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace velmora {

// The code pages whose mix-ups the guesser undoes. The first seven are single-byte code pages
// that map all 256 bytes; Utf8 is UTF-8; Koi8SevenBit is KOI8-R with the eighth bit of every
// byte cleared (Latin letters for KOI8 Cyrillic of the opposite case, ASCII below 0x40). The
// two KOI-7 pages are the 7-bit code of the window's layout tables: ASCII with the Cyrillic
// capitals (or small letters) of KOI-7 N2 on the bytes 0x60 to 0x7E; they are only read from,
// never written to.
enum class CodePage {
    Windows1251,
    Koi8R,
    Koi8U,
    Cp866,
    Iso8859_5,
    MacCyrillic,
    Windows1252,
    Utf8,
    Koi8SevenBit,
    Koi7Capitals,
    Koi7Small,
};

inline constexpr std::size_t CodePageCount = static_cast<std::size_t>(CodePage::Koi7Small) + 1;

// The code pages a text can be written in and read as, the layout tables aside.
inline constexpr std::array<CodePage, 9> MixupCodePages{
    CodePage::Windows1251, CodePage::Koi8R,     CodePage::Koi8U,
    CodePage::Cp866,       CodePage::Iso8859_5, CodePage::MacCyrillic,
    CodePage::Windows1252, CodePage::Utf8,      CodePage::Koi8SevenBit,
};

// The code page's name in English and in Russian, in UTF-8.
[[nodiscard]] std::string_view codePageName(CodePage codePage);
[[nodiscard]] std::string_view russianCodePageName(CodePage codePage);

// Every code page but UTF-8 gives each byte at most one character.
[[nodiscard]] constexpr bool isSingleByte(CodePage codePage) {
    return codePage != CodePage::Utf8;
}
// The layout tables can be read from but no text is written in them.
[[nodiscard]] constexpr bool canEncode(CodePage codePage) {
    return codePage != CodePage::Koi7Capitals && codePage != CodePage::Koi7Small;
}

// The character of `byte` in a single-byte code page, or nothing when it has none.
[[nodiscard]] std::optional<char32_t> characterOf(CodePage codePage, unsigned char byte);
// The byte of `ch` in a single-byte code page, or nothing when the code page lacks it.
[[nodiscard]] std::optional<unsigned char> byteOf(CodePage codePage, char32_t ch);
// The Windows-1251 byte that shows `ch`: its own, else its stand-in of the ready tables, else
// "?". A C1 control code (U+0098 too, although Windows-1251 keeps it on 0x98) has no visible
// form and is shown by its stand-in like a character Windows-1251 lacks.
[[nodiscard]] unsigned char windows1251ByteShowing(char32_t ch);

} // namespace velmora
