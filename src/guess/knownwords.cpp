// SPDX-License-Identifier: GPL-3.0-or-later
#include "guess/knownwords.h"

#include <algorithm>

namespace velmora {

namespace {

// Finds the sets that know a word by searching sorted 24-bit hashes in memory it does not own.
// fromBlocks checks that the blocks fit together, and setsOf relies on that for its bounds: the
// top 8 bits of a hash pick a bucket, the low 16 are searched for in it, and the index found also
// picks the byte of sets. A default-constructed object has only empty buckets and knows no word.
constexpr std::uint32_t StoredHashMask = 0xFFFFFF;
constexpr unsigned LowHashBits = 16;
constexpr std::uint32_t LowHashMask = (1U << LowHashBits) - 1;

// The 32-bit hash folded to the 24 bits that train.py stores.
constexpr std::uint32_t storedHashOf(std::uint32_t wordHash) {
    // 0x811C9DC5 gives 0x81 ^ 0x1C9DC5 = 0x1C9D44: bucket 0x1C, low hash 0x9D44.
    return (wordHash >> 24) ^ (wordHash & StoredHashMask);
}

} // namespace

std::optional<KnownWords>
KnownWords::fromBlocks(const std::array<std::uint32_t, Buckets>& bucketStarts,
                       std::span<const unsigned char> lowHashes,
                       std::span<const unsigned char> sets) {
    if (lowHashes.size() != sets.size() * LowHashSize) {
        return std::nullopt;
    }
    KnownWords words;
    std::copy(bucketStarts.begin(), bucketStarts.end(), words.bucketStarts_.begin());
    // The extra entry ends the last bucket, so that setsOf can read `bucket + 1` for bucket 255
    // too.
    words.bucketStarts_[Buckets] = static_cast<std::uint32_t>(sets.size());
    for (std::size_t bucket = 0; bucket < Buckets; ++bucket) {
        // Starts that never fall and end at the word count keep every search inside both spans;
        // equal neighbours make an empty bucket.
        if (words.bucketStarts_[bucket] > words.bucketStarts_[bucket + 1]) {
            return std::nullopt;
        }
    }
    words.lowHashes_ = lowHashes;
    words.sets_ = sets;
    return words;
}

std::uint8_t KnownWords::setsOf(std::uint32_t wordHash) const {
    const std::uint32_t hash = storedHashOf(wordHash);
    const std::uint32_t bucket = hash >> LowHashBits;
    const std::uint32_t lowHash = hash & LowHashMask;
    // The hashes are spread evenly, so the search looks where the hash would stand among the
    // remaining ones of its bucket: a few looks find it or its absence.
    std::size_t low = bucketStarts_[bucket];
    std::size_t high = bucketStarts_[bucket + 1];
    while (low < high) {
        const std::uint32_t first = lowHashAt(low);
        const std::uint32_t last = lowHashAt(high - 1);
        // Also keeps `lowHash - first` from wrapping and `middle` from passing `high - 1`.
        if (lowHash < first || lowHash > last) {
            return 0;
        }
        // Equal ends would divide by zero. With nine hashes from 0x1000 to 0x5000, 0x2000 is
        // looked for at 0x1000 * 8 / 0x4000 = 2 past `low`.
        const std::size_t middle =
            last == first ? low
                          : low + static_cast<std::size_t>(std::uint64_t{lowHash - first} *
                                                           (high - 1 - low) / (last - first));
        const std::uint32_t found = lowHashAt(middle);
        if (found == lowHash) {
            return sets_[middle];
        }
        // Either way `middle` itself is dropped, so the range shrinks and the loop ends.
        if (found < lowHash) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return 0;
}

std::uint16_t KnownWords::lowHashAt(std::size_t index) const {
    const unsigned char* bytes = lowHashes_.data() + index * LowHashSize;
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

} // namespace velmora
