// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace velmora {

// The words that the language model knows, in sets (English, then each Cyrillic language), as
// train.py writes them: W hashes of 24 bits in ascending order, three little-endian bytes
// each, then for each hash a byte of the sets that know it, bit k for set k. A word is the
// sequence of the model's symbols of its letters, so that its case does not matter.
class KnownWords {
public:
    KnownWords() = default;
    // Both spans must outlive the words: the built-in model's bytes do.
    KnownWords(std::span<const unsigned char> hashes, std::span<const unsigned char> sets)
        : hashes_(hashes), sets_(sets) {}

    static constexpr std::size_t HashSize = 3;
    // A word's hash is built a symbol at a time, FNV-1a, from EmptyHash: `hashWith` gives that
    // of a word whose symbols before `symbol` make `hash`.
    static constexpr std::uint32_t EmptyHash = 0x811C9DC5;
    static constexpr std::uint32_t hashWith(std::uint32_t hash, std::uint8_t symbol) {
        return (hash ^ symbol) * 0x01000193U;
    }

    // The sets that know the word whose symbols make `wordHash`, bit k for set k: 0 for a word
    // none knows. A few words share a stored hash of 24 bits, so an unknown word may be taken
    // for one of them.
    [[nodiscard]] std::uint8_t setsOf(std::uint32_t wordHash) const;

private:
    [[nodiscard]] std::uint32_t hashAt(std::size_t index) const;

    std::span<const unsigned char> hashes_;
    std::span<const unsigned char> sets_;
};

} // namespace velmora
