// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "guess/knownwords.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace velmora {

// A character trigram model of the Cyrillic languages and English (trained by
// data/guess/train.py). Each Cyrillic letter and each Latin letter a to z is a symbol of its
// own; spaces (the underscore among them), digits, opening signs, closing signs, dashes, other
// punctuation, Latin letters with a mark and all other characters are one class each, whose
// members add their own cost within the class. Letter case is scored apart, after the case of
// the two characters before. Each group of languages has trigrams of its own, and a text costs
// what its likeliest group says. A quotation mark that opens and never closes, or closes and
// never opened, costs UnpairedQuoteCost on top. Costs are -log2 of a probability in eighths of
// a bit: the lower, the likelier.
class LanguageModel {
public:
    // What the model sees of one character; eight bytes, which an index into the tokens of a
    // text reaches with no multiplication.
    struct alignas(8) Token {
        std::uint8_t symbol = 0;
        // 0 for a character that is no letter, 1 for a small letter, 2 for a capital.
        std::uint8_t letterCase = 0;
        // The cost of the character within its class.
        std::uint16_t ownCost = 0;
        // Which quotation mark the character is: 0 for none.
        std::uint8_t quote = 0;
    };

    // The model in the file format train.py writes, or nothing when `bytes` are not one.
    [[nodiscard]] static std::optional<LanguageModel>
    fromBytes(std::span<const unsigned char> bytes);
    // The model built into the library.
    [[nodiscard]] static LanguageModel builtIn();

    // What a quotation mark left unpaired costs: in text as written quotation marks come in
    // pairs, while a mix-up that turns a capital into one leaves it alone before the word.
    static constexpr std::uint32_t UnpairedQuoteCost = 8 * 12;
    // What a word in inverted case costs on top: a small letter, then six capitals or more, as
    // "wELOSIPED" for "Велосипед". A reading that swaps the case of every letter turns sentence
    // case into it.
    static constexpr std::uint32_t InvertedCaseCost = 8 * 12;
    // What a word of two letters or more that the model knows takes off the cost of a text
    // as a whole. A mix-up that changes a letter or two of a word may leave its trigrams as
    // likely as before, as "Фохранить" for "Сохранить", but seldom makes a word that is
    // written.
    static constexpr std::uint32_t KnownWordCredit = 8 * 8;

    // Defined here, as the guesser looks up every distinct character of each text it scores.
    [[nodiscard]] Token tokenOf(char32_t ch) const {
        return ch < tokens_.size() ? tokens_[ch] : otherToken_;
    }
    // The cost of the text whose character i is tokens[indices[i]], from a word boundary to a
    // word boundary. Runs of spaces count as one space.
    [[nodiscard]] std::uint32_t costOf(std::span<const std::uint16_t> indices,
                                       std::span<const Token> tokens) const;
    [[nodiscard]] std::uint32_t costOf(std::u32string_view text) const;
    // The same, unless the start of the text already costs more than `limit`: then what the
    // start costs, which is more than `limit` and no more than the whole text costs. Every
    // character adds to the cost, so the start of a text never costs more than all of it.
    [[nodiscard]] std::uint32_t costOf(std::span<const std::uint16_t> indices,
                                       std::span<const Token> tokens, std::uint32_t limit) const;
    // What the words of the text that the model knows take off its cost, KnownWordCredit
    // each: the words of English and of the one Cyrillic language that knows most of them. A
    // word is a run of letters and of other characters that are no sign, digit or space; one
    // that holds a character out of the model's alphabet is not known. Only the words that
    // begin within the first `length` characters count.
    [[nodiscard]] std::uint32_t knownWordsCredit(std::span<const std::uint16_t> indices,
                                                 std::span<const Token> tokens,
                                                 std::size_t length) const;
    [[nodiscard]] std::uint32_t knownWordsCredit(std::u32string_view text) const;

private:
    LanguageModel() = default;
    template <typename TokenAt>
    [[nodiscard]] std::uint32_t knownWordsCreditOf(std::size_t count, TokenAt tokenAt,
                                                   std::size_t length) const;
    template <typename TokenAt>
    [[nodiscard]] std::uint32_t costOfTokens(std::size_t count, TokenAt tokenAt,
                                             std::uint32_t limit = UINT32_MAX) const;
    // The same with the number of groups known to the compiler, which keeps their costs in
    // registers.
    template <std::size_t Groups, typename TokenAt>
    [[nodiscard]] std::uint32_t costOfGroups(std::size_t count, TokenAt tokenAt,
                                             std::uint32_t limit) const;

    static constexpr std::size_t MaxGroups = 4;
    // The sets of known words, bit k of a word's sets for set k: English, then the languages.
    static constexpr std::size_t MaxKnownWordSets = 8;
    static constexpr std::uint8_t EnglishWords = 1;

    std::size_t symbolCount_ = 0;
    // One table for each group of languages.
    std::vector<std::span<const unsigned char>> trigramCosts_;
    // What a character's case costs after the case of the two before it, at
    // (before << 4) | (last << 2) | case: one look-up for every character, 0 for no letter.
    // High above the cost, a bit marks a small letter and a capital at the start of a word,
    // which a sum of the costs of a few characters counts on the way.
    std::array<std::uint32_t, 64> caseCosts_{};
    // Tokens of the characters below TokenTableSize; any character above is of the "other" class.
    std::vector<Token> tokens_;
    Token otherToken_;
    KnownWords knownWords_;
    std::size_t knownWordSets_ = 0;
};

} // namespace velmora
