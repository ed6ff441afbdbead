// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/unicode.h"

#include "core/cp1251.h"

namespace velmora {

namespace {

// Turns single characters, UTF-32 strings and Windows-1251 texts into UTF-8. Both utf8Of overloads
// append what utf8SequenceOf gives for one character at a time; the one for Text first maps each
// byte to its Unicode character.
constexpr char32_t LastCodePoint = 0x10FFFF;
constexpr char32_t Replacement = 0xFFFD;

bool isSurrogate(char32_t ch) {
    return ch >= 0xD800 && ch <= 0xDFFF;
}

char continuationByte(char32_t bits) {
    return static_cast<char>(0x80 | (bits & 0x3F));
}

} // namespace

Utf8Sequence utf8SequenceOf(char32_t ch) {
    // Replaced before the length is chosen, so that U+FFFD itself takes the three-byte branch.
    if (ch > LastCodePoint || isSurrogate(ch)) {
        ch = Replacement;
    }
    if (ch < 0x80) {
        return {{static_cast<char>(ch)}, 1};
    }
    if (ch < 0x800) {
        // U+0416 gives 0xC0 | 0x10 = 0xD0, then 0x80 | 0x16 = 0x96.
        return {{static_cast<char>(0xC0 | (ch >> 6)), continuationByte(ch)}, 2};
    }
    if (ch < 0x10000) {
        return {
            {static_cast<char>(0xE0 | (ch >> 12)), continuationByte(ch >> 6), continuationByte(ch)},
            3};
    }
    return {{static_cast<char>(0xF0 | (ch >> 18)), continuationByte(ch >> 12),
             continuationByte(ch >> 6), continuationByte(ch)},
            4};
}

std::string utf8Of(std::u32string_view text) {
    std::string utf8;
    // A lower bound, one byte per character; Cyrillic takes two each and makes the string grow.
    utf8.reserve(text.size());
    for (const char32_t ch : text) {
        utf8 += utf8SequenceOf(ch).view();
    }
    return utf8;
}

std::string utf8Of(const Text& text) {
    std::string utf8;
    utf8.reserve(text.size());
    for (const char byte : text.view()) {
        utf8 += utf8SequenceOf(unicodeOfCp1251(static_cast<unsigned char>(byte))).view();
    }
    return utf8;
}

} // namespace velmora
