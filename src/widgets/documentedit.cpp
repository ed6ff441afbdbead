// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/documentedit.h"

#include "widgets/textmapping.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace velmora {

namespace {

// Compared a block at a time, as memcmp compares far faster than a loop over bytes.
constexpr std::size_t CompareBlock = 4096;

std::size_t commonPrefixLength(std::string_view a, std::string_view b) {
    const std::size_t shorter = std::min(a.size(), b.size());
    std::size_t length = 0;
    while (length + CompareBlock <= shorter &&
           std::memcmp(a.data() + length, b.data() + length, CompareBlock) == 0) {
        length += CompareBlock;
    }
    while (length < shorter && a[length] == b[length]) {
        ++length;
    }
    return length;
}

// At most `limit` bytes long.
std::size_t commonSuffixLength(std::string_view a, std::string_view b, std::size_t limit) {
    std::size_t length = 0;
    while (length + CompareBlock <= limit &&
           std::memcmp(a.data() + a.size() - length - CompareBlock,
                       b.data() + b.size() - length - CompareBlock, CompareBlock) == 0) {
        length += CompareBlock;
    }
    while (length < limit && a[a.size() - length - 1] == b[b.size() - length - 1]) {
        ++length;
    }
    return length;
}

bool isPairStart(std::string_view bytes, std::size_t at) {
    return at + 1 < bytes.size() && bytes[at] == '\r' && bytes[at + 1] == '\n';
}

} // namespace

DocumentEdit documentEdit(const Text& before, const Text& after) {
    const std::string_view old = before.view();
    const std::string_view now = after.view();
    const auto startsWithLineFeed = [](std::string_view bytes, std::size_t at) {
        return at < bytes.size() && bytes[at] == '\n';
    };
    const auto followsCarriageReturn = [](std::string_view bytes, std::size_t at) {
        return at > 0 && bytes[at - 1] == '\r';
    };

    std::size_t prefix = commonPrefixLength(old, now);
    if (followsCarriageReturn(old, prefix) &&
        (startsWithLineFeed(old, prefix) || startsWithLineFeed(now, prefix))) {
        --prefix;
    }
    std::size_t suffix = commonSuffixLength(old, now, std::min(old.size(), now.size()) - prefix);
    if (suffix > 0 && old[old.size() - suffix] == '\n' &&
        (followsCarriageReturn(old, old.size() - suffix) ||
         followsCarriageReturn(now, now.size() - suffix))) {
        --suffix;
    }

    // A line longer than a display block shows its later bytes in other blocks once it grows or
    // shrinks: the edit takes in the whole of such a line at either edge.
    const auto longLineAt = [](std::string_view bytes, std::size_t at) {
        return lineEnding(bytes, at) - lineBeginning(bytes, at) > DisplayBlockLength;
    };
    if (longLineAt(old, prefix) || longLineAt(now, prefix)) {
        prefix = lineBeginning(old, prefix);
    }
    if (longLineAt(old, old.size() - suffix) || longLineAt(now, now.size() - suffix)) {
        // The rest of the line is common to both, and so is where it ends.
        const std::size_t lineEnd = lineEnding(old, old.size() - suffix);
        const std::size_t next = lineEnd + (isPairStart(old, lineEnd) ? 2 : 1);
        suffix = old.size() - std::min(next, old.size());
    }
    suffix = std::min(suffix, std::min(old.size(), now.size()) - prefix);

    const std::string_view removed = old.substr(prefix, old.size() - suffix - prefix);
    const std::string_view inserted = now.substr(prefix, now.size() - suffix - prefix);
    const std::size_t start = areaDocumentLength(old.substr(0, prefix));
    const std::size_t end = start + areaDocumentLength(removed);
    return {static_cast<int>(start), static_cast<int>(end), toAreaDocument(inserted)};
}

} // namespace velmora
