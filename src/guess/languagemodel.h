// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace velmora {

// A character trigram model of Russian and Ukrainian text (trained by data/guess/train.py).
// Each Cyrillic letter is a symbol of its own; spaces, digits, punctuation, Latin letters and
// all other characters are one class each, whose members add their own cost within the class:
// a Latin letter after the Latin letter before it, any other after nothing. Letter case is
// scored apart, after the case of the two characters before.
// Costs are -log2 of a probability in eighths of a bit: the lower, the likelier.
class LanguageModel {
public:
    // What the model sees of one character.
    struct Token {
        std::uint8_t symbol = 0;
        // 0 for a character that is no letter, 1 for a small letter, 2 for a capital.
        std::uint8_t letterCase = 0;
        // 1 to 26 for the Latin letters a to z in either case, 0 for any other character.
        std::uint8_t latinLetter = 0;
        // The cost of the character within its class; for a Latin letter it depends on the
        // letter before and is kept by the model.
        std::uint16_t ownCost = 0;
    };

    // The model in the file format train.py writes, or nothing when `bytes` are not one.
    [[nodiscard]] static std::optional<LanguageModel>
    fromBytes(std::span<const unsigned char> bytes);
    // The model built into the library.
    [[nodiscard]] static LanguageModel builtIn();

    [[nodiscard]] Token tokenOf(char32_t ch) const;
    // The cost of the text whose character i is tokens[indices[i]], from a word boundary to a
    // word boundary. Runs of spaces count as one space.
    [[nodiscard]] std::uint32_t costOf(std::span<const std::uint16_t> indices,
                                       std::span<const Token> tokens) const;
    [[nodiscard]] std::uint32_t costOf(std::u32string_view text) const;

private:
    LanguageModel() = default;
    template <typename TokenAt>
    [[nodiscard]] std::uint32_t costOfTokens(std::size_t count, TokenAt tokenAt) const;

    std::size_t symbolCount_ = 0;
    std::span<const unsigned char> trigramCosts_;
    std::vector<std::uint8_t> caseCosts_;
    // 27 rows of 26: a Latin letter after no Latin letter, after a, ..., after z.
    std::vector<std::uint8_t> latinCosts_;
    // Tokens of the characters below TokenTableSize; any character above is of the "other" class.
    std::vector<Token> tokens_;
    Token otherToken_;
};

} // namespace velmora
