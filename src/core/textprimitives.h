// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/text.h"

#include <cstddef>
#include <cstdint>

namespace velmora {

// The primitives every other part of Velmora builds on. Positions are 1-based;
// every argument has a defined result and none of them fails.

// The one-character Text of the low 8 bits of `code`; the empty Text for 0.
[[nodiscard]] Text charOf(std::int64_t code);
// The first byte as 0 to 255; 0 for the empty Text.
[[nodiscard]] int codeOf(const Text& text);
// At most `length` characters from position `start`. A start below 1 counts as 1
// (without shortening the length), a negative length as 0.
[[nodiscard]] Text mid(const Text& text, std::int32_t start, std::int32_t length);
// The characters from position `start` to the end.
[[nodiscard]] Text midToEnd(const Text& text, std::int32_t start);
// Without the spaces (byte 32 only) at either end.
[[nodiscard]] Text trimSpaces(const Text& text);
// Each of the 73 upper-case letters of Windows-1251 replaced by its lower-case partner.
[[nodiscard]] Text toLowerCp1251(const Text& text);
// The lower-case partner of one byte, or the byte itself.
[[nodiscard]] unsigned char toLowerCp1251(unsigned char code);
// The number at the start of `text`: blanks, a sign, "$" for hexadecimal or "%" for
// binary, then digits; wraps modulo 2^64 and is 0 when no digit follows.
[[nodiscard]] std::int64_t parseInteger(const Text& text);
// The signed decimal digits of `value`.
[[nodiscard]] Text formatDecimal(std::int64_t value);
// Exactly `width` characters: `text` cut on the right or filled on the left.
[[nodiscard]] Text padLeft(const Text& text, std::int32_t width, char fill);
// `text` cut into pieces of `n` characters, each followed by CR LF; `n` is at least 1.
[[nodiscard]] Text chunkLines(const Text& text, std::int32_t n);
// chunkLines written into `result`'s own buffer, which is replaced only when too small; `result`
// is not `text`.
void chunkLinesInto(Text& result, const Text& text, std::int32_t n);
// The length of chunkLines of a text of `size` characters, worked out without building it.
[[nodiscard]] std::size_t chunkedSize(std::size_t size, std::int32_t n);

} // namespace velmora
