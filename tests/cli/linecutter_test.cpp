// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/linecutter.h"
#include "core/textprimitives.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <random>
#include <string>
#include <string_view>

using namespace velmora;

namespace {

// What `cutter` writes for `characters`, each byte the output's one byte.
std::string cutOf(LineCutter& cutter, std::string_view characters) {
    static const std::array<char, 256> Codes = [] {
        std::array<char, 256> codes{};
        for (std::size_t code = 0; code < codes.size(); ++code) {
            codes[code] = static_cast<char>(code);
        }
        return codes;
    }();
    std::array<std::string_view, 256> pieces{};
    for (std::size_t code = 0; code < pieces.size(); ++code) {
        pieces[code] = std::string_view(&Codes[code], 1);
    }
    const BytePieces itself(pieces);
    std::string out(cutter.room(characters.size(), 1), '\0');
    const char* end = cutter.cut(characters, itself, out.data(), out.data() + out.size());
    out.resize(static_cast<std::size_t>(end - out.data()));
    return out;
}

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
            cut += cutOf(cutter, bytes);
        }
        cut += cutter.finish();
        const Text expected = width == 0 ? Text(whole) : chunkLines(Text(whole), width);
        ASSERT_EQ(cut, expected.bytes()) << "round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, LineCutterTest, testing::Values(0, 1, 2, 7, 40, 41, 1000));

TEST(LineCutterEdgeTest, EmptyTextGivesNothing) {
    LineCutter cutter(5);
    EXPECT_EQ(cutOf(cutter, ""), "");
    EXPECT_EQ(cutter.finish(), "");
}

TEST(LineCutterEdgeTest, ExactWidthEndsWithOneBreak) {
    LineCutter cutter(3);
    const std::string cut = cutOf(cutter, "abcdef") + std::string(cutter.finish());
    EXPECT_EQ(cut, "abc\r\ndef\r\n");
}

// Whatever the width, what comes in goes out at once: nothing of an open line is held.
TEST(LineCutterEdgeTest, LargestWidthHoldsNothingBack) {
    LineCutter cutter(std::numeric_limits<int>::max());
    const std::string block(1 << 20, 'x');
    for (int part = 0; part < 4; ++part) {
        ASSERT_EQ(cutOf(cutter, block).size(), block.size());
    }
    EXPECT_EQ(cutter.finish(), "\r\n");
}

} // namespace
