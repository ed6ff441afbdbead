#pragma once

#include "core/text.h"

namespace velmora {

// chunkLines over a text that arrives in parts: what it gives for the whole text, piece by
// piece, as soon as each piece is complete.
class LineCutter {
public:
    // A width of 0 cuts nothing.
    explicit LineCutter(int width) : width_(width) {}

    // The complete pieces, each with its CR LF, that `part` finishes; the rest waits.
    [[nodiscard]] Text cut(Text part);
    // The last, shorter piece with its CR LF, if any.
    [[nodiscard]] Text finish();

private:
    int width_;
    Text rest_;
};

} // namespace velmora
