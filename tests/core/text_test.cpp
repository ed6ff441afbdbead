// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace velmora;

namespace {

// Checks that a Text edited in place holds the same bytes as one built afresh, and that its buffer
// stays where it was while the room suffices. The table-driven cases go through replace, the plain
// tests through refill and assignKeepingRoom. Each of them takes the buffer's address once the
// Text is filled and compares it after the edit, so a reallocation shows up even when the bytes
// are right.
struct ReplaceCase {
    const char* name;
    const char* before;
    std::size_t position;
    std::size_t count;
    const char* replacement;
    const char* after;
};

class TextReplaceTest : public testing::TestWithParam<ReplaceCase> {};

// An edit in place gives the Text that building it anew gives, and a Text with room for the
// edit keeps its buffer.
TEST_P(TextReplaceTest, EditsInPlace) {
    const ReplaceCase& c = GetParam();
    Text text;
    // 64 bytes exceed every before and after in the table, so no case has a reason to reallocate.
    text.reserve(64);
    text += Text(c.before);
    // Taken after the append, so that replace alone is measured.
    const char* buffer = text.bytes().data();
    text.replace(c.position, c.count, Text(c.replacement));
    EXPECT_EQ(text, Text(c.after));
    EXPECT_EQ(text.bytes().data(), buffer);
}

// Positions count from 0 and may equal the size, which appends: 4 in "abcd". ReplaceShorter drops
// the 4 bytes "bcde" from "abcdef" and leaves "a\rf".
INSTANTIATE_TEST_SUITE_P(
    Cases, TextReplaceTest,
    testing::Values(ReplaceCase{"InsertInTheMiddle", "abcd", 2, 0, "x", "abxcd"},
                    ReplaceCase{"InsertAtTheStart", "abcd", 0, 0, "\r\n", "\r\nabcd"},
                    ReplaceCase{"InsertAtTheEnd", "abcd", 4, 0, "\xff", "abcd\xff"},
                    ReplaceCase{"EraseOneByte", "ab\rcd", 2, 1, "", "abcd"},
                    ReplaceCase{"EraseEverything", "abcd", 0, 4, "", ""},
                    ReplaceCase{"ReplaceLonger", "a\r\nb", 1, 2, "\n\n\n", "a\n\n\nb"},
                    ReplaceCase{"ReplaceShorter", "abcdef", 1, 4, "\r", "a\rf"},
                    ReplaceCase{"IntoAnEmptyText", "", 0, 0, "xyz", "xyz"}),
    [](const testing::TestParamInfo<ReplaceCase>& info) { return info.param.name; });

TEST(Text, RefillKeepsTheBufferAndTakesTheNewSize) {
    Text text(std::string(100, 'a'));
    const char* buffer = text.bytes().data();
    text.refill(3, [](char* out) { std::memcpy(out, "xyz", 3); });
    EXPECT_EQ(text, Text("xyz"));
    text.refill(50, [](char* out) { std::memset(out, 'b', 50); });
    EXPECT_EQ(text, Text(std::string(50, 'b')));
    EXPECT_EQ(text.bytes().data(), buffer);
    // 5000 bytes may outgrow the buffer, so from here on the contents alone are compared.
    text.refill(5000, [](char* out) { std::memset(out, 'c', 5000); });
    EXPECT_EQ(text, Text(std::string(5000, 'c')));
}

// A copy with room takes a small edit in its own buffer.
TEST(Text, CopyKeepingRoomTakesAnEditInPlace) {
    const Text original(std::string(10'000, 'a'));
    Text copy(std::string(10, 'b'));
    copy.assignKeepingRoom(original);
    EXPECT_EQ(copy, original);
    const char* buffer = copy.bytes().data();
    // One byte becomes two, 10,001 in all, so the copy needs at least one spare byte.
    copy.replace(5000, 1, Text("\r\n"));
    EXPECT_EQ(copy, Text(std::string(5000, 'a') + "\r\n" + std::string(4999, 'a')));
    EXPECT_EQ(copy.bytes().data(), buffer);
}

} // namespace
