// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/garbledtext.h"

#include "cli/candidatelist.h"
#include "cli/chainrestorer.h"
#include "cli/unicodeencoder.h"
#include "guess/mixupguesser.h"
#include "guess/unicodetext.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

using namespace velmora;
using namespace std::string_literals;

namespace {

constexpr Mixup Koi8rAs1251{CodePage::Koi8R, CodePage::Windows1251};
constexpr Mixup Cp1251AsKoi8r{CodePage::Windows1251, CodePage::Koi8R};
constexpr Mixup Cp1251As1252{CodePage::Windows1251, CodePage::Windows1252};
constexpr Mixup Utf8As1251{CodePage::Utf8, CodePage::Windows1251};

// Russian text with a zero and line breaks, in every code page of the chains below.
const std::u32string Original =
    U"Съешь же ещё этих мягких французских булок, да выпей чаю.\r\nЁлка\0конец\n"s;
// The same with characters of three UTF-8 bytes, for the chains through UTF-8.
const std::u32string WideOriginal = Original + U"№ 5: «Ёлка» — 100 ₽\n";

// What the restorer makes of `bytes` given in random parts; nothing when it fails.
std::optional<std::u32string> restoreInParts(const Candidate& candidate, const std::string& bytes,
                                             std::mt19937& random, std::size_t longestPart) {
    ChainRestorer restorer(candidate.chain, candidate.reading);
    std::u32string text;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const auto length = std::uniform_int_distribution<std::size_t>(0, longestPart)(random);
        const auto part = restorer.restore(std::string_view(bytes).substr(start, length));
        if (!part) {
            return std::nullopt;
        }
        text += *part;
        start += length;
    }
    if (!restorer.finish()) {
        return std::nullopt;
    }
    return text;
}

struct ChainRow {
    const char* name;
    MixupChain chain;
    Reading reading;
    bool throughUtf8;
};

void PrintTo(const ChainRow& row, std::ostream* stream) {
    *stream << row.name;
}

class ChainRestorerTest : public testing::TestWithParam<ChainRow> {};

// Parts that end inside a UTF-8 sequence of the file or of a step give the text the whole
// file gives.
TEST_P(ChainRestorerTest, PartsGiveWhatTheWholeFileGives) {
    const Candidate candidate{GetParam().chain, GetParam().reading, 0, {}};
    const std::u32string& original = GetParam().throughUtf8 ? WideOriginal : Original;
    const auto bytes = garbledText(candidate.chain, candidate.reading, original);
    ASSERT_TRUE(bytes);
    ASSERT_EQ(restoreBytes(candidate, *bytes), original);
    std::mt19937 random(1251);
    for (int round = 0; round < 40; ++round) {
        ASSERT_EQ(restoreInParts(candidate, *bytes, random, round < 20 ? 3 : 50), original)
            << "round " << round;
    }
}

const ChainRow ChainRows[] = {
    {"identity, Windows-1251", MixupChain(), Reading::Windows1251, false},
    {"identity, UTF-8", MixupChain(), Reading::Utf8, true},
    {"KOI8-R read as Windows-1251", MixupChain(Koi8rAs1251), Reading::Windows1251, false},
    {"Windows-1251 read as Windows-1252, saved as UTF-8", MixupChain(Cp1251As1252), Reading::Utf8,
     false},
    {"UTF-8 read as Windows-1251", MixupChain(Utf8As1251), Reading::Windows1251, true},
    {"UTF-8 encoded twice", MixupChain(Utf8As1251), Reading::Utf8, true},
    {"two mix-ups through UTF-8", MixupChain(Utf8As1251, Cp1251AsKoi8r), Reading::Utf8, true},
};

INSTANTIATE_TEST_SUITE_P(Rows, ChainRestorerTest, testing::ValuesIn(ChainRows));

// A file whose later part is not what the chain undoes fails, however it is cut, as the whole
// file does: a byte that is no UTF-8, or a sequence the end cuts short.
TEST(ChainRestorerTest, FailsWhereTheWholeFileFails) {
    const Candidate twice{MixupChain(Utf8As1251), Reading::Utf8, 0, {}};
    const std::string good = *garbledText(twice.chain, twice.reading, Original);
    std::mt19937 random(866);
    for (const std::string& bad : {good + "\xFF" + good, good + "\xD0", good + "\xC3\x90"}) {
        EXPECT_EQ(restoreBytes(twice, bad), std::nullopt);
        for (int round = 0; round < 10; ++round) {
            EXPECT_EQ(restoreInParts(twice, bad, random, 5), std::nullopt) << "round " << round;
        }
    }
}

TEST(UnicodeEncoderTest, CutsCharactersAndWritesTheZeroAsADroppedFileShowsIt) {
    UnicodeEncoder windows1251(false, 2);
    std::string bytes = windows1251.encode(U"аб");
    bytes += windows1251.encode(U"в\0г"s);
    bytes += windows1251.finish();
    EXPECT_EQ(bytes, "\xE0\xE1\r\n\xE2{\r\n0}\r\n\xE3\r\n");
    UnicodeEncoder utf8(true, 0);
    EXPECT_EQ(utf8.encode(U"ж≤\U0001F600") + utf8.finish(), "ж≤\U0001F600");
    // A character Windows-1251 lacks: the ready tables' stand-in, else "?".
    EXPECT_EQ(encodeUnicode(U"Ж≤一\U0001F600", false), "\xC6<??");
}

struct WordsRow {
    const char* name;
    Candidate candidate;
    const char* words;
    bool byteTable;
};

void PrintTo(const WordsRow& row, std::ostream* stream) {
    *stream << row.name;
}

class CandidateWordsTest : public testing::TestWithParam<WordsRow> {};

TEST_P(CandidateWordsTest, SaysHowTheFileWasGarbled) {
    EXPECT_EQ(candidateInWords(GetParam().candidate), GetParam().words);
    EXPECT_EQ(isByteTable(GetParam().candidate), GetParam().byteTable);
}

const WordsRow WordsRows[] = {
    {"identity", {MixupChain(), Reading::Windows1251, 0, {}}, "No mix-up", true},
    {"UTF-8 file", {MixupChain(), Reading::Utf8, 0, {}}, "No mix-up, saved as UTF-8", false},
    {"read as Windows-1251",
     {MixupChain(Koi8rAs1251), Reading::Windows1251, 0, {}},
     "KOI8-R read as Windows-1251",
     true},
    {"saved as Windows-1251",
     {MixupChain(Cp1251AsKoi8r), Reading::Windows1251, 0, {}},
     "Windows-1251 read as KOI8-R, saved as Windows-1251",
     true},
    {"saved as UTF-8",
     {MixupChain(Cp1251As1252), Reading::Utf8, 0, {}},
     "Windows-1251 read as Windows-1252, saved as UTF-8",
     false},
    {"through UTF-8",
     {MixupChain(Utf8As1251), Reading::Windows1251, 0, {}},
     "UTF-8 read as Windows-1251",
     false},
};

INSTANTIATE_TEST_SUITE_P(Rows, CandidateWordsTest, testing::ValuesIn(WordsRows));

// A line per candidate, six fields between tabs, control characters as pictures so that
// a line break of the text stays inside its line, the result cut at 60 characters.
TEST(CandidateLinesTest, ShowsEachCandidateOnOneLine) {
    const std::vector<Candidate> candidates{
        {MixupChain(Koi8rAs1251), Reading::Windows1251, 803,
         U"При\tвет\r\n" + std::u32string(70, U'ж'), 0.996},
        {MixupChain(Utf8As1251), Reading::Utf8, 8 * 1000, U"\u0085\x7F\0"s, 0.004},
    };
    std::string first = "1\tKOI8-R read as Windows-1251\t100.4\t100%\tbyte table\tПри␉вет␍␊";
    for (int i = 0; i < 60 - 9; ++i) {
        first += "ж";
    }
    EXPECT_EQ(candidateLines(candidates, true),
              first +
                  "\n2\tUTF-8 read as Windows-1251, saved as UTF-8\t1000.0\t0%\tno table\t?␡␀\n");
    EXPECT_EQ(candidateLines({candidates[1]}, false),
              "1\tUTF-8 read as Windows-1251, saved as UTF-8\t1000.0\t0%\tno table\t???\n");
}

// The characters that have no picture but would break the line or steer the terminal show as
// "?", as they would in a message: C1 controls and the line and paragraph separators.
TEST(CandidateLinesTest, ShowsNoCharacterThatBreaksTheLine) {
    for (const char32_t ch : {U'\u0085', U'\u009B', U'\u2028', U'\u2029'}) {
        const std::vector<Candidate> candidates{
            {MixupChain(), Reading::Utf8, 0, U"a"s + ch + U"b"},
        };
        EXPECT_EQ(candidateLines(candidates, true),
                  "1\tNo mix-up, saved as UTF-8\t0.0\t0%\tno table\ta?b\n")
            << "U+" << std::hex << static_cast<unsigned>(ch);
    }
}

} // namespace
