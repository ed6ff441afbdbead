// SPDX-License-Identifier: GPL-3.0-or-later
#include "guess/mixupguesser.h"
#include "guess/unicodetext.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

using namespace velmora;

namespace {

std::string utf8(std::u32string_view text) {
    return encodeUtf8(text);
}

// The best candidate's whole restored text.
std::u32string bestRestored(const MixupGuesser& guesser, std::u32string_view garbled) {
    const auto candidates = guesser.guess(garbled, 1);
    if (candidates.empty()) {
        return U"(no candidate)";
    }
    return candidates.front().chain.undo(garbled).value_or(U"(the best candidate fails)");
}

// A sentence, what a mix-up made of it (garbled by Python's codecs) and the mix-up.
struct MixupRow {
    const char* name;
    std::u32string_view original;
    std::u32string_view garbled;
    MixupChain chain;
};

void PrintTo(const MixupRow& row, std::ostream* stream) {
    *stream << row.name;
}

const MixupRow MixupRows[] = {
    {"KoiAsWindows", U"Съешь же ещё этих мягких французских булок, да выпей чаю.",
     U"уЯЕЫШ ЦЕ ЕЭЈ ЬФЙИ НСЗЛЙИ ЖТБОГХЪУЛЙИ ВХМПЛ, ДБ ЧЩРЕК ЮБА.",
     MixupChain(Mixup{CodePage::Koi8R, CodePage::Windows1251})},
    {"KoiAsWindowsWithLatin", U"Файл config.txt не найден, проверьте PATH.",
     U"жБКМ config.txt ОЕ ОБКДЕО, РТПЧЕТШФЕ PATH.",
     MixupChain(Mixup{CodePage::Koi8R, CodePage::Windows1251})},
    {"WindowsAsKoi", U"Съешь же ещё этих мягких французских булок, да выпей чаю.",
     U"яЗЕЬЭ ФЕ ЕЫ╦ ЩРХУ ЛЪЦЙХУ ТПЮМЖСГЯЙХУ АСКНЙ, ДЮ БШОЕИ ВЮЧ.",
     MixupChain(Mixup{CodePage::Windows1251, CodePage::Koi8R})},
    {"Utf8AsWindows", U"Съешь же ещё этих мягких французских булок, да выпей чаю.",
     U"РЎСЉРµС€СЊ Р¶Рµ РµС‰С‘ СЌС‚РёС… РјСЏРіРєРёС… С„СЂР°РЅС†СѓР·СЃРєРёС… Р±СѓР»РѕРє, РґР° "
     U"РІС‹РїРµР№ С‡Р°СЋ.",
     MixupChain(Mixup{CodePage::Utf8, CodePage::Windows1251})},
    {"Utf8AsWindowsUkrainian", U"Чуєш їх, доцю, га? Кумедна ж ти, прощайся без ґольфів!",
     U"Р§СѓС”С€ С—С…, РґРѕС†СЋ, РіР°? РљСѓРјРµРґРЅР° Р¶ С‚Рё, РїСЂРѕС‰Р°Р№СЃСЏ Р±РµР· "
     U"Т‘РѕР»СЊС„С–РІ!",
     MixupChain(Mixup{CodePage::Utf8, CodePage::Windows1251})},
    {"Utf8AsWindowsWithLatin", U"Файл config.txt не найден, проверьте PATH.",
     U"Р¤Р°Р№Р» config.txt РЅРµ РЅР°Р№РґРµРЅ, РїСЂРѕРІРµСЂСЊС‚Рµ PATH.",
     MixupChain(Mixup{CodePage::Utf8, CodePage::Windows1251})},
    {"WindowsAsLatin1", U"Съешь же ещё этих мягких французских булок, да выпей чаю.",
     U"Ñúåøü æå åù¸ ýòèõ ìÿãêèõ ôðàíöóçñêèõ áóëîê, äà âûïåé ÷àþ.",
     MixupChain(Mixup{CodePage::Windows1251, CodePage::Windows1252})},
    {"WindowsAsLatin1Ukrainian", U"Чуєш їх, доцю, га? Кумедна ж ти, прощайся без ґольфів!",
     U"×óºø ¿õ, äîöþ, ãà? Êóìåäíà æ òè, ïðîùàéñÿ áåç ´îëüô³â!",
     MixupChain(Mixup{CodePage::Windows1251, CodePage::Windows1252})},
    {"Koi8UAsWindows", U"Чуєш їх, доцю, га? Кумедна ж ти, прощайся без ґольфів!",
     U"юХ¤Ы §И, ДПГА, ЗБ? лХНЕДОБ Ц ФЙ, РТПЭБКУС ВЕЪ \u00ADПМШЖ¦Ч!",
     MixupChain(Mixup{CodePage::Koi8U, CodePage::Windows1251})},
    {"DosAsWindows", U"Съешь же ещё этих мягких французских булок, да выпей чаю.",
     U"‘кҐим ¦Ґ Ґйс нвЁе ¬пЈЄЁе да\u00A0\u00ADжг§бЄЁе Ўг«®Є, ¤\u00A0 ўлЇҐ© з\u00A0о.",
     MixupChain(Mixup{CodePage::Cp866, CodePage::Windows1251})},
    {"IsoAsWindows", U"Съешь же ещё этих мягких французских булок, да выпей чаю.",
     U"БкХим ЦХ Хйс нвШе ЬпУЪШе даРЭжгЧбЪШе СгЫЮЪ, ФР ТлЯХЩ зРо.",
     MixupChain(Mixup{CodePage::Iso8859_5, CodePage::Windows1251})},
    {"MacAsWindowsWithLatin", U"Файл config.txt не найден, проверьте PATH.",
     U"”айл config.txt не найден, проверьте PATH.",
     MixupChain(Mixup{CodePage::MacCyrillic, CodePage::Windows1251})},
    {"Utf8AsLatin1", U"Съешь же ещё этих мягких французских булок, да выпей чаю.",
     U"Ð¡ÑŠÐµÑˆÑŒ Ð¶Ðµ ÐµÑ‰Ñ‘ Ñ\u008DÑ‚Ð¸Ñ… Ð¼Ñ\u008FÐ³ÐºÐ¸Ñ… Ñ„Ñ€Ð°Ð½Ñ†ÑƒÐ·Ñ\u0081ÐºÐ¸Ñ… "
     U"Ð±ÑƒÐ»Ð¾Ðº, Ð´Ð° Ð²Ñ‹Ð¿ÐµÐ¹ Ñ‡Ð°ÑŽ.",
     MixupChain(Mixup{CodePage::Utf8, CodePage::Windows1252})},
    // Mac Cyrillic and Windows-1251 differ in capitals only: a short text keeps all but one
    // character, its capital turned into a sign.
    {"MacAsWindowsShort", U"Добавить вкладку", U"„обавить вкладку",
     MixupChain(Mixup{CodePage::MacCyrillic, CodePage::Windows1251})},
    {"MacAsWindowsSerbianLetter", U"Показать все окна", U"Џоказать все окна",
     MixupChain(Mixup{CodePage::MacCyrillic, CodePage::Windows1251})},
    // One capital or the last letter turned is all that tells a short text from its garble.
    {"MacAsWindowsOneCapital", U"Повторен опит", U"Џовторен опит",
     MixupChain(Mixup{CodePage::MacCyrillic, CodePage::Windows1251})},
    {"MacAsWindowsLastLetter", U"приставка за медия", U"приставка за медиЯ",
     MixupChain(Mixup{CodePage::MacCyrillic, CodePage::Windows1251})},
    // Where the characters leave two readings of a capital about as likely, the reading whose
    // words are known wins, and those of one language over a word of another.
    {"MacAsWindowsKnownWord", U"Детали за програмата", U"„етали за програмата",
     MixupChain(Mixup{CodePage::MacCyrillic, CodePage::Windows1251})},
    {"MacAsWindowsWordsOfOneLanguage", U"Не са намерени карти Fortezza",
     U"Ќе са намерени карти Fortezza",
     MixupChain(Mixup{CodePage::MacCyrillic, CodePage::Windows1251})},
    // Џ is a Macedonian letter too: the known word of a desktop's messages tells it from П.
    {"MacAsWindowsMacedonianCapital", U"Пушти звук", U"Џушти звук",
     MixupChain(Mixup{CodePage::MacCyrillic, CodePage::Windows1251})},
    {"WindowsAsMacShort", U"Скрыть панель", U"—крыть панель",
     MixupChain(Mixup{CodePage::Windows1251, CodePage::MacCyrillic})},
    {"WindowsAsMacQuote", U"Удалить файл", U"”далить файл",
     MixupChain(Mixup{CodePage::Windows1251, CodePage::MacCyrillic})},
    {"SevenBitKoi", U"Привет, мир! Как дела?", U"pRIWET, MIR! kAK DELA?",
     MixupChain(Mixup{CodePage::Koi8SevenBit, CodePage::Windows1251})},
    // A word in sentence case comes out in inverted case, which English hardly has.
    {"SevenBitKoiOneWord", U"Велосипед", U"wELOSIPED",
     MixupChain(Mixup{CodePage::Koi8SevenBit, CodePage::Windows1251})},
    {"SevenBitKoiBulgarian", U"Банкиране", U"bANKIRANE",
     MixupChain(Mixup{CodePage::Koi8SevenBit, CodePage::Windows1251})},
    {"SevenBitKoiKnownWords", U"Журнал форм", U"vURNAL FORM",
     MixupChain(Mixup{CodePage::Koi8SevenBit, CodePage::Windows1251})},
    // Э comes out as a sign of programs before a word, which text as written hardly has.
    {"SevenBitKoiSignBeforeAWord", U"Этикетки", U"|TIKETKI",
     MixupChain(Mixup{CodePage::Koi8SevenBit, CodePage::Windows1251})},
    {"IsoAsWindowsThenSevenBitKoi", U"Размер (мм)", U"ar~xhA (xx)",
     MixupChain(Mixup{CodePage::Iso8859_5, CodePage::Windows1251},
                Mixup{CodePage::Koi8SevenBit, CodePage::Windows1251})},
    {"Utf8AsWindowsTwice", U"Съешь же ещё этих мягких французских булок, да выпей чаю.",
     U"Р\u00A0РЋРЎР‰Р\u00A0ВµРЎв‚¬РЎРЉ Р\u00A0В¶Р\u00A0Вµ Р\u00A0ВµРЎвЂ°РЎвЂ\u0098 "
     U"РЎРЊРЎвЂљР\u00A0С‘РЎвЂ¦ Р\u00A0С\u0098РЎРЏР\u00A0С–Р\u00A0С”Р\u00A0С‘РЎвЂ¦ "
     U"РЎвЂћРЎР‚Р\u00A0В°Р\u00A0Р…РЎвЂ\u00A0РЎС“Р\u00A0В·РЎРѓР\u00A0С”Р\u00A0С‘РЎвЂ¦ "
     U"Р\u00A0В±РЎС“Р\u00A0В»Р\u00A0С•Р\u00A0С”, Р\u00A0Т‘Р\u00A0В° "
     U"Р\u00A0Р†РЎвЂ№Р\u00A0С—Р\u00A0ВµР\u00A0в„– РЎвЂЎР\u00A0В°РЎР‹.",
     MixupChain(Mixup{CodePage::Utf8, CodePage::Windows1251},
                Mixup{CodePage::Utf8, CodePage::Windows1251})},
    {"WindowsAsKoiThenUtf8AsWindows", U"Съешь же ещё этих мягких французских булок, да выпей чаю.",
     U"СЏР—Р•Р¬Р\u00AD Р¤Р• Р•Р«в•¦ Р©Р\u00A0РҐРЈ Р›РЄР¦Р™РҐРЈ РўРџР®РњР–РЎР“РЇР™РҐРЈ РђРЎРљРќР™, "
     U"Р”Р® Р‘РЁРћР•Р\u0098 Р’Р®Р§.",
     MixupChain(Mixup{CodePage::Windows1251, CodePage::Koi8R},
                Mixup{CodePage::Utf8, CodePage::Windows1251})},
    {"Koi8UAsWindowsThenWindowsAsKoi8U", U"Чуєш їх, доцю, га? Кумедна ж ти, прощайся без ґольфів!",
     U"Чуєш їх, доцю, га? Кумедна ж ти, прощайся без ґольфів!",
     MixupChain(Mixup{CodePage::Koi8U, CodePage::Windows1251},
                Mixup{CodePage::Windows1251, CodePage::Koi8U})},
    {"SerbianUtf8AsWindows", U"Број водећих нула у бајтима није познат.",
     U"Р‘СЂРѕС\u0098 РІРѕРґРµС›РёС… РЅСѓР»Р° Сѓ Р±Р°С\u0098С‚РёРјР° РЅРёС\u0098Рµ РїРѕР·РЅР°С‚.",
     MixupChain(Mixup{CodePage::Utf8, CodePage::Windows1251})},
    {"MacedonianWindowsAsKoi", U"Ќе ја зачуваме датотеката на дискот.",
     U"█Е ╪Ю ГЮВСБЮЛЕ ДЮРНРЕЙЮРЮ МЮ ДХЯЙНР.",
     MixupChain(Mixup{CodePage::Windows1251, CodePage::Koi8R})},
    {"BulgarianUtf8AsLatin1", U"Слънцето се мъчи да изгрее над гората.",
     U"Ð¡Ð»ÑŠÐ½Ñ†ÐµÑ‚Ð¾ Ñ\u0081Ðµ Ð¼ÑŠÑ‡Ð¸ Ð´Ð° Ð¸Ð·Ð³Ñ€ÐµÐµ Ð½Ð°Ð´ Ð³Ð¾Ñ€Ð°Ñ‚Ð°.",
     MixupChain(Mixup{CodePage::Utf8, CodePage::Windows1252})},
    {"BelarusianWindowsAsLatin1", U"Гэта ўласная праграма для вёскі.",
     U"Ãýòà ¢ëàñíàÿ ïðàãðàìà äëÿ â¸ñê³.",
     MixupChain(Mixup{CodePage::Windows1251, CodePage::Windows1252})},
    {"KazakhUtf8AsWindows", U"Біз қазақ тілінде сөйлейміз және жазамыз.",
     U"Р‘С–Р· Т›Р°Р·Р°Т› С‚С–Р»С–РЅРґРµ СЃУ©Р№Р»РµР№РјС–Р· Р¶У™РЅРµ Р¶Р°Р·Р°РјС‹Р·.",
     MixupChain(Mixup{CodePage::Utf8, CodePage::Windows1251})},
};

class GarbledSentenceTest : public testing::TestWithParam<MixupRow> {
protected:
    static const MixupGuesser& guesser() {
        static const MixupGuesser shared;
        return shared;
    }
};

TEST_P(GarbledSentenceTest, TheMixupUndoesTheGarble) {
    const auto undone = GetParam().chain.undo(GetParam().garbled);
    ASSERT_TRUE(undone.has_value());
    EXPECT_EQ(utf8(*undone), utf8(GetParam().original));
}

TEST_P(GarbledSentenceTest, TheBestCandidateRestoresTheSentence) {
    EXPECT_EQ(utf8(bestRestored(guesser(), GetParam().garbled)), utf8(GetParam().original));
}

// A guess for the best alone keeps fewer candidates of its search than one for a list, and
// must still find the first of the list.
TEST_P(GarbledSentenceTest, TheBestAloneIsTheFirstOfAList) {
    const auto best = guesser().guess(GetParam().garbled, 1);
    const auto list = guesser().guess(GetParam().garbled, 10);
    ASSERT_EQ(best.size(), 1U);
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(best.front().chain, list.front().chain);
    EXPECT_EQ(best.front().cost, list.front().cost);
}

INSTANTIATE_TEST_SUITE_P(MixupGuesser, GarbledSentenceTest, testing::ValuesIn(MixupRows),
                         [](const auto& info) { return std::string(info.param.name); });

class RightTextTest : public testing::TestWithParam<const char32_t*> {};

TEST_P(RightTextTest, IsLeftAsItIs) {
    const MixupGuesser guesser;
    const auto candidates = guesser.guess(GetParam());
    ASSERT_FALSE(candidates.empty());
    EXPECT_TRUE(candidates.front().chain.isIdentity()) << candidates.front().chain.description();
}

INSTANTIATE_TEST_SUITE_P(
    MixupGuesser, RightTextTest,
    testing::Values(U"Съешь же ещё этих мягких французских булок, да выпей чаю.",
                    U"Чуєш їх, доцю, га? Кумедна ж ти, прощайся без ґольфів!",
                    U"Файл config.txt не найден, проверьте PATH.", U"Привет", U"мир",
                    U"ВНИМАНИЕ: ДИСК ПОЛОН", U"The quick brown fox jumps over the lazy dog.",
                    U"Hello, world", U"see ls(1) and grep -r", U"12:45, 3.14159 + 2 = ?",
                    U"café, naïve, Straße, crème brûlée",
                    // Each Cyrillic language with letters of its own, which other code pages
                    // hold as other letters or signs.
                    U"Број водећих нула у бајтима није познат.", U"водећих нула",
                    U"Ќе ја зачуваме датотеката.", U"Слънцето се мъчи, на слънцето.",
                    U"Гэта ўласная праграма.", U"Біз қазақ тілінде сөйлейміз.", U"Џем од јагода",
                    U"Ђорђе Балашевић", U"Ќе ни помогнете?",
                    // Quotation marks in pairs, and apostrophes, are no garble.
                    U"„Добавлено“ в список", U"«Да» и “нет”", U"М’ясо з’їли вчора.",
                    U"for (int i = 0; i < count; ++i) {", U"#include <stdio.h>",
                    // Capitals and small Latin letters read as KOI8 without the eighth bit
                    // are small and capital Cyrillic letters, the underscore a hard sign.
                    U"REG_RSI,", U"lb lb lb l l l.",
                    // Short names that begin with a small letter before capitals.
                    U"iOS 17", U"mRNA", U"eMMC", U"pDATA", U"iSCSI", U"lPARAM",
                    // English typed with Caps Lock on.
                    U"hELLO, HOW ARE YOU?", U"pASSWORD INCORRECT"));

TEST(MixupGuesser, EachCandidateHasItsShareOfTheConfidence) {
    const auto candidates = MixupGuesser().guess(U"оПХБЕР, ЛХП", 10);
    ASSERT_GE(candidates.size(), 2U);
    EXPECT_GT(candidates.front().confidence, 0.9);
    double total = 0;
    for (const Candidate& candidate : candidates) {
        EXPECT_GE(candidate.confidence, 0.0);
        EXPECT_LE(candidate.confidence, candidates.front().confidence);
        total += candidate.confidence;
    }
    EXPECT_LE(total, 1.0 + 1e-9);
}

TEST(MixupGuesser, EmptyTextHasTheIdentityAlone) {
    const auto candidates = MixupGuesser().guess(U"");
    ASSERT_EQ(candidates.size(), 1U);
    EXPECT_TRUE(candidates.front().chain.isIdentity());
    EXPECT_EQ(candidates.front().preview, U"");
}

TEST(MixupGuesser, OneLetterIsLeftAsItIs) {
    const MixupGuesser guesser;
    for (const char32_t* letter : {U"я", U"Ж", U"a", U"і"}) {
        const auto candidates = guesser.guess(letter);
        ASSERT_FALSE(candidates.empty());
        EXPECT_TRUE(candidates.front().chain.isIdentity()) << utf8(letter);
    }
}

TEST(MixupGuesser, CandidatesRestoreTheSampleDifferentlyAndComeBestFirst) {
    const auto candidates = MixupGuesser().guess(U"оПХБЕР, ЛХП", 10);
    ASSERT_GE(candidates.size(), 2U);
    EXPECT_EQ(candidates.front().preview, U"Привет, мир");
    EXPECT_EQ(candidates.front().chain.description(), "Windows-1251 read as KOI8-R");
    for (std::size_t i = 1; i < candidates.size(); ++i) {
        EXPECT_LE(candidates[i - 1].cost, candidates[i].cost);
        EXPECT_NE(candidates[i - 1].preview, candidates[i].preview);
    }
}

// A long text, on which the costs of the candidates lie far apart: the candidates far behind the
// best are scored in part at first, yet every one listed has its whole cost.
TEST(MixupGuesser, ALongTextListsTheWholeCostOfEachCandidate) {
    std::u32string garbled;
    for (int i = 0; i < 50; ++i) {
        garbled += U"уЯЕЫШ ЦЕ ЕЭЈ ЬФЙИ НСЗЛЙИ ЖТБОГХЪУЛЙИ ВХМПЛ, ДБ ЧЩРЕК ЮБА. ";
    }
    const MixupGuesser guesser;
    const auto candidates = guesser.guess(garbled, 10);
    ASSERT_EQ(candidates.size(), 10U);
    const LanguageModel model = LanguageModel::builtIn();
    // Each step adds at most 12 bits, in eighths of a bit.
    constexpr std::uint32_t MostStepCost = 8 * 12;
    for (const Candidate& candidate : candidates) {
        const auto restored = candidate.chain.undo(garbled);
        ASSERT_TRUE(restored.has_value()) << candidate.chain.description();
        std::vector<std::uint16_t> indices;
        std::vector<LanguageModel::Token> tokens;
        for (const char32_t ch : *restored) {
            indices.push_back(static_cast<std::uint16_t>(tokens.size()));
            tokens.push_back(model.tokenOf(ch));
        }
        const std::uint32_t textCost =
            model.costOf(*restored) -
            model.knownWordsCredit(indices, tokens, MixupGuesser::KnownWordsLength);
        EXPECT_GE(candidate.cost, textCost) << candidate.chain.description();
        EXPECT_LE(candidate.cost, textCost + MostStepCost * candidate.chain.mixups().size())
            << candidate.chain.description();
    }
    const auto best = guesser.guess(garbled, 1);
    ASSERT_EQ(best.size(), 1U);
    EXPECT_EQ(best.front().chain, candidates.front().chain);
    EXPECT_EQ(best.front().cost, candidates.front().cost);
    EXPECT_EQ(best.front().confidence, candidates.front().confidence);
}

TEST(MixupGuesser, AWindows1251TextIsReadAsSuch) {
    // "Привет, мир" in KOI8-R, as the input area holds it.
    const Text text("\xF0\xD2\xC9\xD7\xC5\xD4, \xCD\xC9\xD2");
    const auto candidates = MixupGuesser().guessText(text, 1);
    ASSERT_EQ(candidates.size(), 1U);
    EXPECT_EQ(candidates.front().reading, Reading::Windows1251);
    EXPECT_EQ(candidates.front().preview, U"Привет, мир");
    EXPECT_TRUE(candidates.front().chain.substitutionTable().has_value());
}

struct BytesRow {
    const char* name;
    std::string_view bytes;
    Reading reading;
};

void PrintTo(const BytesRow& row, std::ostream* stream) {
    *stream << row.name;
}

class FileBytesTest : public testing::TestWithParam<BytesRow> {};

TEST_P(FileBytesTest, AreRestoredInTheirReading) {
    const auto candidates = MixupGuesser().guessBytes(GetParam().bytes, 1);
    ASSERT_EQ(candidates.size(), 1U);
    EXPECT_EQ(candidates.front().reading, GetParam().reading);
    EXPECT_EQ(utf8(restoreBytes(candidates.front(), GetParam().bytes).value_or(U"")),
              "Привет, мир");
}

INSTANTIATE_TEST_SUITE_P(
    MixupGuesser, FileBytesTest,
    testing::Values(
        BytesRow{"Utf8",
                 "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, "
                 "\xD0\xBC\xD0\xB8\xD1\x80",
                 Reading::Utf8},
        BytesRow{"Windows1251", "\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0", Reading::Windows1251},
        BytesRow{"Koi8R", "\xF0\xD2\xC9\xD7\xC5\xD4, \xCD\xC9\xD2", Reading::Windows1251}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MixupGuesser, InvalidUtf8BytesAreNeverReadAsUtf8) {
    // Valid UTF-8 but for one truncated sequence at the very end.
    const std::string bytes = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\xD0";
    for (const Candidate& candidate : MixupGuesser().guessBytes(bytes, 50)) {
        EXPECT_EQ(candidate.reading, Reading::Windows1251) << candidate.chain.description();
    }
}

TEST(MixupGuesser, CodePagesAlikeOnTheStartOfATextAreToldApartByTheRest) {
    // KOI8-R and KOI8-U differ in the Ukrainian letters alone, which come late in the text.
    std::u32string text;
    while (text.size() < 600) {
        text += U"Привет, как дела сегодня? ";
    }
    text += U"Їжак і ґанок є тут.";
    std::u32string garbled;
    for (const char32_t ch : text) {
        garbled += *characterOf(CodePage::Windows1251, *byteOf(CodePage::Koi8U, ch));
    }
    const auto candidates = MixupGuesser().guess(garbled, 1);
    ASSERT_EQ(candidates.size(), 1U);
    EXPECT_EQ(candidates.front().chain.description(), "KOI8-U read as Windows-1251");
}

TEST(MixupGuesser, ALongTextIsGuessedFromItsSampleCutInsideACharacter) {
    // An odd number of ASCII characters first, so that the sample ends inside a pair.
    std::u32string text = U"x";
    while (text.size() < 3 * MixupGuesser::SampleLength) {
        text += U"РџСЂРёРІРµС‚, РјРёСЂ! ";
    }
    const auto candidates = MixupGuesser().guess(text, 1);
    ASSERT_EQ(candidates.size(), 1U);
    EXPECT_EQ(candidates.front().chain.description(), "UTF-8 read as Windows-1251");
    const auto restored = candidates.front().chain.undo(text);
    ASSERT_TRUE(restored.has_value());
    EXPECT_EQ(utf8(restored->substr(0, 14)), "xПривет, мир! ");
}

// A text as the candidates' previews must show it.
struct PreviewRow {
    const char* name;
    std::u32string text;
};

void PrintTo(const PreviewRow& row, std::ostream* stream) {
    *stream << row.name;
}

std::u32string repeated(std::u32string_view piece, std::size_t length) {
    std::u32string text;
    while (text.size() < length) {
        text += piece;
    }
    return text;
}

class CandidatePreviewTest : public testing::TestWithParam<PreviewRow> {};

// The search undoes the chains on a sample of the text, shared between chains and read anew
// through UTF-8 up to the end of a sample; each preview must still be what the chain itself
// makes of the start of the text.
TEST_P(CandidatePreviewTest, IsWhatTheChainMakesOfTheText) {
    const std::u32string& text = GetParam().text;
    const auto candidates = MixupGuesser().guess(text, 40);
    ASSERT_GE(candidates.size(), 10U);
    for (const Candidate& candidate : candidates) {
        const auto restored = candidate.chain.undo(text, Utf8Ending::MayBeCut);
        if (restored) {
            EXPECT_EQ(utf8(candidate.preview),
                      utf8(std::u32string_view(*restored).substr(0, candidate.preview.size())))
                << candidate.chain.description();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    MixupGuesser, CandidatePreviewTest,
    testing::Values(PreviewRow{"Short", U"оПХБЕР, ЛХП! рЮЙ ДЕКЮ?"},
                    // Longer than a sample, and longer still in UTF-8, where a character takes two
                    // bytes or three.
                    PreviewRow{"LongerThanASample", repeated(U"РџСЂРёРІРµС‚ — мир №5, «да»! ",
                                                             2 * MixupGuesser::SampleLength)},
                    PreviewRow{"LongCyrillic", repeated(U"Широкая электрификация южных губерний — ",
                                                        MixupGuesser::SampleLength + 100)}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// Four lines of a file, some of them garbled, and what the repair by segment finds.
struct SegmentRow {
    const char* name;
    std::string bytes;
    Reading reading;
    std::string chain;
    std::size_t restoredLines;
    std::size_t lines;
    bool wholeSuffices;
};

void PrintTo(const SegmentRow& row, std::ostream* stream) {
    *stream << row.name;
}

// Lines in UTF-8, in Windows-1251 and garbled.
const std::string Utf8Line = "Съешь же ещё этих мягких французских булок.\n";
const std::string Utf8Other = "Широкая электрификация южных губерний.\n";
// "Первая строка была испорчена." in UTF-8 read as Windows-1251, then saved as UTF-8.
const std::string PastedGarble =
    "\xD0\xA0\xD1\x9F\xD0\xA0\xC2\xB5\xD0\xA1\xD0\x82\xD0\xA0\xD0\x86\xD0\xA0\xC2\xB0\xD0\xA1"
    "\xD0\x8F \xD0\xA1\xD0\x83\xD0\xA1\xE2\x80\x9A\xD0\xA1\xD0\x82\xD0\xA0\xD1\x95\xD0\xA0\xD1"
    "\x94\xD0\xA0\xC2\xB0 \xD0\xA0\xC2\xB1\xD0\xA1\xE2\x80\xB9\xD0\xA0\xC2\xBB\xD0\xA0\xC2\xB0 "
    "\xD0\xA0\xD1\x91\xD0\xA1\xD0\x83\xD0\xA0\xD1\x97\xD0\xA0\xD1\x95\xD0\xA1\xD0\x82\xD0\xA1"
    "\xE2\x80\xA1\xD0\xA0\xC2\xB5\xD0\xA0\xD0\x85\xD0\xA0\xC2\xB0.\n";
const std::string Cp1251Line = "\xD1\xFA\xE5\xF8\xFC \xE6\xE5 \xE5\xF9\xB8 \xFD\xF2\xE8\xF5 "
                               "\xEC\xFF\xE3\xEA\xE8\xF5 \xE1\xF3\xEB\xEE\xEA.\r\n";
// "Первая строка была испорчена." in KOI8-R.
const std::string Koi8Line = "\xF0\xC5\xD2\xD7\xC1\xD1 \xD3\xD4\xD2\xCF\xCB\xC1 \xC2\xD9\xCC\xC1 "
                             "\xC9\xD3\xD0\xCF\xD2\xDE\xC5\xCE\xC1.\r\n";

const SegmentRow SegmentRows[] = {
    {"PastedLinesFirst", PastedGarble + Utf8Line + Utf8Other + Utf8Line, Reading::Utf8,
     "UTF-8 read as Windows-1251", 1, 4, false},
    {"PastedLinesSpread", Utf8Line + PastedGarble + Utf8Other + PastedGarble, Reading::Utf8,
     "UTF-8 read as Windows-1251", 2, 4, false},
    {"Koi8LinesLast", Cp1251Line + Cp1251Line + Koi8Line + Koi8Line, Reading::Windows1251,
     "KOI8-R read as Windows-1251", 2, 4, false},
    {"Koi8Throughout", Koi8Line + Koi8Line + Koi8Line, Reading::Windows1251,
     "KOI8-R read as Windows-1251", 3, 3, true},
    // A garbled phrase among right words, where the likeliest chain for the whole line makes
    // it likelier too, but only the phrase's own chain restores it. The likeliest one turns
    // the right words into a garble ("Windows-1252 read as Windows-1251"), makes no words of
    // the phrase ("Mac Cyrillic read as Windows-1251"), or turns the right words into Latin
    // ones ("Windows-1251 read as KOI8 without the eighth bit").
    {"PhraseAmongRightWords", "Открыть окно РЅР°СЃС‚СЂРѕРµРє\n", Reading::Utf8,
     "UTF-8 read as Windows-1251", 1, 1, false},
    {"PhraseBeforeRightWords", "Р’РєР»СЋС‡РёС‚СЊ в безопасном режиме\n", Reading::Utf8,
     "UTF-8 read as Windows-1251", 1, 1, false},
    {"SerbianPhraseBeforeARightWord", "бПЮРХ МЮ оригинално\n", Reading::Utf8,
     "Windows-1251 read as KOI8-R", 1, 1, false},
};

class SegmentRepairTest : public testing::TestWithParam<SegmentRow> {};

TEST_P(SegmentRepairTest, RestoresTheGarbledLinesOnly) {
    const MixupGuesser guesser;
    const auto repair =
        guesser.guessSegments(GetParam().bytes, guesser.guessBytes(GetParam().bytes));
    ASSERT_TRUE(repair.has_value());
    EXPECT_EQ(repair->chain.description(), GetParam().chain);
    EXPECT_EQ(repair->reading, GetParam().reading);
    EXPECT_EQ(repair->restoredLines, GetParam().restoredLines);
    EXPECT_EQ(repair->lines, GetParam().lines);
    EXPECT_EQ(repair->wholeSuffices, GetParam().wholeSuffices);
}

INSTANTIATE_TEST_SUITE_P(MixupGuesser, SegmentRepairTest, testing::ValuesIn(SegmentRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MixupGuesser, ARightTextNeedsNoRepairBySegment) {
    const MixupGuesser guesser;
    for (const std::string& text :
         {Utf8Line + Utf8Other, Cp1251Line + Cp1251Line, std::string("int main() {}\n"),
          // Right code that a chain of KOI8 without its eighth bit, or of a KOI-7 layout, makes
          // a little likelier than it stands, though not as a text of its own.
          std::string("REG_RSI,"),
          std::string("__MATHCALL_NARROW (__MATHCALL_NAME (sqrt), __MATHCALL_REDIR_NAME2 "
                      "(sqrt), 1);"),
          std::string("__LDBL_REDIR_DECL (warn)\n__LDBL_REDIR_DECL (vwarn)\n__LDBL_REDIR_DECL "
                      "(warnx)\n__LDBL_REDIR_DECL (vwarnx)\n__LDBL_REDIR_DECL (err)")}) {
        EXPECT_FALSE(guesser.guessSegments(text, guesser.guessBytes(text)).has_value()) << text;
    }
}

TEST(MixupGuesser, ALineIsRestoredOnlyWhenClearlyLikelier) {
    const MixupGuesser guesser;
    const MixupChain chain(Mixup{CodePage::Koi8R, CodePage::Windows1251});
    EXPECT_EQ(utf8(guesser.restoredLine(chain, U"рЕТЧБС УФТПЛБ").value_or(U"")), "Первая строка");
    EXPECT_FALSE(guesser.restoredLine(chain, U"Первая строка").has_value());
    EXPECT_FALSE(guesser.restoredLine(chain, U"plain ASCII").has_value());
}

} // namespace
