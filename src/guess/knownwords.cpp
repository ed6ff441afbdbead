// SPDX-License-Identifier: GPL-3.0-or-later
#include "guess/knownwords.h"

namespace velmora {

namespace {

constexpr std::uint32_t StoredHashMask = 0xFFFFFF;

// The 32-bit hash folded to the 24 bits that train.py stores.
constexpr std::uint32_t storedHashOf(std::uint32_t wordHash) {
    return (wordHash >> 24) ^ (wordHash & StoredHashMask);
}

} // namespace

std::uint8_t KnownWords::setsOf(std::uint32_t wordHash) const {
    const std::uint32_t hash = storedHashOf(wordHash);
    // The hashes are spread evenly, so the search looks where the hash would stand among the
    // remaining ones: a few looks find it or its absence.
    std::size_t low = 0;
    std::size_t high = sets_.size();
    while (low < high) {
        const std::uint32_t first = hashAt(low);
        const std::uint32_t last = hashAt(high - 1);
        if (hash < first || hash > last) {
            return 0;
        }
        const std::size_t middle =
            last == first ? low
                          : low + static_cast<std::size_t>(std::uint64_t{hash - first} *
                                                           (high - 1 - low) / (last - first));
        const std::uint32_t found = hashAt(middle);
        if (found == hash) {
            return sets_[middle];
        }
        if (found < hash) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return 0;
}

std::uint32_t KnownWords::hashAt(std::size_t index) const {
    const unsigned char* bytes = hashes_.data() + index * HashSize;
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16);
}

} // namespace velmora
