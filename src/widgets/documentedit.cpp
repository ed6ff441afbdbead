// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/documentedit.h"

#include "widgets/documentindex.h"
#include "widgets/textmapping.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace velmora {

namespace {

// Compared a block at a time, as memcmp compares far faster than a loop over bytes.
constexpr std::size_t CompareBlock = 4096;

// At most `limit` bytes long.
std::size_t commonPrefixLength(std::string_view a, std::string_view b, std::size_t limit) {
    const std::size_t shorter = limit;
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

bool holdsLineEnd(std::string_view bytes) {
    return bytes.find_first_of("\r\n") != std::string_view::npos;
}

bool endsWithLineEnd(std::string_view bytes) {
    return !bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r');
}

// Whether the character at `position` ends a display block at a line end: a paragraph break, but
// not the one after a continuation mark, whose line goes on in the next block.
bool lineBlockEndsAt(const DocumentView& document, int position) {
    return document.characterAt(position) == ParagraphSeparator &&
           (position == 0 || document.characterAt(position - 1) != ContinuationMark);
}

// Where the display blocks of whole lines that hold `position` begin.
int blockBeginning(const DocumentView& document, int position) {
    while (position > 0 && !lineBlockEndsAt(document, position - 1)) {
        --position;
    }
    return position;
}

// Where they end, after their last break; the document's end for its last block.
int blockEnd(const DocumentView& document, int position) {
    while (position < document.length && !lineBlockEndsAt(document, position)) {
        ++position;
    }
    return std::min(position + 1, document.length);
}

// How many bytes document positions [from, to) show, which hold whole line ends.
std::size_t bytesShown(const DocumentView& document, int from, int to) {
    QString shown(to - from, Qt::Uninitialized);
    for (int position = from; position < to; ++position) {
        shown[position - from] = QChar(document.characterAt(position));
    }
    return fromAreaDocument(shown).text.size();
}

} // namespace

DocumentEdit documentEdit(const Text& before, const Text& after, const DocumentView& document) {
    return documentEdit(before, after, document, DocumentIndex(before.view()), {});
}

DocumentEdit documentEdit(const Text& before, const Text& after, const DocumentView& document,
                          const DocumentIndex& index, UnchangedEnds known) {
    const std::string_view old = before.view();
    const std::string_view now = after.view();
    const auto startsWithLineFeed = [](std::string_view bytes, std::size_t at) {
        return at < bytes.size() && bytes[at] == '\n';
    };
    const auto followsCarriageReturn = [](std::string_view bytes, std::size_t at) {
        return at > 0 && bytes[at - 1] == '\r';
    };

    // The known ends are skipped, and the scans stay between them.
    const std::size_t shorter = std::min(old.size(), now.size());
    std::size_t prefix =
        known.prefix + commonPrefixLength(old.substr(known.prefix), now.substr(known.prefix),
                                          shorter - known.suffix - known.prefix);
    if (followsCarriageReturn(old, prefix) &&
        (startsWithLineFeed(old, prefix) || startsWithLineFeed(now, prefix))) {
        --prefix;
    }
    std::size_t suffix = known.suffix;
    suffix += commonSuffixLength(old.substr(0, old.size() - suffix),
                                 now.substr(0, now.size() - suffix), shorter - prefix - suffix);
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
    const bool longLineAtStart = longLineAt(old, prefix) || longLineAt(now, prefix);
    if (longLineAtStart) {
        prefix = lineBeginning(old, prefix);
    }
    const bool longLineAtEnd =
        longLineAt(old, old.size() - suffix) || longLineAt(now, now.size() - suffix);
    if (longLineAtEnd) {
        // The rest of the line is common to both, and so is where it ends.
        const std::size_t lineEnd = lineEnding(old, old.size() - suffix);
        const std::size_t next = lineEnd + (isPairStart(old, lineEnd) ? 2 : 1);
        suffix = old.size() - std::min(next, old.size());
    }
    suffix = std::min(suffix, std::min(old.size(), now.size()) - prefix);

    const std::string_view removed = old.substr(prefix, old.size() - suffix - prefix);
    const std::size_t insertedEnd = now.size() - suffix;
    const auto start = static_cast<int>(index.positionOf(old, prefix));
    const auto end = start + static_cast<int>(areaDocumentLength(removed));
    const std::string_view inserted = now.substr(prefix, insertedEnd - prefix);
    if (!longLineAtStart && !longLineAtEnd && !holdsLineEnd(removed) && !holdsLineEnd(inserted)) {
        // The lines stay as they were, and so do the blocks.
        return {start, end, toAreaDocument(inserted), {prefix, suffix}};
    }

    // The edit is written with the rest of the blocks it touches, which are grouped afresh. Only
    // a block that begins where the edit ends is left whole, when the edit ends a line there.
    const int from = blockBeginning(document, start);
    const std::size_t first = prefix - bytesShown(document, from, start);
    int to = end;
    std::size_t last = insertedEnd;
    const std::string_view written = now.substr(first, insertedEnd - first);
    const bool blockFollows = end == 0 || lineBlockEndsAt(document, end - 1);
    if (end < document.length &&
        (!blockFollows || (!written.empty() && !endsWithLineEnd(written)))) {
        to = blockEnd(document, end);
        last += bytesShown(document, end, to);
    }
    const FinalBreak finalBreak =
        to < document.length ? FinalBreak::EndsBlock : FinalBreak::Joinable;
    return {
        from, to, toAreaDocument(now.substr(first, last - first), finalBreak), {prefix, suffix}};
}

} // namespace velmora
