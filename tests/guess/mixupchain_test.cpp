// SPDX-License-Identifier: GPL-3.0-or-later
#include "charset/charsetfile.h"
#include "core/cp1251.h"
#include "core/memorycontrols.h"
#include "core/presets.h"
#include "core/textprimitives.h"
#include "guess/mixupchain.h"
#include "guess/pagelookup.h"
#include "support/iconv.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>

using namespace velmora;

namespace {

// Tests what a MixupChain makes of garbled text. A mix-up pairs the code page a text was written
// in with the one it was read in, written page first. The chain's byte table is compared with
// three references: iconv run on single bytes, the ready charset files, and the window's own
// preset and layout pairs. Further tests cover chains that have no byte table, chains that fail on
// a given text, and the wording of descriptions. The last test compares the flat tables of
// PageLookup with the code pages' own lookups.
const char* iconvName(CodePage codePage) {
    switch (codePage) {
    case CodePage::Windows1251:
        return "CP1251";
    case CodePage::Koi8R:
        return "KOI8-R";
    case CodePage::Koi8U:
        return "KOI8-U";
    case CodePage::Cp866:
        return "CP866";
    case CodePage::Iso8859_5:
        return "ISO-8859-5";
    case CodePage::MacCyrillic:
        return "MACCYRILLIC";
    case CodePage::Windows1252:
        return "CP1252";
    // No code page used in TableRows gets here. A new row with another page needs its iconv name
    // added above.
    default:
        return "";
    }
}

// Windows-1251 byte `code` through the chain by iconv alone, or nothing where iconv refuses a
// step or Windows-1251 lacks the result.
std::optional<std::string> iconvSlot(const MixupChain& chain, unsigned char code) {
    std::optional<std::string> utf8 = Iconv("CP1251", "UTF-8").convert(std::string(1, char(code)));
    const auto& mixups = chain.mixups();
    // Garbling ran from the first mix-up to the last, so undoing it starts at the last. The loop
    // also ends as soon as a step yields nothing.
    for (auto mixup = mixups.rbegin(); utf8 && mixup != mixups.rend(); ++mixup) {
        // Encoding in the page the text was read in gives back its raw bytes, which are then
        // decoded in the page it was written in. For KOI8-R read as Windows-1251, code 0xF0 is
        // "р", whose byte 0xF0 is "П" in KOI8-R, and that is 0xCF in Windows-1251, so the slot
        // must hold 0xCF.
        const auto bytes = Iconv("UTF-8", iconvName(mixup->read)).convert(*utf8);
        utf8 = bytes ? Iconv(iconvName(mixup->written), "UTF-8").convert(*bytes) : std::nullopt;
    }
    return utf8 ? Iconv("UTF-8", "CP1251").convert(*utf8) : std::nullopt;
}

struct TableRow {
    const char* name;
    MixupChain chain;
    // Set for the Mac Cyrillic row, where it takes slot 0xFF out of the comparison and leaves the
    // others in.
    bool mac = false;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in
// messages about the parameter.
void PrintTo(const TableRow& row, std::ostream* stream) {
    *stream << row.name;
}

class ByteChainTableTest : public testing::TestWithParam<TableRow> {};

TEST_P(ByteChainTableTest, HoldsWhatIconvMakesOfEachByte) {
    const auto table = GetParam().chain.substitutionTable();
    ASSERT_TRUE(table.has_value());
    int compared = 0;
    // Slot 0 is left out here; ReadyTableTest compares it for its own chains.
    for (int code = 1; code < 256; ++code) {
        // Mac Cyrillic 0xFF, which Windows-1251 "я" becomes: the euro sign in the codec, the
        // currency sign in glibc.
        const bool knownDifference = code == 0xFF && GetParam().mac;
        const auto expected = iconvSlot(GetParam().chain, static_cast<unsigned char>(code));
        // A slot for which iconv has no answer proves nothing either way, so it is neither
        // compared nor counted.
        if (expected && !knownDifference) {
            EXPECT_EQ(table->slot(code).bytes(), *expected) << "slot " << code;
            ++compared;
        }
    }
    // Keeps the test from passing because iconv refused nearly everything. The codes below 0x80
    // give at most 127 comparisons, so at least two slots of the upper half must have been
    // compared as well.
    EXPECT_GT(compared, 128);
}

// In the row of two mix-ups the order is that of the garbling. Undoing it takes code 0x8F, which
// is "П" in CP866, then 0xF0 for "П" in KOI8-R, which is "р" in Windows-1251, so slot 0x8F holds
// 0xF0.
const TableRow TableRows[] = {
    {"KoiAsWindows", MixupChain({CodePage::Koi8R, CodePage::Windows1251})},
    {"WindowsAsKoi", MixupChain({CodePage::Windows1251, CodePage::Koi8R})},
    {"Koi8UAsWindows", MixupChain({CodePage::Koi8U, CodePage::Windows1251})},
    {"DosAsWindows", MixupChain({CodePage::Cp866, CodePage::Windows1251})},
    {"IsoAsWindows", MixupChain({CodePage::Iso8859_5, CodePage::Windows1251})},
    {"MacAsWindows", MixupChain({CodePage::MacCyrillic, CodePage::Windows1251}), true},
    {"WindowsAsLatin1", MixupChain({CodePage::Windows1251, CodePage::Windows1252})},
    {"WindowsAsKoiThenDosAsWindows", MixupChain({CodePage::Windows1251, CodePage::Koi8R},
                                                {CodePage::Cp866, CodePage::Windows1251})},
};

// Row names become part of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(MixupChain, ByteChainTableTest, testing::ValuesIn(TableRows),
                         [](const auto& info) { return std::string(info.param.name); });

// A ready table of tables/ opened over the Simple preset, as the window opens it.
SubstitutionTable readyTable(const char* fileName) {
    // VELMORA_TABLES_DIR must expand to a string literal, since it is joined to "/" at compile
    // time. Binary mode keeps the bytes of the table from any line-ending conversion.
    std::ifstream file(std::string(VELMORA_TABLES_DIR "/") + fileName, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    SubstitutionTable table;
    MemoryControls cells;
    applyPreset(table, cells, PresetMode::Simple);
    applyCharsetBytes(bytes, table, cells);
    return table;
}

struct ReadyTableRow {
    const char* fileName;
    CodePage written;
};

void PrintTo(const ReadyTableRow& row, std::ostream* stream) {
    *stream << row.fileName;
}

class ReadyTableTest : public testing::TestWithParam<ReadyTableRow> {};

TEST_P(ReadyTableTest, IsTheTableOfTextWrittenInItsCodePageReadAsWindows1251) {
    const auto table = MixupChain({GetParam().written, CodePage::Windows1251}).substitutionTable();
    ASSERT_TRUE(table.has_value());
    const SubstitutionTable ready = readyTable(GetParam().fileName);
    for (int code = 0; code < 256; ++code) {
        // Whole slots are compared, one at a time, so that a failure names the slot that differs.
        EXPECT_EQ(table->slot(code), ready.slot(code)) << "slot " << code;
    }
}

// KOI8 without the eighth bit has no name in iconvName, so its table is checked against a ready
// file here and not in TableRows.
INSTANTIATE_TEST_SUITE_P(
    MixupChain, ReadyTableTest,
    testing::Values(ReadyTableRow{"koi8-r.charset", CodePage::Koi8R},
                    ReadyTableRow{"koi8-u.charset", CodePage::Koi8U},
                    ReadyTableRow{"cp866.charset", CodePage::Cp866},
                    ReadyTableRow{"iso-8859-5.charset", CodePage::Iso8859_5},
                    ReadyTableRow{"mac-cyrillic.charset", CodePage::MacCyrillic},
                    ReadyTableRow{"koi8-7bit.charset", CodePage::Koi8SevenBit}));

TEST(MixupChain, LayoutTablesAreTheWindowsOwn) {
    for (const LetterCase letterCase : {LetterCase::Capital, LetterCase::Small}) {
        SubstitutionTable window;
        MemoryControls cells;
        applyPreset(window, cells, PresetMode::Simple);
        applyLayoutPairs(window, cells, letterCase);
        const CodePage layout =
            letterCase == LetterCase::Small ? CodePage::Koi7Small : CodePage::Koi7Capitals;
        // An empty optional never equals a table, so this also fails if the chain gives no table.
        EXPECT_EQ(MixupChain({layout, CodePage::Windows1251}).substitutionTable(), window);
    }
}

// "П" is the two bytes 0xD0 0x9F in UTF-8, which Windows-1251 reads as two characters. Undoing
// that joins two bytes into one letter, which a table looked up byte by byte cannot do. The empty
// chain, in contrast, counts as a byte table.
TEST(MixupChain, AChainThroughUtf8IsNoByteTable) {
    const MixupChain chain({CodePage::Utf8, CodePage::Windows1251});
    EXPECT_FALSE(chain.isByteTable());
    EXPECT_FALSE(chain.substitutionTable().has_value());
    EXPECT_TRUE(MixupChain().isByteTable());
}

TEST(MixupChain, IdentityTableIsTheSimplePreset) {
    SubstitutionTable simple;
    MemoryControls cells;
    applyPreset(simple, cells, PresetMode::Simple);
    EXPECT_EQ(MixupChain().substitutionTable(), simple);
}

TEST(MixupChain, AStepThatFailsOnTheTextFailsTheChain) {
    // KOI8-R has no "Ђ"; a lone lead byte is no UTF-8; 7-bit text has no byte above 0x7F.
    EXPECT_FALSE(MixupChain({CodePage::Windows1251, CodePage::Koi8R}).undo(U"Ђ").has_value());
    // "Р" is 0xD0 in Windows-1251, which in UTF-8 opens a two-byte sequence. It fails as the end
    // of a whole text, but passes below, where the text may have been cut inside a character.
    EXPECT_FALSE(MixupChain({CodePage::Utf8, CodePage::Windows1251}).undo(U"Р").has_value());
    EXPECT_TRUE(MixupChain({CodePage::Utf8, CodePage::Windows1251})
                    .undo(U"Р", Utf8Ending::MayBeCut)
                    .has_value());
    // "я" is 0xFF in Windows-1251; the rest of the text is ASCII, so this letter alone makes the
    // chain fail.
    EXPECT_FALSE(
        MixupChain({CodePage::Koi8SevenBit, CodePage::Windows1251}).undo(U"pRIWET я").has_value());
}

struct DescriptionRow {
    MixupChain chain;
    const char* english;
    const char* russian;
};

class DescriptionTest : public testing::TestWithParam<DescriptionRow> {};

TEST_P(DescriptionTest, NamesEachStepInEnglishAndRussian) {
    EXPECT_EQ(GetParam().chain.description(), GetParam().english);
    EXPECT_EQ(GetParam().chain.russianDescription(), GetParam().russian);
}

// Descriptions follow the order of the garbling, not of the undoing. The first mix-up reads "X
// read as Y", and the next one continues with "saved as" and "read as".
INSTANTIATE_TEST_SUITE_P(
    MixupChain, DescriptionTest,
    testing::Values(
        DescriptionRow{MixupChain(), "No mix-up", "Без искажений"},
        DescriptionRow{MixupChain({CodePage::Koi8R, CodePage::Windows1251}),
                       "KOI8-R read as Windows-1251", "KOI8-R прочитан как Windows-1251"},
        DescriptionRow{MixupChain({CodePage::Koi8SevenBit, CodePage::Windows1251}),
                       "KOI8 without the eighth bit read as Windows-1251",
                       "KOI8 без восьмого бита прочитан как Windows-1251"},
        DescriptionRow{MixupChain({CodePage::Windows1251, CodePage::Koi8R},
                                  {CodePage::Utf8, CodePage::Windows1251}),
                       "Windows-1251 read as KOI8-R, saved as UTF-8, read as Windows-1251",
                       "Windows-1251 прочитан как KOI8-R, сохранён как UTF-8, прочитан как "
                       "Windows-1251"}));

} // namespace

namespace {

// The flat tables give what the code pages' own lookups give, for every byte and character.
TEST(PageLookup, GivesWhatTheCodePagesGive) {
    const PageLookup& lookup = PageLookup::shared();
    // Covers the enum values from 0 up to Koi7Small; a code page placed after it would need a new
    // bound.
    for (int page = 0; page <= static_cast<int>(CodePage::Koi7Small); ++page) {
        const auto codePage = static_cast<CodePage>(page);
        // UTF-8 has no character for each single byte, so there is no byte lookup to compare.
        if (codePage == CodePage::Utf8) {
            continue;
        }
        for (int byte = 0; byte < 256; ++byte) {
            // ASSERT stops at the first mismatch, which the page and byte identify, instead of
            // reporting thousands.
            ASSERT_EQ(lookup.characterOf(codePage, static_cast<unsigned char>(byte)),
                      characterOf(codePage, static_cast<unsigned char>(byte)))
                << page << " " << byte;
        }
        // The range takes in Cyrillic from U+0400 and the box-drawing signs from U+2500 that
        // KOI8-R and CP866 hold. It also has many characters a page lacks, on which both lookups
        // must agree too.
        for (char32_t ch = 0; ch < 0x2700; ++ch) {
            ASSERT_EQ(lookup.byteOf(codePage, ch), byteOf(codePage, ch))
                << page << " " << static_cast<std::uint32_t>(ch);
        }
    }
}

} // namespace
