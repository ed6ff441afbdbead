// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>

namespace velmora {

// The single-byte code pages in the order of CodePage (codepage.h).
constexpr std::size_t SingleByteCodePageCount = 7;
constexpr std::size_t Windows1251StandInCount = 181;

// A character and the byte that stands for it.
struct ByteOfCharacter {
    char16_t character;
    unsigned char byte;
};

// The Unicode character of each byte, per single-byte code page.
extern const std::array<std::array<char16_t, 256>, SingleByteCodePageCount> SingleByteCharacters;
// The same pairs sorted by character, to find the byte of a character.
extern const std::array<std::array<ByteOfCharacter, 256>, SingleByteCodePageCount>
    SingleByteEncodings;
// The characters of those code pages that Windows-1251 lacks, sorted, each with the
// Windows-1251 byte that shows it.
extern const std::array<ByteOfCharacter, Windows1251StandInCount> Windows1251StandIns;

} // namespace velmora
