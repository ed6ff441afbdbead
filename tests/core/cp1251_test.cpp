// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cp1251.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <string>

using namespace velmora;

namespace {

// The byte's character as the system's iconv reads it, or 0 when iconv has none.
char32_t iconvUnicodeOf(unsigned char code) {
    // UTF-32LE fixes the byte order, so iconv writes no byte order mark and the four bytes can be
    // read as a char32_t on a little-endian machine.
    iconv_t converter = iconv_open("UTF-32LE", "CP1251");
    EXPECT_NE(converter, reinterpret_cast<iconv_t>(-1));
    char in = static_cast<char>(code);
    char32_t out = 0;
    // iconv moves the pointers and counts it is given, so it gets copies to move.
    char* inPtr = &in;
    auto* outPtr = reinterpret_cast<char*>(&out);
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof out;
    const std::size_t result = iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(converter);
    return result == static_cast<std::size_t>(-1) ? 0 : out;
}

TEST(Cp1251, MatchesIconvForEveryAssignedByte) {
    // Starts at 1 because iconvUnicodeOf returns 0 for "no character", which byte 0 would look the
    // same as.
    for (int code = 1; code < 256; ++code) {
        const auto byte = static_cast<unsigned char>(code);
        const char32_t expected = iconvUnicodeOf(byte);
        if (code == 0x98) {
            EXPECT_EQ(expected, 0U) << "0x98 is unassigned in Windows-1251";
            // The unassigned byte maps to the code point of its own number; without that it could
            // not come back in the next test.
            EXPECT_EQ(unicodeOfCp1251(byte), u'\u0098');
        } else {
            EXPECT_EQ(static_cast<char32_t>(unicodeOfCp1251(byte)), expected) << code;
        }
    }
}

TEST(Cp1251, EveryByteComesBack) {
    for (int code = 0; code < 256; ++code) {
        const auto byte = static_cast<unsigned char>(code);
        EXPECT_EQ(cp1251OfUnicode(unicodeOfCp1251(byte)), byte) << code;
    }
}

TEST(Cp1251, CharactersItCannotHold) {
    EXPECT_FALSE(cp1251OfUnicode(U'\u00E9').has_value()); // é
    EXPECT_FALSE(cp1251OfUnicode(U'\u4E2D').has_value());
    EXPECT_FALSE(cp1251OfUnicode(U'\U0001F600').has_value());
    EXPECT_EQ(cp1251OfUnicode(U'\u0401'), 0xA8); // Ё
    EXPECT_EQ(cp1251OfUnicode(U'\u00A0'), 0xA0);
}

} // namespace

namespace {

TEST(Cp1251, TextThroughUnicodeAndBack) {
    std::string all;
    // Zero is left out because fromUnicode drops it, so a text holding it would not come back
    // whole.
    for (int code = 1; code < 256; ++code) {
        all += static_cast<char>(code);
    }
    const Text text(all);
    EXPECT_EQ(fromUnicode(toUnicode(text)), text);
}

TEST(Cp1251, UnholdableBecomesQuestionMarkAndNulIsDropped) {
    EXPECT_EQ(fromUnicode(u"a\u00E9b"), Text("a?b"));
    EXPECT_EQ(fromUnicode(u"x\U0001F600y"), Text("x?y")) << "a surrogate pair is one character";
    // The length is given because the literal would otherwise end at its zero character.
    EXPECT_EQ(fromUnicode(std::u16string(u"a\0b", 3)), Text("ab"));
    // The first and the last letter of the main Russian block, 0xC0 and 0xFF.
    EXPECT_EQ(fromUnicode(u"\u0410\u044F"), Text("\xC0\xFF"));
}

} // namespace
