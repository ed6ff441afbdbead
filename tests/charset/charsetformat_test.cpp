// SPDX-License-Identifier: GPL-3.0-or-later
#include "charset/charsetformat.h"
#include "charsettestsupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

using namespace velmora;

namespace {

// Runs the text format of a character set through tables of rows: one slot written as a line, a
// line read back as a slot, and the file extension added to a name. Each row struct feeds one
// parameterized test, whose body makes a single call and compares, so the rules live in the row
// lists. The reading test has three lists, for the number, the entry and the escapes. The cases
// share no state, and a row can be added without touching a test body.
struct FormatCase {
    int index;
    // A plain C string ends at its first zero byte, so a slot text holding one cannot be given in
    // this row type.
    const char* slotText;
    const char* line;
};

class FormatCharsetLineTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatCharsetLineTest, WritesIndexEqualsAndEntry) {
    EXPECT_EQ(formatCharsetLine(GetParam().index, Text(GetParam().slotText)),
              Text(GetParam().line));
}

// The index is padded to three digits, so 7 gives "007=". A lone line feed or carriage return is
// written as its code in brackets, while a lone tab or space stays as it is. An empty text leaves
// nothing after the equals sign.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatCharsetLineTest,
    testing::Values(FormatCase{0, "{0}", "000={0}"}, FormatCase{7, "", "007="},
                    FormatCase{9, "\t", "009=\t"}, FormatCase{10, "\n", "010=[10]"},
                    FormatCase{13, "\r", "013=[13]"}, FormatCase{32, " ", "032= "},
                    FormatCase{192, "\xC0", "192=\xC0"},
                    // The escape applies to every slot, and only to a text of one character.
                    FormatCase{65, "\n", "065=[10]"}, FormatCase{200, "\r", "200=[13]"},
                    FormatCase{65, "\n\n", "065=\n\n"}, FormatCase{65, "a\r\nb", "065=a\r\nb"},
                    FormatCase{10, "[10]", "010=[10]"}, FormatCase{255, " a=b ", "255= a=b "}));

struct ParseCase {
    std::string_view line;
    // nullopt stands for a refused line, which differs from a line accepted with an empty entry.
    std::optional<CharsetEntry> expected;
};

// Returns an optional so that rows can set an accepted slot beside std::nullopt.
std::optional<CharsetEntry> slot(int index, const char* entry) {
    return CharsetEntry{index, Text(entry)};
}

class ParseCharsetLineTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseCharsetLineTest, NamesSlotAndEntry) {
    // EXPECT_EQ prints just the two results, so the message adds the input line that led to them.
    EXPECT_EQ(parseCharsetLine(Text(GetParam().line)), GetParam().expected)
        << "line " << testing::PrintToString(Text(GetParam().line));
}

// The number is read from exactly three characters and the fourth is dropped: "65=ABC" takes "65="
// as 65, drops "A" and keeps "BC". A "$" means hexadecimal and a "%" binary, so "$41" is 65 and
// "%11" is 3. Text that is no number counts as 0, which puts "#comment" in slot 0 with "ment".
// Only a number outside 0 to 255 refuses the line, so "-01" fails and "-00" passes.
INSTANTIATE_TEST_SUITE_P(
    FirstThreeCharacters, ParseCharsetLineTest,
    testing::Values(ParseCase{"000={0}", slot(0, "{0}")}, ParseCase{"255=Z", slot(255, "Z")},
                    ParseCase{"007=Z", slot(7, "Z")}, ParseCase{"256=Z", std::nullopt},
                    ParseCase{"999=Z", std::nullopt}, ParseCase{"-01=Z", std::nullopt},
                    ParseCase{"-00=Z", slot(0, "Z")}, ParseCase{"+65=Z", slot(65, "Z")},
                    ParseCase{"$41=Z", slot(65, "Z")}, ParseCase{"$ff=Z", slot(255, "Z")},
                    ParseCase{"%11=Z", slot(3, "Z")}, ParseCase{"65=ABC", slot(65, "BC")},
                    ParseCase{" 65=Z", slot(65, "Z")}, ParseCase{"\t65=Z", slot(65, "Z")},
                    ParseCase{"", slot(0, "")}, ParseCase{"abc=Z", slot(0, "Z")},
                    ParseCase{"#comment", slot(0, "ment")}, ParseCase{"=65=Z", slot(0, "Z")}));

// The fourth character is a separator whatever it is, so "065xABC" gives "ABC". Spaces are trimmed
// at both ends, but tabs and the byte A0 are not: "065= \t " keeps its tab.
INSTANTIATE_TEST_SUITE_P(
    Entry, ParseCharsetLineTest,
    testing::Values(ParseCase{"065xABC", slot(65, "ABC")}, ParseCase{"065", slot(65, "")},
                    ParseCase{"065=", slot(65, "")},
                    // Nothing but spaces is kept whole.
                    ParseCase{"032= ", slot(32, " ")}, ParseCase{"065=   ", slot(65, "   ")},
                    ParseCase{"065=  A B  ", slot(65, "A B")},
                    ParseCase{"065= \t ", slot(65, "\t")}, ParseCase{"065=A B  ", slot(65, "A B")},
                    ParseCase{"065=\tA \t", slot(65, "\tA \t")},
                    ParseCase{"065=a=b", slot(65, "a=b")},
                    ParseCase{"065=\xA0x\xA0", slot(65, "\xA0x\xA0")}));

// An escape is undone only when the bracketed code equals the slot's own number and is the whole
// entry after trimming. The slot is compared by value, so "$0A=[10]" gives a line feed just as
// "010=[10]" does.
INSTANTIATE_TEST_SUITE_P(Escapes, ParseCharsetLineTest,
                         testing::Values(ParseCase{"010=[10]", slot(10, "\n")},
                                         ParseCase{"013=[13]", slot(13, "\r")},
                                         ParseCase{"010= [10] ", slot(10, "\n")},
                                         ParseCase{"065=[10]", slot(65, "[10]")},
                                         ParseCase{"065=[13]", slot(65, "[13]")},
                                         ParseCase{"010=[13]", slot(10, "[13]")},
                                         ParseCase{"013=[10]", slot(13, "[10]")},
                                         ParseCase{"010=[10]x", slot(10, "[10]x")},
                                         ParseCase{"$0A=[10]", slot(10, "\n")}));

struct ExtensionCase {
    QString name;
    QString expected;
};

class WithCharsetExtensionTest : public testing::TestWithParam<ExtensionCase> {};

TEST_P(WithCharsetExtensionTest, AppendsUnlessPresent) {
    EXPECT_EQ(withCharsetExtension(GetParam().name), GetParam().expected);
}

// The expected name equals the input, so an existing extension must keep its own letter case.
ExtensionCase unchanged(const char* utf8) {
    return {QString::fromUtf8(utf8), QString::fromUtf8(utf8)};
}

// The expected suffix is in lower case even after a name in capitals.
ExtensionCase extended(const char* utf8) {
    return {QString::fromUtf8(utf8), QString::fromUtf8(utf8) + QStringLiteral(".charset")};
}

// Only the end of the name counts, with its dot: "charset" becomes "charset.charset", and a
// trailing space or ".bak" hides an earlier extension. An empty name becomes ".charset".
INSTANTIATE_TEST_SUITE_P(
    Names, WithCharsetExtensionTest,
    testing::Values(extended("/home/u/koi7"), extended("/home/u/koi7.txt"),
                    unchanged("/home/u/koi7.charset"), unchanged("/home/u/koi7.CHARSET"),
                    unchanged("/home/u/koi7.Charset"), unchanged(".charset"), unchanged(".ChArSeT"),
                    extended("charset"), extended("x.charse"), extended("x.charset.bak"),
                    extended("x.charset "), extended(""), unchanged("/tmp/мой набор.charset"),
                    extended("/tmp/мой набор"),
                    // Only ASCII letters fold: neither a long s nor a Cyrillic es stands in.
                    extended("x.char\u017Fet"), extended("x.\u0441harset"),
                    extended("x.CHAR\u017FET")));

} // namespace
