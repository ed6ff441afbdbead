// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/text.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

// The UTF-8 form of one character: one to four bytes.
struct Utf8Sequence {
    std::array<char, 4> bytes{};
    std::uint8_t length = 0;

    [[nodiscard]] std::string_view view() const { return {bytes.data(), length}; }
};

// `ch` in UTF-8; a surrogate or a value above U+10FFFF, which UTF-8 cannot hold, as U+FFFD.
[[nodiscard]] Utf8Sequence utf8SequenceOf(char32_t ch);
// Each character of `text` in UTF-8, as utf8SequenceOf writes it.
[[nodiscard]] std::string utf8Of(std::u32string_view text);
// `text` in UTF-8, each Windows-1251 byte as its Unicode character.
[[nodiscard]] std::string utf8Of(const Text& text);

} // namespace velmora
