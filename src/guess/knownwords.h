// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace velmora {

// The words that the language model knows, in sets (English, then each Cyrillic language), as
// train.py writes them: hashes of 24 bits in ascending order, split by their top 8 bits into
// buckets, where each bucket begins, and for each hash its low 16 bits, two little-endian
// bytes, and a byte of the sets that know it, bit k for set k. A word is the sequence of the
// model's symbols of its letters, so that its case does not matter.
class KnownWords {
public:
    static constexpr std::size_t Buckets = 256;
    static constexpr std::size_t LowHashSize = 2;

    KnownWords() = default;
    // The words of the buckets that begin at `bucketStarts`, or nothing when those do not fit
    // the words of `sets`. Both spans must outlive the words: the built-in model's bytes do.
    [[nodiscard]] static std::optional<KnownWords>
    fromBlocks(const std::array<std::uint32_t, Buckets>& bucketStarts,
               std::span<const unsigned char> lowHashes, std::span<const unsigned char> sets);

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
    [[nodiscard]] std::uint16_t lowHashAt(std::size_t index) const;

    // Where each bucket's hashes begin, and where the last one ends.
    std::array<std::uint32_t, Buckets + 1> bucketStarts_{};
    std::span<const unsigned char> lowHashes_;
    std::span<const unsigned char> sets_;
};

} // namespace velmora
