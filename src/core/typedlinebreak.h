// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

namespace velmora {

inline constexpr char32_t LineSeparatorCharacter = 0x2028;
inline constexpr char32_t ParagraphSeparatorCharacter = 0x2029;

// A line break of text typed or pasted, as a Text holds it: "\r\n", "\n", a lone "\r" and
// U+2029 are each a line break, CR LF; U+2028 is LF.
struct TypedLineBreak {
    // The characters of the typed text it takes: none where no line break begins.
    std::size_t length = 0;
    // CR LF, or else a lone LF.
    bool crLf = false;
};

// The line break that begins with `ch`, `next` being the character after it (any character
// but LF at the end of the text).
[[nodiscard]] constexpr TypedLineBreak typedLineBreakOf(char32_t ch, char32_t next) {
    if (ch == U'\r') {
        return {next == U'\n' ? 2U : 1U, true};
    }
    if (ch == U'\n' || ch == ParagraphSeparatorCharacter) {
        return {1, true};
    }
    if (ch == LineSeparatorCharacter) {
        return {1, false};
    }
    return {};
}

} // namespace velmora
