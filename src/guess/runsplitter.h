// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace velmora {

// A part of a line: where it starts and how many characters it holds.
struct LineSpan {
    std::size_t start = 0;
    std::size_t length = 0;

    [[nodiscard]] std::size_t end() const { return start + length; }
    friend bool operator==(const LineSpan&, const LineSpan&) = default;
};

// Words outside ASCII that only spaces and ASCII punctuation part, in the order of the line.
using WordStretch = std::vector<LineSpan>;

// The stretches of a line where a phrase pasted as garble may stand. A word is a longest run
// of characters outside ASCII: a Cyrillic text garbled by a mix-up of 8-bit code pages or
// through UTF-8 keeps its ASCII and turns every other character into one outside ASCII. An
// ASCII letter or digit ends a stretch, so that a Latin word, a number or a file's extension
// parts two stretches; a word that touches a Latin letter belongs to no stretch. A line of
// ASCII alone has none.
[[nodiscard]] std::vector<WordStretch> stretchesOf(std::u32string_view line);

} // namespace velmora
