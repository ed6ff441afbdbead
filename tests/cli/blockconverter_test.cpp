// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/blockconverter.h"
#include "cli/commandline.h"
#include "cli/tablesteps.h"
#include "core/conversion.h"
#include "core/textprimitives.h"
#include "core/unicode.h"
#include "reshape/droppedfileimport.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

using namespace velmora;

namespace {

// What velmora-convert writes for `input` given `arguments`, worked out in the process:
// the command line read, the table built and the bytes converted in parts of `partSize`.
std::string convertWith(const std::vector<std::string>& arguments, const std::string& input,
                        std::size_t partSize) {
    const auto parsed = parseCommandLine(arguments);
    // Errors come back as prefixed text, so a row whose command line is refused fails with the
    // reason shown in place of the output.
    if (!parsed) {
        return "usage error: " + parsed.failure().reason;
    }
    const CommandLine& line = parsed.value();
    BuiltTable built;
    if (Result applied = applyTableSteps(line.tableSteps, ReadyTables({}), built); !applied) {
        return "table error: " + applied.failure().reason;
    }
    // The converter needs both halves of the result: the cells give each byte's text on import,
    // and the table then converts that text.
    BlockConverter converter(built.table, built.cells, line.width, line.importOnly);
    const bool utf8 = line.encoding == OutputEncoding::Utf8;
    std::string output;
    // partSize must be above 0, or the loop would never end. substr shortens the last part to what
    // is left of the input.
    for (std::size_t start = 0; start < input.size(); start += partSize) {
        output += converter.convert(std::string_view(input).substr(start, partSize), utf8);
    }
    // finish() comes once, after the last part, and its text belongs to the output. Leaving it out
    // would lose whatever the converter had not yet given out.
    output += converter.finish();
    return output;
}

struct ConvertRow {
    const char* name;
    std::vector<std::string> arguments;
    // A std::string keeps its length, so rows can hold zero bytes. Those literals need the s
    // suffix, as without it the text would end at the first zero.
    std::string input;
    std::string expected;
};

void PrintTo(const ConvertRow& row, std::ostream* stream) {
    *stream << row.name;
}

class ConvertOptionsTest : public testing::TestWithParam<ConvertRow> {};

TEST_P(ConvertOptionsTest, GivesWhatTheWindowShows) {
    const ConvertRow& row = GetParam();
    // One more than the input's size puts everything in a single part and keeps the part size
    // above 0 for empty input.
    EXPECT_EQ(convertWith(row.arguments, row.input, row.input.size() + 1), row.expected);
    // The same, a byte at a time.
    EXPECT_EQ(convertWith(row.arguments, row.input, 1), row.expected);
}

using namespace std::string_literals;

// Bytes pass through the cells and then the table. With the upper layout a zero byte first becomes
// "{", as the import-only row shows, and the table then turns that into D8. Width counts
// characters after conversion: at width 2, C0 and a zero byte become "А{0}", cut after "{" and
// again after "}". The last line gets its CR LF too when a width is set. Table steps apply in
// order, so stripping before a layout and after it give different results.
const ConvertRow ConvertRows[] = {
    {"zero byte as cell 0, breaks kept", {}, "A\0\r\nB\xFF"s, "A{0}\r\nB\xFF"},
    {"empty input", {"--width", "5"}, "", ""},
    {"width cuts the output", {"--width", "2"}, "ABCDE", "AB\r\nCD\r\nE\r\n"},
    {"width above the slider's 80",
     {"--width=81"},
     std::string(82, 'x'),
     std::string(81, 'x') + "\r\nx\r\n"},
    {"width 0 does not cut", {"--width", "0"}, "ABC", "ABC"},
    {"strip-controls", {"--preset", "strip-controls"}, "A\r\nB\t", "A  B "},
    {"strip-controls-keep-breaks",
     {"--preset", "strip-controls-keep-breaks"},
     "A\t\x01\r\nB",
     "A\t \r\nB"},
    {"layout after stripping gives controls back",
     {"--preset", "strip-controls", "--layout", "upper"},
     "a\x01",
     "\xC0\x01"},
    {"stripping after layout keeps the letters",
     {"--layout", "upper", "--preset", "strip-controls"},
     "a\x01",
     "\xC0 "},
    {"layout lower",
     {"--layout=lower"},
     "qA",
     "\xFF"
     "A"},
    {"a zero byte passes the table twice", {"--layout", "upper"}, "\0"s, "\xD8"},
    {"import-only stops after the cells, then cuts",
     {"--layout", "upper", "--import-only", "--width", "1"},
     "\0q"s,
     "{\r\n\xDF\r\n"},
    {"substitution from UTF-8, cell 0 included",
     {"--substitution", "ЖЗ"},
     "\0\x01\x02\x03"s,
     "\xC6\xC6\xC7\x03"},
    {"substitution character Windows-1251 lacks", {"--substitution", "✓"}, "\x01", "?"},
    {"utf8", {"--utf8"}, "\xC0\xFF\x88\xB9 A", "Ая€№ A"},
    {"utf8 cut counts characters, not bytes",
     {"--utf8", "--width", "2"},
     "\xC0\xFF\x88\xB9"
     "A",
     "Ая\r\n€№\r\nA\r\n"},
    {"utf8 of a zero byte", {"--utf8", "--width", "2"}, "\xC0\0"s, "А{\r\n0}\r\n"},
};

INSTANTIATE_TEST_SUITE_P(Rows, ConvertOptionsTest, testing::ValuesIn(ConvertRows));

// A text of random bytes 1 to 255 of up to `maxLength` bytes, CR and LF among them often.
Text randomText(std::mt19937& random, int maxLength) {
    // The length may be 0, so empty slot texts occur as well.
    std::string bytes(std::uniform_int_distribution<std::size_t>(0, maxLength)(random), '\0');
    for (char& byte : bytes) {
        // Two of the eight kinds are line breaks, so about a quarter of the bytes are CR or LF.
        // The other draws start at 1, which keeps zero bytes out.
        const int kind = std::uniform_int_distribution<int>(0, 7)(random);
        byte = static_cast<char>(kind == 0   ? '\r'
                                 : kind == 1 ? '\n'
                                             : std::uniform_int_distribution<int>(1, 255)(random));
    }
    return Text(bytes);
}

// Random bytes with zero bytes and line breaks among them, as a dropped file may hold.
std::string randomFileBytes(std::mt19937& random, std::size_t maxLength) {
    std::string bytes(std::uniform_int_distribution<std::size_t>(0, maxLength)(random), '\0');
    for (char& byte : bytes) {
        // Three of the ten kinds are a zero byte, CR and LF. The general draw starts at 0 here, so
        // it can add further zero bytes.
        const int kind = std::uniform_int_distribution<int>(0, 9)(random);
        byte = static_cast<char>(kind == 0   ? 0
                                 : kind == 1 ? '\r'
                                 : kind == 2 ? '\n'
                                             : std::uniform_int_distribution<int>(0, 255)(random));
    }
    return bytes;
}

// Block by block, the converter gives what the library's import and conversion give for the
// whole file, with random tables whose cell 0 differs from slot 0 as after a user's edit.
TEST(BlockConverterTest, MatchesImportThenConvert) {
    // The fixed seed repeats the engine's sequence on every run, so a failing round can be reached
    // again. Adding, removing or reordering draws changes all the data after them.
    std::mt19937 random(20240601);
    for (int round = 0; round < 60; ++round) {
        BuiltTable built;
        ASSERT_TRUE(applyTableSteps({}, ReadyTables({}), built));
        for (int slot = 0; slot < 256; ++slot) {
            const Text text = randomText(random, 3);
            // Table and cells get the same text, so import and conversion agree on each slot until
            // cell 0 is changed below.
            built.table.setSlot(static_cast<std::size_t>(slot), text);
            built.cells.setControlText(ControlId::cell(slot), text);
        }
        // This must follow the loop, whose first pass would otherwise overwrite cell 0 with slot
        // 0's text.
        built.cells.setControlText(ControlId::cell(0), randomText(random, 3));
        // Every third round is uncut and every fifth is import-only. They meet at rounds 0, 15, 30
        // and 45, so all four combinations of the two occur.
        const int width = round % 3 == 0 ? 0 : std::uniform_int_distribution<int>(1, 120)(random);
        const bool importOnly = round % 5 == 0;
        const std::string bytes = randomFileBytes(random, 3000);
        const Text imported = importBytes(bytes, cellTextsOf(built.cells));
        // convertText cuts to the width itself. Import-only output skips it, so the cut has to be
        // made separately, and only for a width above 0.
        const Text expected = !importOnly ? convertText(imported, built.table, width)
                              : width > 0 ? chunkLines(imported, width)
                                          : imported;

        for (const bool utf8 : {false, true}) {
            // A converter carries state from block to block, so each encoding starts with a fresh
            // one.
            BlockConverter converter(built.table, built.cells, width, importOnly);
            std::string output;
            std::size_t start = 0;
            while (start < bytes.size()) {
                // A length of 0 is allowed and hands the converter an empty block without moving
                // on. The last block may reach past the end, where substr shortens it.
                const auto length = std::uniform_int_distribution<std::size_t>(0, 700)(random);
                output += converter.convert(std::string_view(bytes).substr(start, length), utf8);
                start += length;
            }
            output += converter.finish();
            // The expected text is encoded as a whole, so a character damaged at a block's edge
            // shows as a difference. The round in the message tells which table and input failed.
            ASSERT_EQ(output, utf8 ? utf8Of(expected) : expected.bytes())
                << "round " << round << (utf8 ? " in UTF-8" : "");
        }
    }
}

enum class SlotKind { Simple, ThreeCharacters, NoneToThreeCharacters };

// The Simple preset's table and cells, its slots 1 to 255 then replaced as `kind` says.
BuiltTable tableWith(SlotKind kind) {
    BuiltTable built;
    // EXPECT is used because ASSERT cannot stand in a function that returns a value.
    EXPECT_TRUE(applyTableSteps({}, ReadyTables({}), built));
    // The kind is tested in the loop condition, so Simple skips the loop entirely. Slot 0 and the
    // cells are left alone, which means the longer texts come from the conversion and not from the
    // import.
    for (std::size_t code = 1; code < SubstitutionTable::SlotCount && kind != SlotKind::Simple;
         ++code) {
        const char byte = static_cast<char>(code);
        // Three characters of one, two and three bytes in UTF-8: the byte's own, "й" and "€".
        const std::string text = kind == SlotKind::ThreeCharacters
                                     ? std::string{byte, '\xE9', '\x88'}
                                     : std::string(code % 4, byte);
        // For NoneToThreeCharacters the length is the code modulo 4: slot 97 holds "a", slot 99
        // holds "ccc" and slot 100 is empty.
        built.table.setSlot(code, Text(text));
    }
    return built;
}

// Every byte value, 0 to 255, three times over.
std::string everyByte() {
    std::string bytes;
    // Three rounds give 768 bytes, enough for a block of 300 to contain every value wherever it
    // starts.
    for (int round = 0; round < 3; ++round) {
        for (int code = 0; code < 256; ++code) {
            bytes += static_cast<char>(code);
        }
    }
    return bytes;
}

struct EdgeRow {
    const char* name;
    SlotKind kind;
    std::string input;
    int width;
    // The sizes of the blocks, taken in turn.
    std::vector<std::size_t> blockSizes;
};

void PrintTo(const EdgeRow& row, std::ostream* stream) {
    *stream << row.name;
}

class BlockEdgeTest : public testing::TestWithParam<EdgeRow> {};

// In both encodings, block by block, the output is the plain path's: the whole file imported,
// converted and cut at once, then each character in UTF-8.
TEST_P(BlockEdgeTest, MatchesThePlainPath) {
    const EdgeRow& row = GetParam();
    const BuiltTable built = tableWith(row.kind);
    const Text plain =
        convertText(importBytes(row.input, cellTextsOf(built.cells)), built.table, row.width);
    for (const bool utf8 : {false, true}) {
        BlockConverter converter(built.table, built.cells, row.width, false);
        std::string output;
        std::size_t next = 0;
        for (std::size_t start = 0; start < row.input.size(); ++next) {
            // The sizes repeat until the input is used up, so the list must not be empty and its
            // sizes must not all be 0. With {3, 4}, "ab\r\ncd\r\nef\r\n" splits into "ab\r",
            // "\ncd\r", "\nef" and "\r\n", parting two of its CR LF pairs.
            const std::size_t size = row.blockSizes[next % row.blockSizes.size()];
            output += converter.convert(std::string_view(row.input).substr(start, size), utf8);
            start += size;
        }
        output += converter.finish();
        // EXPECT lets the UTF-8 pass run even when the Windows-1251 pass has failed.
        EXPECT_EQ(output, utf8 ? utf8Of(plain) : plain.bytes())
            << (utf8 ? "UTF-8" : "Windows-1251");
    }
}

// Widths and block sizes are chosen together to put cuts on or next to block edges. With
// three-character slots, width 3 and blocks of one byte, each block fills exactly one line. In
// "abc\0defg" the zero byte is a block of its own and grows to "{0}", so width 2 cuts inside its
// text, after the "{".
const EdgeRow EdgeRows[] = {
    {"every byte value, not cut", SlotKind::Simple, everyByte(), 0, {1, 300, 4096}},
    {"every byte value, width 80", SlotKind::Simple, everyByte(), 80, {80, 1, 79, 81, 4096}},
    {"every byte value, width 1", SlotKind::Simple, everyByte(), 1, {3, 1}},
    {"lines ending exactly at each block's end", SlotKind::Simple, "abcdefghijkl", 4, {4}},
    {"the last line ending at the last block's end", SlotKind::Simple, "abcdefgh", 4, {3, 5}},
    {"CR LF split across blocks", SlotKind::Simple, "ab\r\ncd\r\nef\r\n", 3, {3, 4}},
    {"a zero byte in one block of many", SlotKind::Simple, "abc\0defg"s, 2, {3, 1, 2}},
    {"three-character slots across every cut",
     SlotKind::ThreeCharacters,
     everyByte(),
     4,
     {1, 2, 5, 1000}},
    {"three-character slots, a cut at each block's end",
     SlotKind::ThreeCharacters,
     "abcdef",
     3,
     {1}},
    {"slots of none to three characters",
     SlotKind::NoneToThreeCharacters,
     everyByte(),
     7,
     {1, 64, 5}},
    {"slots of none to three characters, not cut",
     SlotKind::NoneToThreeCharacters,
     everyByte(),
     0,
     {1, 64, 5}},
};

INSTANTIATE_TEST_SUITE_P(Edges, BlockEdgeTest, testing::ValuesIn(EdgeRows));

} // namespace
