// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/bytepieces.h"

#include <cstddef>
#include <string_view>

namespace velmora {

// chunkLines over a text that arrives in parts: what it gives for the whole text, part by
// part, written in the output's encoding. Only the length of the line still open is kept, so
// any width takes constant memory and time in proportion to the text.
class LineCutter {
public:
    // A width of 0 cuts nothing.
    explicit LineCutter(int width) : width_(width) {}

    [[nodiscard]] bool cutsNothing() const { return width_ == 0; }
    // The most bytes that cut writes for `count` characters of up to `longest` bytes each.
    [[nodiscard]] std::size_t room(std::size_t count, std::size_t longest) const;
    // Each byte of `characters` as its piece of `encoding`, one character, written from `out`
    // on into room that ends at `end`, with CR LF after each piece of the text it completes;
    // returns where the output ends. The characters are counted while they are copied.
    char* cut(std::string_view characters, const BytePieces& encoding, char* out, const char* end);
    // The CR LF of the last, shorter piece, if any.
    [[nodiscard]] std::string_view finish();

private:
    int width_;
    // Characters of the open piece already given out.
    std::size_t column_ = 0;
};

} // namespace velmora
