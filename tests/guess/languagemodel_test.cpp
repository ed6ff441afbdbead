// SPDX-License-Identifier: GPL-3.0-or-later
#include "guess/languagemodel.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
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

} // namespace
