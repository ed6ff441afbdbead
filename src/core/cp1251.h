// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/text.h"

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// Windows-1251, the code page of every Text, against Unicode. Byte 0x98, which the code
// page leaves unassigned, stands for U+0098 so that it still goes both ways.

// The Unicode character of byte `code`.
[[nodiscard]] char16_t unicodeOfCp1251(unsigned char code);
// The byte of Unicode character `ch`, or nothing when Windows-1251 cannot hold it.
[[nodiscard]] std::optional<unsigned char> cp1251OfUnicode(char32_t ch);

// Every byte of `text` as its Unicode character, in UTF-16.
[[nodiscard]] std::u16string toUnicode(const Text& text);
// UTF-16 as Windows-1251: a character it cannot hold becomes "?", U+0000 is dropped.
[[nodiscard]] Text fromUnicode(std::u16string_view utf16);

} // namespace velmora
