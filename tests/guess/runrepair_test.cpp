// SPDX-License-Identifier: GPL-3.0-or-later
#include "guess/mixupguesser.h"
#include "guess/runrepair.h"
#include "guess/runsplitter.h"
#include "guess/unicodetext.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace velmora;

namespace {

// The words of each stretch of a line, as text.
std::vector<std::vector<std::string>> stretchWords(std::u32string_view line) {
    std::vector<std::vector<std::string>> words;
    for (const WordStretch& stretch : stretchesOf(line)) {
        words.emplace_back();
        for (const LineSpan word : stretch) {
            words.back().push_back(encodeUtf8(line.substr(word.start, word.length)));
        }
    }
    return words;
}

TEST(RunSplitter, StretchesEndAtLatinWordsAndDigits) {
    using Words = std::vector<std::vector<std::string>>;
    EXPECT_EQ(stretchWords(U"Файл РџСЂРёРІРµС‚.txt сохранён"),
              (Words{{"Файл", "РџСЂРёРІРµС‚"}, {"сохранён"}}));
    EXPECT_EQ(stretchWords(U"2024-01-05 ERROR ÏÐÈÂÅÒ, ïîï failed"), (Words{{"ÏÐÈÂÅÒ", "ïîï"}}));
    EXPECT_EQ(stretchWords(U"«Привет» — мир"), (Words{{"«Привет»", "—", "мир"}}));
    // Letters with a mark inside a Latin word belong to it.
    EXPECT_EQ(stretchWords(U"Café Müller, ìèð"), (Words{{"ìèð"}}));
    EXPECT_EQ(stretchWords(U"plain ASCII, 42"), Words{});
}

// A line, a chain that garbled part of it, and what the repair of runs makes of it.
struct RunRow {
    const char* name;
    Mixup mixup;
    std::u32string_view line;
    std::u32string_view repaired;
};

void PrintTo(const RunRow& row, std::ostream* stream) {
    *stream << row.name;
}

const RunRow RunRows[] = {
    // Garbled runs restored, the right words and the ASCII around them kept.
    {"Utf8PhraseBeforeAnExtension",
     {CodePage::Utf8, CodePage::Windows1251},
     U"Файл РџСЂРёРІРµС‚.txt сохранён",
     U"Файл Привет.txt сохранён"},
    {"Latin1NameAfterARightWord",
     {CodePage::Windows1251, CodePage::Windows1252},
     U"Автор: Ïóøêèí",
     U"Автор: Пушкин"},
    {"RunBetweenAsciiWords",
     {CodePage::Windows1251, CodePage::Windows1252},
     U"2024-01-05 ERROR ÏÐÈÂÅÒ failed",
     U"2024-01-05 ERROR ПРИВЕТ failed"},
    {"Koi8NameBeforeDigits",
     {CodePage::Windows1251, CodePage::Koi8R},
     U"Автор: оСЬЙХМ, 1837",
     U"Автор: Пушкин, 1837"},
    {"Cp866WordInARightSentence",
     {CodePage::Windows1251, CodePage::Cp866},
     U"Откройте фюъєьхэЄ и сохраните",
     U"Откройте документ и сохраните"},
    // The line's own signs around a garbled phrase stay.
    {"PhraseInQuotes",
     {CodePage::Utf8, CodePage::Windows1251},
     U"Нажмите «РџСЂРѕРґРѕР»Р¶РёС‚СЊ»",
     U"Нажмите «Продолжить»"},
    {"PhraseBeforeAnEllipsis",
     {CodePage::Utf8, CodePage::Windows1251},
     U"Добавить РІСЃРµ РІРєР»Р°РґРєРё…",
     U"Добавить все вкладки…"},
    // A right word beside a garbled phrase that reads likelier restored on its own, but not in
    // its place, stays.
    {"RightWordBeforeAPhrase",
     {CodePage::Windows1251, CodePage::Cp866},
     U"Требования к ярЁюы■",
     U"Требования к паролю"},
    {"RightWordAfterAPhrase",
     {CodePage::Windows1251, CodePage::Cp866},
     U"нет фютхЁш\u00A0, Єръ ъръ к сертификату",
     U"нет доверия, так как к сертификату"},
    {"KnownWordAfterAPhrase",
     {CodePage::Windows1251, CodePage::Koi8R},
     U"Знайдзіце Ё ГМН╒ ЮДЙПШИЖЕ яе тут.",
     U"Знайдзіце і зноў адкрыйце яе тут."},
    // Right words that a chain would make a little likelier stay as they are.
    {"AbbreviationCaseSwapped",
     {CodePage::Koi8R, CodePage::Windows1251},
     U"не выполняется на каком-либо ЦП, поэтому",
     U"не выполняется на каком-либо ЦП, поэтому"},
    {"LetterNeverTurnedIntoASign",
     {CodePage::Windows1251, CodePage::MacCyrillic},
     U"Дневник модула за дијагностику",
     U"Дневник модула за дијагностику"},
    {"LatinWordWithMarks",
     {CodePage::Windows1251, CodePage::Windows1252},
     U"Песня Señor Müller",
     U"Песня Señor Müller"},
    {"ShortRunNeedsMore",
     {CodePage::Windows1251, CodePage::Windows1252},
     U"Слово ïîï",
     U"Слово ïîï"},
    // Chains that change ASCII repair no runs.
    {"SevenBitKoi8",
     {CodePage::Windows1251, CodePage::Koi8SevenBit},
     U"Файл Привет.txt",
     U"Файл Привет.txt"},
    {"Koi7Layout",
     {CodePage::Koi7Small, CodePage::Windows1251},
     U"Файл Привет.txt",
     U"Файл Привет.txt"},
};

class RunRepairTest : public testing::TestWithParam<RunRow> {};

TEST_P(RunRepairTest, RestoresGarbledRunsOnly) {
    const LanguageModel model = LanguageModel::builtIn();
    const RunRepair repair(model, MixupChain(GetParam().mixup));
    const auto repaired = repair.repaired(GetParam().line);
    EXPECT_EQ(encodeUtf8(repaired.value_or(std::u32string(GetParam().line))),
              encodeUtf8(GetParam().repaired));
    EXPECT_EQ(repaired.has_value(), GetParam().line != GetParam().repaired);
}

INSTANTIATE_TEST_SUITE_P(RunRepair, RunRepairTest, testing::ValuesIn(RunRows),
                         [](const auto& info) { return std::string(info.param.name); });

// A file with a phrase garbled inside right lines, and what the repair by segment writes.
struct MixedLineRow {
    const char* name;
    std::string bytes;
    std::string chain;
    std::size_t restoredLines;
    std::size_t lines;
    std::string repaired;
};

void PrintTo(const MixedLineRow& row, std::ostream* stream) {
    *stream << row.name;
}

// "Свой URL изображения" in Windows-1251 with its last word read as KOI8-R: undoing the
// whole line, the likelier, would garble "Свой".
const std::string Koi8Phrase =
    "\xD1\xE2\xEE\xE9 URL \xD5\xC3\xCD\xC0\xCF\xDE\xD4\xC5\xCC\xD5\xDA\r\n";

// Two right Macedonian lines in Windows-1251 and "УСБ е оневозможено" in KOI8-R: its runs
// alone would leave the capitals "УСБ" as the likely small word "хув".
const std::string Koi8LineWithCapitals =
    "\xCF\xEE\xF1\xF2\xE0\xE2\xEA\xE8\xF2\xE5 \xF1\xE5 \xE7\xE0\xF7\xF3\xE2\xE0\xED\xE8.\r\n"
    "\xC4\xE0\xF2\xEE\xF2\xE5\xEA\xE0\xF2\xE0 \xED\xE5 \xEC\xEE\xE6\xE5 \xE4\xE0 \xF1\xE5 "
    "\xEE\xF2\xE2\xEE\xF0\xE8.\r\n"
    "\xF5\xF3\xE2 \xC5 \xCF\xCE\xC5\xD7\xCF\xDA\xCD\xCF\xD6\xC5\xCE\xCF\r\n";

const MixedLineRow MixedLineRows[] = {
    {"Utf8FileWithAPastedPhrase",
     "Файл РџСЂРёРІРµС‚.txt сохранён\n2024-01-05 ERROR failed\nАвтор: Пушкин\n",
     "UTF-8 read as Windows-1251", 1, 3,
     "Файл Привет.txt сохранён\n2024-01-05 ERROR failed\nАвтор: Пушкин\n"},
    {"OneLineOnly", "Автор: Ïóøêèí\n", "Windows-1251 read as Windows-1252", 1, 1,
     "Автор: Пушкин\n"},
    {"RightWordKeptWhereTheWholeLineIsLikelier", Koi8Phrase, "Windows-1251 read as KOI8-R", 1, 1,
     "Свой URL изображения\r\n"},
    {"ShortCapitalsRestoredWithTheirLine", Koi8LineWithCapitals, "KOI8-R read as Windows-1251", 1,
     3, "Поставките се зачувани.\r\nДатотеката не може да се отвори.\r\nУСБ е оневозможено\r\n"},
    {"KnownWordKeptWhereTheWholeLineChangesIt", "гЮЙПШЖЭ БШОКШ╒МНЕ акно\n",
     "Windows-1251 read as KOI8-R", 1, 1, "Закрыць выплыўное акно\n"},
    {"CapitalsKeptWhereTheWholeLineChangesThem", "ондпнахж╡ ЩОДО TTL\n",
     "Windows-1251 read as KOI8-R", 1, 1, "ПОДРОБИЦІ ЩОДО TTL\n"},
};

class MixedLineTest : public testing::TestWithParam<MixedLineRow> {};

TEST_P(MixedLineTest, RepairsTheRunsOfTheSample) {
    const MixupGuesser guesser;
    const std::string& bytes = GetParam().bytes;
    const auto repair = guesser.guessSegments(bytes, guesser.guessBytes(bytes));
    ASSERT_TRUE(repair.has_value());
    EXPECT_EQ(repair->chain.description(), GetParam().chain);
    EXPECT_EQ(repair->restoredLines, GetParam().restoredLines);
    EXPECT_EQ(repair->lines, GetParam().lines);
    // One chain for the whole text would change the right words.
    EXPECT_FALSE(repair->wholeSuffices);
    const auto text =
        repair->reading == Reading::Utf8 ? decodeUtf8(bytes) : unicodeOfWindows1251(bytes);
    ASSERT_TRUE(text.has_value());
    const RepairedLines repaired = guesser.repairLines(repair->chain, *text);
    EXPECT_EQ(repaired.restored, GetParam().restoredLines);
    EXPECT_EQ(encodeUtf8(repaired.text), GetParam().repaired);
}

INSTANTIATE_TEST_SUITE_P(MixupGuesser, MixedLineTest, testing::ValuesIn(MixedLineRows),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
