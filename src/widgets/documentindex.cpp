// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/documentindex.h"

#include "widgets/textmapping.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace velmora {

namespace {

// The first line beginning after the line end found at or after `from`; `to` when none is
// before it. Never between the CR and the LF of a pair.
std::size_t lineBeginningAfter(std::string_view text, std::size_t from, std::size_t to) {
    const std::size_t lineEnd = text.substr(0, to).find_first_of("\r\n", from);
    if (lineEnd == std::string_view::npos) {
        return to;
    }
    const bool pair = text[lineEnd] == '\r' && lineEnd + 1 < to && text[lineEnd + 1] == '\n';
    return lineEnd + (pair ? 2 : 1);
}

} // namespace

DocumentIndex::DocumentIndex(std::string_view text, std::size_t stretchLength)
    : stretchLength_(stretchLength), stretches_(stretchesOf(text, 0, text.size())) {}

std::vector<DocumentIndex::Stretch>
DocumentIndex::stretchesOf(std::string_view text, std::size_t from, std::size_t to) const {
    std::vector<Stretch> stretches;
    while (from < to) {
        const std::size_t end =
            from + stretchLength_ >= to ? to : lineBeginningAfter(text, from + stretchLength_, to);
        stretches.push_back({end - from, areaDocumentLength(text.substr(from, end - from))});
        from = end;
    }
    return stretches;
}

std::pair<std::size_t, std::size_t> DocumentIndex::stretchHolding(std::size_t at) const {
    std::size_t begin = 0;
    for (std::size_t index = 0; index < stretches_.size(); ++index) {
        if (at < begin + stretches_[index].bytes || index + 1 == stretches_.size()) {
            return {index, begin};
        }
        begin += stretches_[index].bytes;
    }
    return {0, 0};
}

std::size_t DocumentIndex::positionOf(std::string_view text, std::size_t at) const {
    std::size_t begin = 0;
    std::size_t position = 0;
    for (const Stretch& stretch : stretches_) {
        if (at < begin + stretch.bytes) {
            break;
        }
        begin += stretch.bytes;
        position += stretch.characters;
    }
    return position + areaDocumentLength(text.substr(begin, std::min(at, text.size()) - begin));
}

std::size_t DocumentIndex::byteAt(std::string_view text, std::size_t position) const {
    std::size_t begin = 0;
    std::size_t passed = 0;
    for (const Stretch& stretch : stretches_) {
        if (position < passed + stretch.characters) {
            return begin + byteAtPosition(text.substr(begin, stretch.bytes), position - passed);
        }
        begin += stretch.bytes;
        passed += stretch.characters;
    }
    return text.size();
}

void DocumentIndex::replace(std::string_view after, std::size_t start, std::size_t removed,
                            std::size_t inserted) {
    if (stretches_.empty()) {
        stretches_ = stretchesOf(after, 0, after.size());
        return;
    }
    // The stretches from the one before the edit to the one after it are counted again: a CR
    // and an LF that the edit brings together at a stretch's edge become one line end.
    const auto [first, firstBegin] = stretchHolding(start == 0 ? 0 : start - 1);
    const auto [last, lastBegin] = stretchHolding(start + removed);
    const std::size_t oldEnd = lastBegin + stretches_[last].bytes;
    const std::size_t newEnd = oldEnd - removed + inserted;
    std::vector<Stretch> counted = stretchesOf(after, firstBegin, newEnd);
    const auto from = stretches_.begin() + static_cast<std::ptrdiff_t>(first);
    const auto to = stretches_.begin() + static_cast<std::ptrdiff_t>(last + 1);
    stretches_.insert(stretches_.erase(from, to), std::make_move_iterator(counted.begin()),
                      std::make_move_iterator(counted.end()));
}

} // namespace velmora
