#pragma once

#include <optional>

namespace velmora {

// Windows-1251, the code page of every Text, against Unicode. Byte 0x98, which the code
// page leaves unassigned, stands for U+0098 so that it still goes both ways.

// The Unicode character of byte `code`.
[[nodiscard]] char16_t unicodeOfCp1251(unsigned char code);
// The byte of Unicode character `ch`, or nothing when Windows-1251 cannot hold it.
[[nodiscard]] std::optional<unsigned char> cp1251OfUnicode(char32_t ch);

} // namespace velmora
