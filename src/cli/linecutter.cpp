// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/linecutter.h"

#include <algorithm>

namespace velmora {

namespace {

// Breaks encoded characters into lines of width_ characters; column_ carries over between calls of
// cut(), so text passed in pieces breaks as it would whole, and finish() ends a line left open.
constexpr std::string_view LineBreak = "\r\n";

} // namespace

std::size_t LineCutter::room(std::size_t count, std::size_t longest) const {
    // The one more is for a line an earlier call began: with width 10 and column 7, 13 characters
    // fill two lines, and 13 / 10 + 1 is 2.
    const std::size_t breaks = width_ == 0 ? 0 : count / static_cast<std::size_t>(width_) + 1;
    return count * longest + breaks * LineBreak.size();
}

char* LineCutter::cut(std::string_view characters, const BytePieces& encoding, char* out,
                      const char* end) {
    if (cutsNothing()) {
        return encoding.join(characters, out, end);
    }
    const auto width = static_cast<std::size_t>(width_);
    std::size_t start = 0;
    while (start < characters.size()) {
        const std::size_t length = std::min(width - column_, characters.size() - start);
        out = encoding.join(characters.substr(start, length), out, end);
        start += length;
        column_ += length;
        if (column_ == width) {
            out = std::copy(LineBreak.begin(), LineBreak.end(), out);
            column_ = 0;
        }
    }
    return out;
}

std::string_view LineCutter::finish() {
    // A full last line already got its break in cut(), so no second one follows.
    if (column_ == 0) {
        return {};
    }
    column_ = 0;
    return LineBreak;
}

} // namespace velmora
