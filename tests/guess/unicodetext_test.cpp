// SPDX-License-Identifier: GPL-3.0-or-later
#include "guess/unicodetext.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace velmora;

namespace {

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
    EXPECT_EQ(decodeUtf8(GetParam().bytes), GetParam().text);
}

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
    EXPECT_EQ(decodeUtf8("\xD0\x9F\xE2\x84", Utf8Ending::MayBeCut), U"П");
    EXPECT_EQ(decodeUtf8("\xD0\x9F\xE2 ", Utf8Ending::MayBeCut), std::nullopt);
}

TEST(UnicodeText, EncodesWhatItDecodes) {
    const std::u32string text = U"Ґанок, café, № \U0001F600";
    EXPECT_EQ(decodeUtf8(encodeUtf8(text)), text);
    EXPECT_EQ(encodeUtf8(std::u32string(1, char32_t{0xD800})), "\xEF\xBF\xBD");
}

TEST(UnicodeText, Windows1251BytesAreTheirCharacters) {
    EXPECT_EQ(unicodeOfWindows1251("\xCF\xF0\xE8\x98"), U"При\u0098");
    EXPECT_EQ(unicodeOfText(Text("\xA8\xB8")), U"Ёё");
}

} // namespace
