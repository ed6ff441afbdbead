// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/unicode.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// `text` as the output's bytes: UTF-8, or Windows-1251 where a character the code page lacks
// (or a C1 control code) becomes its stand-in of the ready tables, or "?" when it has none.
[[nodiscard]] std::string encodeUnicode(std::u32string_view text, bool utf8);

// Restored text as velmora-convert writes it, part by part: a zero character as "{0}", as
// a dropped file's zero byte shows, the text cut into lines of `width` characters as the
// line cutter does, then encoded. The cut counts characters, not bytes of UTF-8.
class UnicodeEncoder {
public:
    // A width of 0 cuts nothing.
    UnicodeEncoder(bool utf8, int width);

    [[nodiscard]] std::string encode(std::u32string_view part);
    // The CR LF of the last, shorter line, if any.
    [[nodiscard]] std::string finish();

private:
    [[nodiscard]] std::string encodeCut(std::u32string_view text) const;

    bool utf8_;
    int width_;
    // Characters of the open line already given out.
    std::size_t column_ = 0;
    [[nodiscard]] std::string utf8OfPlane(std::u32string_view text) const;

    // The Windows-1251 byte, or the UTF-8 form, of each character of the Basic Multilingual
    // Plane: a look-up in place of branches that the mix of letters and spaces would make
    // hard to predict.
    std::vector<char> windows1251Bytes_;
    std::vector<Utf8Sequence> utf8Sequences_;
};

} // namespace velmora
