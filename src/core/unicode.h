// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/text.h"

#include <array>
#include <cstddef>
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

// The length of the UTF-8 sequence that `lead` opens, or 0 for a byte that opens none: a
// continuation byte, a lead of an overlong form (0xC0, 0xC1) or of a value above U+10FFFF.
[[nodiscard]] constexpr std::size_t utf8SequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 0;
}

// `ch` in UTF-8; a surrogate or a value above U+10FFFF, which UTF-8 cannot hold, as U+FFFD.
[[nodiscard]] Utf8Sequence utf8SequenceOf(char32_t ch);
// Each character of `text` in UTF-8, as utf8SequenceOf writes it.
[[nodiscard]] std::string utf8Of(std::u32string_view text);
// `text` in UTF-8, each Windows-1251 byte as its Unicode character.
[[nodiscard]] std::string utf8Of(const Text& text);

} // namespace velmora
