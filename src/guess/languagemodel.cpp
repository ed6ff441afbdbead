// SPDX-License-Identifier: GPL-3.0-or-later
#include "guess/languagemodel.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace velmora {

// The model file, embedded by the build from data/guess/languages.model.
extern const std::span<const unsigned char> BuiltInModel;

namespace {

constexpr std::uint8_t SpaceSymbol = 0;
constexpr std::uint8_t DigitSymbol = 1;
// Then the classes of punctuation: other signs, opening and closing ones, dashes.
constexpr std::uint8_t FirstSignSymbol = 2;
constexpr std::uint8_t EndOfSignSymbols = 6;
constexpr std::uint8_t AccentedSymbol = 6;
constexpr std::uint8_t OtherSymbol = 7;
constexpr std::uint8_t FirstLatinSymbol = 8;
constexpr std::uint8_t FirstLetterSymbol = FirstLatinSymbol + 26;
constexpr std::uint8_t SmallLetter = 1;
constexpr std::uint8_t Capital = 2;
constexpr std::size_t CaseContexts = 9;
// Past the Cyrillic block, the general punctuation and the numero sign.
constexpr char32_t TokenTableSize = 0x2200;
// The Latin letters with marks of Latin-1 and Latin Extended-A, but for × and ÷ among them.
constexpr char32_t FirstAccented = 0xC0;
constexpr char32_t EndOfAccented = 0x180;
// The case of three characters in a row, two bits each, as the model's table of case costs
// holds them.
constexpr std::size_t caseIndex(std::size_t before, std::size_t last, std::size_t letterCase) {
    return (before << 4) | (last << 2) | letterCase;
}
constexpr std::size_t CaseBits = 2;
constexpr std::size_t OneCase = (1U << CaseBits) - 1;
constexpr std::size_t TwoCases = (1U << (2 * CaseBits)) - 1;
// No letter, a small letter, a capital: the start of a word in inverted case.
constexpr std::size_t SmallThenCapitalAtWordStart = caseIndex(0, SmallLetter, Capital);
// How often a cost with a limit looks whether it has passed it, in characters.
constexpr std::size_t LimitCheckInterval = 32;
// The bit of a case cost that marks the start of an inverted word. The costs of a character,
// its own and its case's, are bytes: those of a stretch of LimitCheckInterval stay below it,
// and the count of its marks below the top.
constexpr unsigned InvertedStartBit = 24;
static_assert(LimitCheckInterval * 2 * UINT8_MAX < 1U << InvertedStartBit);
static_assert(LimitCheckInterval < 1U << (32 - InvertedStartBit));

std::uint8_t accentedCase(char32_t ch) {
    constexpr char32_t FirstLatin1Small = 0xDF;
    constexpr char32_t FirstExtended = 0x100;
    if (ch < FirstExtended) {
        return ch < FirstLatin1Small ? Capital : SmallLetter;
    }
    // Latin Extended-A pairs each capital with the small letter after it, nearly throughout.
    return ch % 2 == 0 ? Capital : SmallLetter;
}

// The quotation marks, in three families: guillemets, double and single curly marks. A left
// curly mark closes a low one and opens otherwise; a right single mark after a letter that
// closes nothing is an apostrophe.
enum class QuoteRole : std::uint8_t { Opens, Closes, ClosesElseOpens, ClosesElseApostrophe };

struct QuoteMark {
    char32_t ch;
    std::size_t family;
    QuoteRole role;
};

constexpr std::size_t QuoteFamilies = 3;
constexpr std::array<QuoteMark, 8> QuoteMarks{{
    {U'\u00AB', 0, QuoteRole::Opens},
    {U'\u00BB', 0, QuoteRole::Closes},
    {U'\u201E', 1, QuoteRole::Opens},
    {U'\u201C', 1, QuoteRole::ClosesElseOpens},
    {U'\u201D', 1, QuoteRole::Closes},
    {U'\u201A', 2, QuoteRole::Opens},
    {U'\u2018', 2, QuoteRole::ClosesElseOpens},
    {U'\u2019', 2, QuoteRole::ClosesElseApostrophe},
}};

// Counts the quotation marks of a text that find no partner.
class QuoteBalance {
public:
    // `quote`: a token's quote, 1 + the index of its mark in QuoteMarks, or 0.
    void add(std::uint8_t quote, bool afterLetter) {
        if (quote == 0) {
            return;
        }
        const QuoteMark& mark = QuoteMarks[quote - 1];
        std::uint32_t& open = open_[mark.family];
        if (mark.role == QuoteRole::Opens ||
            (mark.role == QuoteRole::ClosesElseOpens && open == 0)) {
            ++open;
        } else if (open > 0) {
            --open;
        } else if (mark.role != QuoteRole::ClosesElseApostrophe || !afterLetter) {
            ++unpairedClosings_;
        }
    }
    [[nodiscard]] std::uint32_t unpaired() const {
        return unpairedClosings_ + open_[0] + open_[1] + open_[2];
    }

private:
    std::array<std::uint32_t, QuoteFamilies> open_{};
    std::uint32_t unpairedClosings_ = 0;
};

// The states of a word as InvertedCaseWords follows it: outside a word; in a word begun with a
// small letter and followed by 0 to InvertedCapitals - 1 capitals; in an inverted word; in
// any other word.
constexpr std::uint8_t InvertedCapitals = 6;
constexpr std::uint8_t OutsideWord = 0;
constexpr std::uint8_t WordBegunSmall = 1;
constexpr std::uint8_t InvertedWord = WordBegunSmall + InvertedCapitals;
constexpr std::uint8_t OtherWord = InvertedWord + 1;

struct WordStep {
    std::uint8_t next = OutsideWord;
    std::uint8_t endsInvertedWord = 0;
};

// The next state for each state and letter case (none, small, capital).
constexpr auto WordSteps = [] {
    std::array<std::array<WordStep, 3>, OtherWord + 1> steps{};
    for (std::uint8_t state = OutsideWord; state <= OtherWord; ++state) {
        const bool begunSmall = state >= WordBegunSmall && state <= InvertedWord;
        steps[state][0] = {OutsideWord, static_cast<std::uint8_t>(state == InvertedWord)};
        steps[state][SmallLetter].next = state == OutsideWord ? WordBegunSmall : OtherWord;
        steps[state][Capital].next =
            begunSmall ? std::min<std::uint8_t>(state + 1, InvertedWord) : OtherWord;
    }
    return steps;
}();

// Counts the words of a text in inverted case: a small letter, then InvertedCapitals capitals
// or more and nothing else, as "wELOSIPED". That is how a word in sentence case comes out of a
// reading that swaps the case of every letter; text as written has few such words, and those
// short ("iOS", "mRNA", "lPARAM").
class InvertedCaseWords {
public:
    // `letterCase`: a token's case, 0 for a character that is no letter.
    void add(std::uint8_t letterCase) {
        const WordStep step = WordSteps[state_][letterCase];
        words_ += step.endsInvertedWord;
        state_ = step.next;
    }
    [[nodiscard]] std::uint32_t count() const {
        return words_ + (state_ == InvertedWord ? 1U : 0U);
    }

private:
    std::uint8_t state_ = OutsideWord;
    std::uint32_t words_ = 0;
};

// Reads the fields of the model file in order; every read past the end fails the whole parse.
class ModelReader {
public:
    explicit ModelReader(std::span<const unsigned char> bytes) : bytes_(bytes) {}

    [[nodiscard]] bool ok() const { return ok_; }
    std::uint8_t byte() { return ok_ && take(1) ? bytes_[position_ - 1] : 0; }
    char16_t utf16() {
        const std::uint8_t low = byte();
        return static_cast<char16_t>(low | (byte() << 8));
    }
    std::uint32_t uint32() {
        std::uint32_t value = 0;
        for (unsigned shift = 0; shift < 32; shift += 8) {
            value |= static_cast<std::uint32_t>(byte()) << shift;
        }
        return value;
    }
    std::span<const unsigned char> block(std::size_t size) {
        if (!take(size)) {
            return {};
        }
        return bytes_.subspan(position_ - size, size);
    }
    [[nodiscard]] bool atEnd() const { return position_ == bytes_.size(); }

private:
    bool take(std::size_t size) {
        ok_ = ok_ && bytes_.size() - position_ >= size;
        if (ok_) {
            position_ += size;
        }
        return ok_;
    }

    std::span<const unsigned char> bytes_;
    std::size_t position_ = 0;
    bool ok_ = true;
};

} // namespace

std::optional<LanguageModel> LanguageModel::fromBytes(std::span<const unsigned char> bytes) {
    ModelReader reader(bytes);
    const auto magic = reader.block(4);
    if (!reader.ok() ||
        std::string_view(reinterpret_cast<const char*>(magic.data()), 4) != "VGM4") {
        return std::nullopt;
    }
    LanguageModel model;
    model.symbolCount_ = reader.byte();
    const std::size_t letterCount = reader.byte();
    const std::size_t groupCount = reader.byte();
    if (model.symbolCount_ != FirstLetterSymbol + letterCount || groupCount == 0 ||
        groupCount > MaxGroups) {
        return std::nullopt;
    }
    model.otherToken_ = Token{OtherSymbol, 0, 0};
    model.tokens_.assign(TokenTableSize, model.otherToken_);
    for (std::size_t letter = 0; letter < letterCount; ++letter) {
        const auto symbol = static_cast<std::uint8_t>(FirstLetterSymbol + letter);
        const char16_t small = reader.utf16();
        const char16_t capital = reader.utf16();
        if (small >= TokenTableSize || capital >= TokenTableSize) {
            return std::nullopt;
        }
        model.tokens_[small] = Token{symbol, SmallLetter, 0};
        model.tokens_[capital] = Token{symbol, Capital, 0};
    }
    const std::size_t signCount = reader.byte();
    for (std::size_t i = 0; i < signCount; ++i) {
        const char16_t ch = reader.utf16();
        const std::uint8_t symbol = reader.byte();
        const std::uint8_t cost = reader.byte();
        if (ch >= TokenTableSize || symbol < FirstSignSymbol || symbol >= EndOfSignSymbols) {
            return std::nullopt;
        }
        model.tokens_[ch] = Token{symbol, 0, cost};
    }
    for (char32_t letter = 'a'; letter <= 'z'; ++letter) {
        const auto symbol = static_cast<std::uint8_t>(FirstLatinSymbol + (letter - 'a'));
        model.tokens_[letter] = Token{symbol, SmallLetter, 0};
        model.tokens_[letter - 'a' + 'A'] = Token{symbol, Capital, 0};
    }
    const std::uint8_t digitCost = reader.byte();
    for (char32_t digit = '0'; digit <= '9'; ++digit) {
        model.tokens_[digit] = Token{DigitSymbol, 0, digitCost};
    }
    const std::uint8_t accentedCost = reader.byte();
    for (char32_t ch = FirstAccented; ch < EndOfAccented; ++ch) {
        if (ch != U'\u00D7' && ch != U'\u00F7') {
            model.tokens_[ch] = Token{AccentedSymbol, accentedCase(ch), accentedCost};
        }
    }
    const std::uint8_t otherCost = reader.byte();
    model.otherToken_.ownCost = otherCost;
    for (auto& token : model.tokens_) {
        if (token.symbol == OtherSymbol) {
            token.ownCost = otherCost;
        }
    }
    // Not the no-break space: a mix-up that turns letters into it must not make them free. The
    // underscore joins the words of a program's names, as train.py counts it.
    for (const char32_t space : {U' ', U'\t', U'\n', U'\r', U'_'}) {
        model.tokens_[space] = Token{SpaceSymbol, 0, 0};
    }
    for (std::size_t i = 0; i < QuoteMarks.size(); ++i) {
        model.tokens_[QuoteMarks[i].ch].quote = static_cast<std::uint8_t>(i + 1);
    }
    const auto caseCosts = reader.block(CaseContexts * 2);
    if (!caseCosts.empty()) {
        for (std::size_t context = 0; context < CaseContexts; ++context) {
            for (const std::uint8_t letterCase : {SmallLetter, Capital}) {
                model.caseCosts_[caseIndex(context / 3, context % 3, letterCase)] =
                    caseCosts[context * 2 + letterCase - 1];
            }
        }
    }
    model.caseCosts_[SmallThenCapitalAtWordStart] |= 1U << InvertedStartBit;
    const std::size_t s = model.symbolCount_;
    for (std::size_t group = 0; group < groupCount; ++group) {
        model.trigramCosts_.push_back(reader.block(s * s * s));
    }
    model.knownWordSets_ = reader.byte();
    const std::size_t words = reader.uint32();
    std::array<std::uint32_t, KnownWords::Buckets> bucketStarts{};
    for (auto& start : bucketStarts) {
        start = reader.uint32();
    }
    const auto lowHashes = reader.block(words * KnownWords::LowHashSize);
    auto knownWords = KnownWords::fromBlocks(bucketStarts, lowHashes, reader.block(words));
    if (!knownWords || model.knownWordSets_ == 0 || model.knownWordSets_ > MaxKnownWordSets) {
        return std::nullopt;
    }
    model.knownWords_ = *std::move(knownWords);
    if (!reader.ok() || !reader.atEnd()) {
        return std::nullopt;
    }
    return model;
}

LanguageModel LanguageModel::builtIn() {
    auto model = fromBytes(BuiltInModel);
    if (!model) {
        // The build embeds the file that train.py wrote; a test reads it back.
        throw std::logic_error("the built-in language model is damaged");
    }
    return *std::move(model);
}

std::uint32_t LanguageModel::costOf(std::span<const std::uint16_t> indices,
                                    std::span<const Token> tokens) const {
    return costOfTokens(indices.size(), [&](std::size_t i) { return tokens[indices[i]]; });
}

std::uint32_t LanguageModel::costOf(std::span<const std::uint16_t> indices,
                                    std::span<const Token> tokens, std::uint32_t limit) const {
    return costOfTokens(
        indices.size(), [&](std::size_t i) { return tokens[indices[i]]; }, limit);
}

std::uint32_t LanguageModel::costOf(std::u32string_view text) const {
    return costOfTokens(text.size(), [&](std::size_t i) { return tokenOf(text[i]); });
}

std::uint32_t LanguageModel::knownWordsCredit(std::span<const std::uint16_t> indices,
                                              std::span<const Token> tokens,
                                              std::size_t length) const {
    return knownWordsCreditOf(
        indices.size(), [&](std::size_t i) { return tokens[indices[i]]; }, length);
}

std::uint32_t LanguageModel::knownWordsCredit(std::u32string_view text) const {
    return knownWordsCreditOf(
        text.size(), [&](std::size_t i) { return tokenOf(text[i]); }, text.size());
}

template <typename TokenAt>
std::uint32_t LanguageModel::knownWordsCreditOf(std::size_t count, TokenAt tokenAt,
                                                std::size_t length) const {
    // The words English knows, and for each other set those it alone knows.
    std::uint32_t english = 0;
    std::array<std::uint32_t, MaxKnownWordSets> onlyIn{};
    std::size_t wordLength = 0;
    std::uint32_t hash = KnownWords::EmptyHash;
    bool inAlphabet = true;
    const auto endWord = [&] {
        if (wordLength > 1 && inAlphabet) {
            const std::uint8_t sets = knownWords_.setsOf(hash);
            if ((sets & EnglishWords) != 0) {
                ++english;
            } else {
                for (std::size_t set = 1; set < knownWordSets_; ++set) {
                    onlyIn[set] += (sets >> set) & 1U;
                }
            }
        }
        wordLength = 0;
        hash = KnownWords::EmptyHash;
        inAlphabet = true;
    };
    for (std::size_t i = 0; i < count; ++i) {
        const Token token = tokenAt(i);
        if (token.letterCase == 0 && token.symbol != OtherSymbol) {
            endWord();
            if (i >= length) {
                break;
            }
            continue;
        }
        ++wordLength;
        inAlphabet = inAlphabet && token.symbol >= FirstLatinSymbol;
        hash = KnownWords::hashWith(hash, token.symbol);
    }
    endWord();
    return (english + *std::max_element(onlyIn.begin(), onlyIn.end())) * KnownWordCredit;
}

template <typename TokenAt>
std::uint32_t LanguageModel::costOfTokens(std::size_t count, TokenAt tokenAt,
                                          std::uint32_t limit) const {
    switch (trigramCosts_.size()) {
    case 1:
        return costOfGroups<1>(count, tokenAt, limit);
    case 2:
        return costOfGroups<2>(count, tokenAt, limit);
    case 3:
        return costOfGroups<3>(count, tokenAt, limit);
    default:
        return costOfGroups<MaxGroups>(count, tokenAt, limit);
    }
}

template <std::size_t Groups, typename TokenAt>
std::uint32_t LanguageModel::costOfGroups(std::size_t count, TokenAt tokenAt,
                                          std::uint32_t limit) const {
    const std::size_t s = symbolCount_;
    // The trigram's first two symbols as the start of its row, (before * s + last) * s, and
    // the last symbol times s, which is 0 after a space.
    std::size_t row = SpaceSymbol;
    std::size_t lastTimesS = SpaceSymbol;
    // The case of the last character and of the two before it, as caseIndex makes them.
    std::size_t cases = 0;
    std::uint32_t cost = 0;
    std::array<std::uint32_t, Groups> groupCosts{};
    QuoteBalance quotes;
    // Whether a word begins with a small letter and a capital, as every inverted word does:
    // the inverted words are counted only then, as the loop is hot and such words are rare.
    bool smallThenCapital = false;
    // Taken out of the spans once, not for every character.
    std::array<const unsigned char*, Groups> tables{};
    for (std::size_t group = 0; group < Groups; ++group) {
        tables[group] = trigramCosts_[group].data();
    }
    const auto addTrigram = [&](std::size_t trigram) {
        for (std::size_t group = 0; group < Groups; ++group) {
            groupCosts[group] += tables[group][trigram];
        }
    };
    // A copy on the stack, reached with no register of its own.
    const auto caseCosts = caseCosts_;
    const auto costSoFar = [&] {
        return cost + *std::min_element(groupCosts.begin(), groupCosts.end());
    };
    // The limit is looked at before each stretch of LimitCheckInterval characters.
    for (std::size_t start = 0; start < count; start += LimitCheckInterval) {
        if (costSoFar() > limit) {
            return costSoFar();
        }
        const std::size_t end = std::min(count, start + LimitCheckInterval);
        // The group costs of the stretch and its characters' own and case costs, with the
        // starts of inverted words counted from InvertedStartBit on, in locals of the loop.
        std::array<std::uint32_t, Groups> sums = groupCosts;
        std::uint32_t added = 0;
        for (std::size_t i = start; i < end; ++i) {
            const Token token = tokenAt(i);
            // The last two symbols, (last * s + this one): 0 for a space after a space.
            const std::size_t pair = lastTimesS + token.symbol;
            if (pair == SpaceSymbol) {
                continue;
            }
            for (std::size_t group = 0; group < Groups; ++group) {
                sums[group] += tables[group][row + token.symbol];
            }
            row = pair * s;
            lastTimesS = token.symbol * s;
            if (token.quote != 0) {
                quotes.add(token.quote, (cases & OneCase) != 0);
            }
            cases = ((cases & TwoCases) << CaseBits) | token.letterCase;
            added += token.ownCost + caseCosts[cases];
        }
        groupCosts = sums;
        cost += added & ((1U << InvertedStartBit) - 1);
        smallThenCapital = smallThenCapital || (added >> InvertedStartBit) != 0;
    }
    if (lastTimesS != SpaceSymbol) {
        addTrigram(row + SpaceSymbol);
    }
    // These only add to the cost, so that what was found so far stays a bound below it.
    cost += quotes.unpaired() * UnpairedQuoteCost;
    if (smallThenCapital) {
        InvertedCaseWords invertedWords;
        for (std::size_t i = 0; i < count; ++i) {
            invertedWords.add(tokenAt(i).letterCase);
        }
        cost += invertedWords.count() * InvertedCaseCost;
    }
    return costSoFar();
}

} // namespace velmora
