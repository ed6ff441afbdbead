// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/unicode.h"
#include "support/iconv.h"

#include <gtest/gtest.h>

#include <string>

using namespace velmora;

namespace {

struct SequenceRow {
    char32_t ch;
    std::string utf8;
};

class Utf8SequenceTest : public testing::TestWithParam<SequenceRow> {};

// The bounds of each length, and what UTF-8 cannot hold.
TEST_P(Utf8SequenceTest, IsTheCharactersUtf8) {
    const SequenceRow& row = GetParam();
    EXPECT_EQ(utf8SequenceOf(row.ch).view(), row.utf8);
    EXPECT_EQ(utf8Of(std::u32string(2, row.ch)), row.utf8 + row.utf8);
}

const SequenceRow SequenceRows[] = {
    {U'\x01', "\x01"},
    {0x7F, "\x7F"},
    {0x80, "\xC2\x80"},
    {0x7FF, "\xDF\xBF"},
    {0x800, "\xE0\xA0\x80"},
    {0xFFFF, "\xEF\xBF\xBF"},
    {0x10000, "\xF0\x90\x80\x80"},
    {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    {0xD800, "\xEF\xBF\xBD"},
    {0xDFFF, "\xEF\xBF\xBD"},
    {0x110000, "\xEF\xBF\xBD"},
};

INSTANTIATE_TEST_SUITE_P(Bounds, Utf8SequenceTest, testing::ValuesIn(SequenceRows));

// Every byte of a Text in UTF-8 as the system's iconv writes it; 0x98, which iconv leaves
// unassigned, as U+0098.
TEST(Utf8OfText, MatchesIconvForEveryByte) {
    Iconv toUtf8("CP1251", "UTF-8");
    ASSERT_TRUE(toUtf8.isOpen());
    for (int code = 1; code < 256; ++code) {
        const auto byte = static_cast<unsigned char>(code);
        const std::string expected = code == 0x98 ? "\xC2\x98" : toUtf8.convert(byte).value_or("");
        EXPECT_EQ(utf8Of(Text(std::string(1, static_cast<char>(byte)))), expected) << code;
    }
}

} // namespace
