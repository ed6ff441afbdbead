// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>

namespace velmora {

// The single-byte code pages after Windows-1251, in the order of CodePage (codepage.h).
// Windows-1251 is the code page of every Text and has its table in core (core/cp1251.h).
constexpr std::size_t TabledCodePageCount = 6;
constexpr std::size_t Windows1251StandInCount = 181;

// A character and the byte that stands for it.
struct ByteOfCharacter {
    char16_t character;
    unsigned char byte;
};

// The Unicode character of each byte, per single-byte code page.
extern const std::array<std::array<char16_t, 256>, TabledCodePageCount> SingleByteCharacters;
// The same pairs sorted by character, to find the byte of a character.
extern const std::array<std::array<ByteOfCharacter, 256>, TabledCodePageCount> SingleByteEncodings;
// The characters of those code pages that Windows-1251 lacks, sorted, each with the
// Windows-1251 byte that shows it.
extern const std::array<ByteOfCharacter, Windows1251StandInCount> Windows1251StandIns;

} // namespace velmora
