// SPDX-License-Identifier: GPL-3.0-or-later
#include "guess/unicodetext.h"

#include <gtest/gtest.h>

#include <iterator>
#include <ostream>
#include <random>
#include <string>

using namespace velmora;

namespace {

// Pins the conversions between bytes and code points in both directions. A table of short byte
// strings settles which sequences decodeUtf8 takes and which it refuses, and a seeded random test
// carries the same rules over to joined sequences. The remaining tests cover the encoder at its
// length boundaries, its answer to values that have no encoding, and the reading of Windows-1251
// bytes as characters.
struct Utf8Row {
    const char* name;
    std::string_view bytes;
    // Nothing for bytes that are not UTF-8.
    std::optional<std::u32string> text;
};

void PrintTo(const Utf8Row& row, std::ostream* stream) {
    *stream << row.name;
}

class DecodeUtf8Test : public testing::TestWithParam<Utf8Row> {};

TEST_P(DecodeUtf8Test, AcceptsValidUtf8Only) {
    // Both sides are optionals, so the Empty row demands an empty string that is present; refusing
    // empty input would give nullopt and fail.
    EXPECT_EQ(decodeUtf8(GetParam().bytes), GetParam().text);
}

// The refused forms would yield a number if only their bits were joined: C0 AF and E0 80 AF both
// give 0x2F, which has a one-byte form, ED A0 80 gives the surrogate 0xD800, and F4 90 80 80 gives
// 0x110000.
INSTANTIATE_TEST_SUITE_P(UnicodeText, DecodeUtf8Test,
                         testing::Values(Utf8Row{"Empty", "", U""}, Utf8Row{"Ascii", "abc", U"abc"},
                                         Utf8Row{"Cyrillic", "\xD0\x9F\xD1\x80", U"Пр"},
                                         Utf8Row{"ThreeBytes", "\xE2\x84\x96", U"№"},
                                         Utf8Row{"FourBytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
                                         Utf8Row{"LoneContinuation", "\x80", std::nullopt},
                                         Utf8Row{"Windows1251", "\xCF\xF0\xE8", std::nullopt},
                                         Utf8Row{"Overlong", "\xC0\xAF", std::nullopt},
                                         Utf8Row{"OverlongThreeBytes", "\xE0\x80\xAF",
                                                 std::nullopt},
                                         Utf8Row{"Surrogate", "\xED\xA0\x80", std::nullopt},
                                         Utf8Row{"AboveUnicode", "\xF4\x90\x80\x80", std::nullopt},
                                         Utf8Row{"CutAtTheEnd", "\xD0\x9F\xD1", std::nullopt},
                                         Utf8Row{"CutInside", "\xD0\x9F\xD1 ", std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UnicodeText, ACutLastSequenceIsDroppedWhereAllowed) {
    // E2 84 opens a three-byte sequence that the end cuts off, so it goes and the complete D0 9F
    // stays. In the next check a space follows E2: that break lies inside the text, and MayBeCut
    // does not excuse it.
    EXPECT_EQ(decodeUtf8("\xD0\x9F\xE2\x84", Utf8Ending::MayBeCut), U"П");
    EXPECT_EQ(decodeUtf8("\xD0\x9F\xE2 ", Utf8Ending::MayBeCut), std::nullopt);
}

// Random bytes, mostly near-UTF-8: what is built from valid pieces decodes to their characters,
// and whatever decodes encodes back to the same bytes, so that no overlong form, surrogate or
// code point past U+10FFFF is taken in and no byte is lost or added.
TEST(UnicodeText, DecodesValidPiecesAndOnlyWhatEncodesBack) {
    struct Piece {
        std::string_view bytes;
        std::u32string_view text; // empty for a broken piece
    };
    // The four valid pieces must stay first, since the choice below reaches them with index % 4.
    const Piece pieces[] = {{"a", U"a"},
                            {"\xD0\x9F", U"П"},
                            {"\xE2\x84\x96", U"№"},
                            {"\xF0\x9F\x98\x80", U"\U0001F600"},
                            {"\x80", U""},
                            {"\xC0\xAF", U""},
                            {"\xC1\xBF", U""},
                            {"\xE0\x80\xAF", U""},
                            {"\xED\xA0\x80", U""},
                            {"\xF4\x90\x80\x80", U""},
                            {"\xF5", U""},
                            {"\xFF", U""},
                            {"\xD0", U""},
                            {"\xE2\x84", U""}};
    std::mt19937 random(65001);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
    for (int round = 0; round < 3000; ++round) {
        std::string bytes;
        std::u32string text;
        bool valid = true;
        const int count = std::uniform_int_distribution<int>(0, 6)(random);
        for (int i = 0; i < count; ++i) {
            // Valid pieces far more often than broken ones, so that both outcomes come up.
            const std::size_t index = pick(random);
            // A third of the draws may take any of the 14 pieces, the rest only the first four.
            // About 76% of pieces are thus valid, and even a round of six is wholly valid about
            // one time in five.
            const Piece& piece = pieces[random() % 3 == 0 ? index : index % 4];
            bytes += piece.bytes;
            text += piece.text;
            valid = valid && !piece.text.empty();
        }
        const std::optional<std::u32string> decoded = decodeUtf8(bytes);
        // A round with a broken piece is not required to fail: "\xD0" followed by "\x80" joins
        // into the valid U+0400. Such rounds are held only to the round trip below.
        if (valid) {
            ASSERT_EQ(decoded, text) << "round " << round;
        }
        if (decoded) {
            ASSERT_EQ(encodeUtf8(*decoded), bytes) << "round " << round;
        }
    }
}

TEST(UnicodeText, EncodesWhatItDecodes) {
    const std::u32string text = U"Ґанок, café, № \U0001F600";
    EXPECT_EQ(decodeUtf8(encodeUtf8(text)), text);
    // A surrogate and a number past U+10FFFF have no UTF-8 form; each is written as U+FFFD, the
    // bytes EF BF BD.
    EXPECT_EQ(encodeUtf8(std::u32string(1, char32_t{0xD800})), "\xEF\xBF\xBD");
    EXPECT_EQ(encodeUtf8(std::u32string(1, char32_t{0x110000})), "\xEF\xBF\xBD");
    // The first and last code point of each sequence length.
    const std::u32string bounds{0x7F, 0x80, 0x7FF, 0x800, 0xFFFF, 0x10000, 0x10FFFF};
    EXPECT_EQ(encodeUtf8(bounds), "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF"
                                  "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF");
    EXPECT_EQ(decodeUtf8(encodeUtf8(bounds)), bounds);
}

TEST(UnicodeText, Windows1251BytesAreTheirCharacters) {
    // Byte 0x98 has no character assigned in Windows-1251 and becomes the code point of the same
    // number.
    EXPECT_EQ(unicodeOfWindows1251("\xCF\xF0\xE8\x98"), U"При\u0098");
    EXPECT_EQ(unicodeOfText(Text("\xA8\xB8")), U"Ёё");
}

} // namespace
