// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/linecutter.h"
#include "core/textprimitives.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>

using namespace velmora;

namespace {

class LineCutterTest : public testing::TestWithParam<int> {};

// Cut part by part, the text comes out as chunkLines makes it of the whole, whatever the
// sizes of the parts: empty parts, parts shorter and longer than a line, and lines that
// end exactly at a part's end.
TEST_P(LineCutterTest, MatchesChunkLinesOfTheWhole) {
    const int width = GetParam();
    std::mt19937 random(static_cast<unsigned>(width));
    for (int round = 0; round < 50; ++round) {
        LineCutter cutter(width);
        std::string whole;
        std::string cut;
        const int parts = std::uniform_int_distribution<int>(0, 8)(random);
        for (int part = 0; part < parts; ++part) {
            const auto length = std::uniform_int_distribution<std::size_t>(0, 40)(random);
            std::string bytes(length, 'a');
            for (char& byte : bytes) {
                byte = static_cast<char>(std::uniform_int_distribution<int>(1, 255)(random));
            }
            whole += bytes;
            cut += cutter.cut(Text(bytes)).bytes();
        }
        cut += cutter.finish().bytes();
        const Text expected = width == 0 ? Text(whole) : chunkLines(Text(whole), width);
        ASSERT_EQ(cut, expected.bytes()) << "round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, LineCutterTest, testing::Values(0, 1, 2, 7, 40, 41, 1000));

TEST(LineCutterEdgeTest, EmptyTextGivesNothing) {
    LineCutter cutter(5);
    EXPECT_EQ(cutter.cut(Text()), Text());
    EXPECT_EQ(cutter.finish(), Text());
}

TEST(LineCutterEdgeTest, ExactWidthEndsWithOneBreak) {
    LineCutter cutter(3);
    const std::string cut = cutter.cut(Text("abcdef")).bytes() + cutter.finish().bytes();
    EXPECT_EQ(cut, "abc\r\ndef\r\n");
}

// Whatever the width, what comes in goes out at once: nothing of an open line is held.
TEST(LineCutterEdgeTest, LargestWidthHoldsNothingBack) {
    LineCutter cutter(std::numeric_limits<int>::max());
    const std::string block(1 << 20, 'x');
    for (int part = 0; part < 4; ++part) {
        ASSERT_EQ(cutter.cut(Text(block)).size(), block.size());
    }
    EXPECT_EQ(cutter.finish(), Text("\r\n"));
}

} // namespace
