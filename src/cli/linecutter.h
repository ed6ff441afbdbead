// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/text.h"

#include <cstddef>

namespace velmora {

// chunkLines over a text that arrives in parts: what it gives for the whole text, part by
// part. Only the length of the line still open is kept, so any width takes constant memory
// and time in proportion to the text.
class LineCutter {
public:
    // A width of 0 cuts nothing.
    explicit LineCutter(int width) : width_(width) {}

    // `part` with CR LF after each piece that it completes.
    [[nodiscard]] Text cut(Text part);
    // The CR LF of the last, shorter piece, if any.
    [[nodiscard]] Text finish();

private:
    int width_;
    // Characters of the open piece already given out.
    std::size_t column_ = 0;
};

} // namespace velmora
