// SPDX-License-Identifier: GPL-3.0-or-later
#include "guess/languagemodel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

using namespace velmora;

namespace {

std::vector<unsigned char> modelFile() {
    std::ifstream file(VELMORA_GUESS_MODEL, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

TEST(LanguageModel, ReadsTheModelFileAndRefusesADamagedOne) {
    std::vector<unsigned char> bytes = modelFile();
    ASSERT_GT(bytes.size(), 1000U);
    EXPECT_TRUE(LanguageModel::fromBytes(bytes).has_value());
    EXPECT_FALSE(LanguageModel::fromBytes(std::span(bytes).first(bytes.size() - 1)).has_value());
    bytes.push_back(0);
    EXPECT_FALSE(LanguageModel::fromBytes(bytes).has_value());
    bytes[0] = 'X';
    EXPECT_FALSE(LanguageModel::fromBytes(bytes).has_value());
    EXPECT_FALSE(LanguageModel::fromBytes({}).has_value());
}

// Where the known words' bucket starts begin in a model file: after the header, the letters,
// the signs, the class and case costs, the trigrams, the set count and the word count.
std::size_t bucketStartsOffset(const std::vector<unsigned char>& bytes) {
    const std::size_t symbols = bytes[4];
    const std::size_t letters = bytes[5];
    const std::size_t groups = bytes[6];
    const std::size_t signsAt = 7 + letters * 4;
    const std::size_t signs = bytes[signsAt];
    return signsAt + 1 + signs * 4 + 3 + 18 + groups * symbols * symbols * symbols + 1 + 4;
}

TEST(LanguageModel, RefusesKnownWordsWhoseBucketsRunPastTheWords) {
    std::vector<unsigned char> bytes = modelFile();
    ASSERT_GT(bytes.size(), 1000U);
    const std::size_t lastBucket = bucketStartsOffset(bytes) + (KnownWords::Buckets - 1) * 4;
    ASSERT_LT(lastBucket + 4, bytes.size());
    bytes[lastBucket + 3] = 0xFF;
    EXPECT_FALSE(LanguageModel::fromBytes(bytes).has_value());
}

struct CostRow {
    std::u32string_view likelier;
    std::u32string_view lessLikely;
};

class CostTest : public testing::TestWithParam<CostRow> {};

TEST_P(CostTest, TextsOfEachLanguageCostLessThanTheirGarble) {
    const LanguageModel model = LanguageModel::builtIn();
    EXPECT_LT(model.costOf(GetParam().likelier), model.costOf(GetParam().lessLikely));
}

INSTANTIATE_TEST_SUITE_P(
    LanguageModel, CostTest,
    testing::Values(CostRow{U"Привет, мир", U"оПХБЕР, ЛХП"},
                    CostRow{U"Привет, мир", U"Ïðèâåò, ìèð"},
                    CostRow{U"Привет, мир", U"pRIWET, MIR"},
                    CostRow{U"Привіт, світе", U"рТЙЧ¦Ф, УЧ¦ФЕ"}, CostRow{U"Привет", U"пРИВЕТ"},
                    CostRow{U"install the package", U"ШНСЕБКК ЕЗЕ ЗБЛЛБПЕ"},
                    CostRow{U"a  b", U"a \u2592 b"}, CostRow{U"водећих нула", U"водеМих нула"},
                    CostRow{U"бајти", U"баКти"}, CostRow{U"се мъчи,", U"хе осак,"},
                    CostRow{U"Устарело", U"”старело"}, CostRow{U"приоритеты:", U"PRIORITETY:"},
                    CostRow{U"Добавлено:", U"„обавлено:"}, CostRow{U"Скрыть", U"‘крыть"}));

TEST(LanguageModel, AQuotationMarkWithoutItsPartnerCostsMore) {
    const LanguageModel model = LanguageModel::builtIn();
    // The same classes of characters in the same order, the marks swapped: each of them opens
    // and none closes.
    EXPECT_EQ(model.costOf(U"“да„ нет"),
              model.costOf(U"„да“ нет") + 2 * LanguageModel::UnpairedQuoteCost);
}

TEST(LanguageModel, RunsOfSpacesCostAsOneSpace) {
    const LanguageModel model = LanguageModel::builtIn();
    EXPECT_EQ(model.costOf(U"да нет"), model.costOf(U"да  \t нет"));
}

TEST(LanguageModel, AnUnderscoreJoinsTheWordsOfANameAsASpace) {
    const LanguageModel model = LanguageModel::builtIn();
    EXPECT_EQ(model.costOf(U"REG_RSI"), model.costOf(U"REG RSI"));
    EXPECT_EQ(model.costOf(U"__init"), model.costOf(U" init"));
}

// The text as indices into its own tokens, one per character.
struct IndexedText {
    std::vector<std::uint16_t> indices;
    std::vector<LanguageModel::Token> tokens;
};

IndexedText indexed(const LanguageModel& model, std::u32string_view text) {
    IndexedText result;
    for (const char32_t ch : text) {
        result.indices.push_back(static_cast<std::uint16_t>(result.tokens.size()));
        result.tokens.push_back(model.tokenOf(ch));
    }
    return result;
}

// The search stops scoring a candidate once its start costs more than the last of the best:
// what it gets must then be more than the limit, yet no more than the whole text costs, so
// that the candidate is rightly left out.
TEST(LanguageModel, ACostWithALimitIsTheCostWithinItAndALowerBoundPastIt) {
    const LanguageModel model = LanguageModel::builtIn();
    const std::u32string text = U"Широкая электрификация южных губерний даст мощный толчок "
                                U"подъёму сельского хозяйства. оПХБЕР, ЛХП! Ïðèâåò, ìèð 12345 "
                                U"install the package ▒▒ REG_RSI été";
    const IndexedText input = indexed(model, text);
    const std::uint32_t whole = model.costOf(input.indices, input.tokens);
    EXPECT_EQ(model.costOf(text), whole);
    for (const std::uint32_t limit : {whole, whole + 1, UINT32_MAX}) {
        EXPECT_EQ(model.costOf(input.indices, input.tokens, limit), whole) << limit;
    }
    for (const std::uint32_t limit : {0U, 1U, whole / 10, whole / 2, whole - 1}) {
        const std::uint32_t bounded = model.costOf(input.indices, input.tokens, limit);
        EXPECT_GT(bounded, limit) << limit;
        EXPECT_LE(bounded, whole) << limit;
    }
}

struct KnownWordsRow {
    std::u32string_view text;
    std::uint32_t knownWords;
};

class KnownWordsTest : public testing::TestWithParam<KnownWordsRow> {};

// A word is known whatever its case, and only in the letters it is written in; the words of
// English count with those of any language.
TEST_P(KnownWordsTest, EachKnownWordTakesItsCreditOff) {
    const LanguageModel model = LanguageModel::builtIn();
    EXPECT_EQ(model.knownWordsCredit(GetParam().text),
              GetParam().knownWords * LanguageModel::KnownWordCredit);
}

INSTANTIATE_TEST_SUITE_P(
    LanguageModel, KnownWordsTest,
    testing::Values(KnownWordsRow{U"Сохранить файл", 2}, KnownWordsRow{U"СОХРАНИТЬ ФАЙЛ", 2},
                    KnownWordsRow{U"Фохранить файл", 1}, KnownWordsRow{U"Save the file", 3},
                    KnownWordsRow{U"Сохранить file", 2}, KnownWordsRow{U"fil\u00E9", 0},
                    // A letter alone is no word to count, nor a garble of signs.
                    KnownWordsRow{U"в", 0}, KnownWordsRow{U"„—‘", 0}, KnownWordsRow{U"", 0}));

// The credit of a long text counts the words that begin within the length given, each whole.
TEST(LanguageModel, TheKnownWordsCountedAreThoseThatBeginWithinTheLength) {
    const LanguageModel model = LanguageModel::builtIn();
    const IndexedText input = indexed(model, U"Сохранить файл");
    EXPECT_EQ(model.knownWordsCredit(input.indices, input.tokens, 1),
              LanguageModel::KnownWordCredit);
    EXPECT_EQ(model.knownWordsCredit(input.indices, input.tokens, 9),
              LanguageModel::KnownWordCredit);
    EXPECT_EQ(model.knownWordsCredit(input.indices, input.tokens, 10),
              2 * LanguageModel::KnownWordCredit);
}

} // namespace
