// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/textprimitives.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

using namespace velmora;

namespace {

// Checks the byte-level text functions: character codes, substrings, trimming, CP1251 lower case,
// number parsing and formatting, padding and cutting into lines. Most of them run over a table of
// inputs and expected results, compared as whole Texts that this helper builds from plain strings.
// Two rules recur: a Text holds no zero byte, so code 0 stands for the empty Text, and numbers out
// of range are clamped or wrapped, not reported as errors.
Text t(const std::string& bytes) {
    return Text(bytes);
}

// Code 0 gives an empty Text, and codeOf reads an empty Text as 0, so the round trip holds for it
// too.
TEST(CharOfCodeOf, RoundTripOverEveryByte) {
    for (int code = 0; code < 256; ++code) {
        const Text text = charOf(code);
        EXPECT_EQ(text.size(), code == 0 ? 0U : 1U) << code;
        EXPECT_EQ(codeOf(text), code) << code;
    }
}

TEST(CharOfCodeOf, KeepLowEightBitsAndReadTheFirstByte) {
    EXPECT_EQ(charOf(32), t(" "));
    // 256 + 65 is 321, whose low 8 bits are 65, the code of "A".
    EXPECT_EQ(charOf(256 + 65), t("A")) << "only the low 8 bits count";
    // The low 8 bits of -1 are all set, which gives 255.
    EXPECT_EQ(charOf(-1), t("\xFF"));
    EXPECT_EQ(codeOf(Text{}), 0);
    EXPECT_EQ(codeOf(t("\xC0")), 192);
    // The literal is split because a hex escape takes every hex digit after it: "\xFFA" would be
    // one escape too big for a char.
    EXPECT_EQ(codeOf(t("\xFF"
                       "A")),
              255);
}

// start counts from 1, so 2 and 3 on "ABCDE" give "BCD".
struct MidCase {
    const char* text;
    std::int32_t start;
    std::int32_t length;
    const char* expected;
};

class MidTest : public testing::TestWithParam<MidCase> {};

// A start below 1 is moved to 1 before the length is counted: -5 with length 2 gives "AB", not an
// empty Text. A length past the end stops at the end, and a zero or negative one gives nothing.
TEST_P(MidTest, ClampsStartAndLengthToTheText) {
    const MidCase& c = GetParam();
    EXPECT_EQ(mid(t(c.text), c.start, c.length), t(c.expected));
}

// The rows with the int32 limits guard the arithmetic: a start moved to 1 plus the greatest length
// no longer fits 32 bits, yet the whole text must come back.
INSTANTIATE_TEST_SUITE_P(Cases, MidTest,
                         testing::Values(MidCase{"ABCDE", 2, 3, "BCD"}, MidCase{"ABCDE", 0, 1, "A"},
                                         MidCase{"ABCDE", 1, 1, "A"}, MidCase{"ABCDE", -5, 2, "AB"},
                                         MidCase{"ABCDE", 4, 10, "DE"}, MidCase{"ABCDE", 5, 1, "E"},
                                         MidCase{"ABCDE", 6, 1, ""}, MidCase{"ABCDE", 2, 0, ""},
                                         MidCase{"ABCDE", 2, -1, ""},
                                         MidCase{"ABCDE", std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max(), "ABCDE"},
                                         MidCase{"ABCDE", std::numeric_limits<std::int32_t>::max(),
                                                 1, ""},
                                         MidCase{"", 0, 5, ""}, MidCase{"", 1, 1, ""}));

struct MidToEndCase {
    const char* text;
    std::int32_t start;
    const char* expected;
};

class MidToEndTest : public testing::TestWithParam<MidToEndCase> {};

// Start follows the same rule as in mid: 0 and negative values give the whole text, and one past
// the last byte gives an empty Text.
TEST_P(MidToEndTest, ClampsStartToTheText) {
    const MidToEndCase& c = GetParam();
    EXPECT_EQ(midToEnd(t(c.text), c.start), t(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MidToEndTest,
    testing::Values(MidToEndCase{"ABCDE", 5, "E"}, MidToEndCase{"ABCDE", 2, "BCDE"},
                    MidToEndCase{"ABCDE", 0, "ABCDE"}, MidToEndCase{"ABCDE", -3, "ABCDE"},
                    MidToEndCase{"ABCDE", 6, ""}, MidToEndCase{"ABCDE", 5 - 7, "ABCDE"},
                    MidToEndCase{"", 1, ""}));

struct TrimCase {
    const char* text;
    const char* expected;
};

class TrimSpacesTest : public testing::TestWithParam<TrimCase> {};

TEST_P(TrimSpacesTest, OnlyByte32AtTheEnds) {
    EXPECT_EQ(trimSpaces(t(GetParam().text)), t(GetParam().expected));
}

// Tabs, line ends and 0xA0, the no-break space of CP1251, stay, and they also shield the spaces
// behind them: "\r\n x \n\r" comes back unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, TrimSpacesTest,
                         testing::Values(TrimCase{" \t ", "\t"}, TrimCase{"   ", ""},
                                         TrimCase{"", ""}, TrimCase{"  a b  ", "a b"},
                                         TrimCase{"\xA0x\xA0", "\xA0x\xA0"},
                                         TrimCase{"\r\n x \n\r", "\r\n x \n\r"}));

TEST(ToLowerCp1251, SeventyThreePairsAndNothingElse) {
    int changed = 0;
    // Starts at 1 because charOf(0) is empty and would fail the size check below.
    for (int code = 1; code < 256; ++code) {
        const Text lower = toLowerCp1251(charOf(code));
        ASSERT_EQ(lower.size(), 1U);
        if (codeOf(lower) != code) {
            ++changed;
            EXPECT_GT(codeOf(lower), code) << "the lower-case byte is the greater";
            EXPECT_EQ(toLowerCp1251(lower), lower) << "a lower-case letter maps to itself";
        }
    }
    // 26 Latin letters, the 32 from 0xC0 to 0xDF, and 15 further Cyrillic letters outside that
    // run.
    EXPECT_EQ(changed, 73);
}

TEST(ToLowerCp1251, NamedPairs) {
    EXPECT_EQ(toLowerCp1251(t("\xA8\xA5\xA3")), t("\xB8\xB4\xBC")); // Ё Ґ Ј
    // Lower-case letters, digits and "{", the byte right after "z", stay as they are.
    EXPECT_EQ(toLowerCp1251(t("\xB8\xB4"
                              "09{")),
              t("\xB8\xB4"
                "09{"));
    // No single offset serves every pair: "A" and 0xC0 move by 32, 0x80 by 16, 0x81 by 2 and 0xBD
    // by 1.
    EXPECT_EQ(toLowerCp1251(t("AZ\xC0\xDF\x80\x81\xBD")), t("az\xE0\xFF\x90\x83\xBE"));
    EXPECT_EQ(toLowerCp1251(Text{}), Text{});
}

struct ParseCase {
    const char* text;
    std::int64_t expected;
};

class ParseIntegerTest : public testing::TestWithParam<ParseCase> {};

// Spaces and tabs may come first, then one sign, then "$" for hex or "%" for binary. Reading stops
// at the first byte that is no digit of that base, and no digits at all give 0: "12.9" is 12,
// while "- 5" and "--5" are 0.
TEST_P(ParseIntegerTest, ReadsLeadingSignedDecimalHexOrBinary) {
    EXPECT_EQ(parseInteger(t(GetParam().text)), GetParam().expected) << GetParam().text;
}

// Values too big wrap modulo 2^64 and are read as signed: 2^63 becomes the minimum, 2^64 + 1
// becomes 1, and sixteen hex F digits become -1. A carriage return or 0xA0 in front is not
// skipped, so those rows give 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseIntegerTest,
    testing::Values(ParseCase{"  42", 42}, ParseCase{"\t-7x", -7}, ParseCase{"+15", 15},
                    ParseCase{"$1F", 31}, ParseCase{"$1f", 31}, ParseCase{"$ff", 255},
                    ParseCase{"$FF", 255}, ParseCase{"%101", 5}, ParseCase{"%11", 3},
                    ParseCase{"-$10", -16}, ParseCase{" -$1A", -26}, ParseCase{"12.9", 12},
                    ParseCase{"1e3", 1}, ParseCase{"1 2", 1}, ParseCase{"- 5", 0},
                    ParseCase{"--5", 0}, ParseCase{"$G", 0}, ParseCase{"%2", 0},
                    ParseCase{"abc", 0}, ParseCase{"0032", 32}, ParseCase{"-00", 0},
                    ParseCase{"-1", -1}, ParseCase{"", 0}, ParseCase{" \t ", 0}, ParseCase{"-", 0},
                    ParseCase{"$", 0}, ParseCase{"%", 0}, ParseCase{"\r5", 0},
                    ParseCase{"\xA0"
                              "5",
                              0},
                    ParseCase{"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
                    ParseCase{"9223372036854775808", std::numeric_limits<std::int64_t>::min()},
                    ParseCase{"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
                    ParseCase{"18446744073709551617", 1}, ParseCase{"$FFFFFFFFFFFFFFFF", -1},
                    ParseCase{"99999999999999999999999", 200376420520689663}));

// Wrapping at 64 bits leaves the low 32 intact, so narrowing wraps in turn: 4294967328 is 2^32 +
// 32 and ends as 32.
TEST(ParseInteger, LowThirtyTwoBitsAsCallersKeepThem) {
    EXPECT_EQ(static_cast<std::int32_t>(parseInteger(t("4294967297"))), 1);
    EXPECT_EQ(static_cast<std::int32_t>(parseInteger(t("2147483648"))),
              std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(static_cast<std::int32_t>(parseInteger(t("4294967328"))), 32);
}

struct FormatCase {
    std::int64_t value;
    const char* expected;
};

class FormatDecimalTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatDecimalTest, WritesEverySixtyFourBitValue) {
    EXPECT_EQ(formatDecimal(GetParam().value), t(GetParam().expected));
}

// The minimum has its own row because its magnitude, 2^63, does not fit a signed 64-bit integer,
// so simply negating it would overflow.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatDecimalTest,
    testing::Values(FormatCase{0, "0"}, FormatCase{7, "7"}, FormatCase{255, "255"},
                    FormatCase{-12, "-12"},
                    FormatCase{std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
                    FormatCase{std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"}));

struct PadCase {
    const char* text;
    std::int32_t width;
    const char* expected;
};

class PadLeftTest : public testing::TestWithParam<PadCase> {};

// Exact works both ways: a short text gets zeros in front, a long one keeps its first bytes, as
// "1234" at width 3 gives "123". A width of 0 or less gives an empty Text.
TEST_P(PadLeftTest, ExactWidth) {
    EXPECT_EQ(padLeft(t(GetParam().text), GetParam().width, '0'), t(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, PadLeftTest,
                         testing::Values(PadCase{"7", 3, "007"}, PadCase{"42", 3, "042"},
                                         PadCase{"255", 3, "255"}, PadCase{"", 3, "000"},
                                         PadCase{"1234", 3, "123"}, PadCase{"12", 0, ""},
                                         PadCase{"12", -4, ""}));

struct ChunkCase {
    const char* text;
    std::int32_t n;
    const char* expected;
};

class ChunkLinesTest : public testing::TestWithParam<ChunkCase> {};

// The last piece gets its CR LF too, however short. A length that divides evenly leaves no empty
// piece behind, and an empty text gives no line at all.
TEST_P(ChunkLinesTest, EndsEveryPieceWithCrLf) {
    EXPECT_EQ(chunkLines(t(GetParam().text), GetParam().n), t(GetParam().expected));
}

// Cutting counts bytes and ignores line ends already there: "A\r\nB" by 2 is cut between its CR
// and LF, into "A\r" and "\nB".
INSTANTIATE_TEST_SUITE_P(Cases, ChunkLinesTest,
                         testing::Values(ChunkCase{"ABCDE", 2, "AB\r\nCD\r\nE\r\n"},
                                         ChunkCase{"ABCD", 2, "AB\r\nCD\r\n"},
                                         ChunkCase{"ABC", 1, "A\r\nB\r\nC\r\n"},
                                         ChunkCase{"A", 5, "A\r\n"}, ChunkCase{"A", 1, "A\r\n"},
                                         ChunkCase{"", 3, ""},
                                         ChunkCase{"A\r\nB", 2, "A\r\r\n\nB\r\n"},
                                         ChunkCase{"ab\r\ncd", 2, "ab\r\n\r\n\r\ncd\r\n"},
                                         ChunkCase{"ab\r\ncd", 3, "ab\r\r\n\ncd\r\n"},
                                         ChunkCase{"abcdefg", 3, "abc\r\ndef\r\ng\r\n"}));

// Pieces around the length copied at once, cut from a text long enough for the quick copy, and
// written over a longer and a shorter text held before.
TEST(ChunkLines, PiecesOfEveryLengthIntoAnyBuffer) {
    std::string text;
    for (int i = 0; i < 100; ++i) {
        text += static_cast<char>('A' + i % 26);
    }
    // 100 takes the text in one exact piece, and 101 is longer than the text.
    for (const std::int32_t n : {1, 2, 3, 15, 16, 17, 40, 100, 101}) {
        std::string expected;
        for (std::size_t start = 0; start < text.size(); start += static_cast<std::size_t>(n)) {
            // substr stops at the end of the text, so the last piece may be shorter than n.
            expected += text.substr(start, static_cast<std::size_t>(n)) + "\r\n";
        }
        EXPECT_EQ(chunkLines(t(text), n), t(expected)) << "n " << n;
        // Results run from 102 bytes, for one piece, to 300, for n of 1, so 5 is shorter than all
        // of them and 1000 longer.
        for (const std::size_t held : {std::size_t{5}, std::size_t{1000}}) {
            Text result(std::string(held, 'z'));
            chunkLinesInto(result, t(text), n);
            EXPECT_EQ(result, t(expected)) << "n " << n << ", " << held << " held";
        }
    }
}

TEST(Text, NeverHoldsByteZero) {
    // The length 3 is given because a string made from the bare literal would end at the zero and
    // never bring it to Text.
    EXPECT_EQ(Text(std::string("A\0B", 3)), t("AB"));
}

} // namespace
