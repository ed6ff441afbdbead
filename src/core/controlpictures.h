// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace velmora {

// The characters that show the C0 control codes and DEL wherever Velmora shows a text: U+2400 is
// the picture of NUL, U+2401 that of code 1, and so on to U+241F; U+2421 is that of DEL.
inline constexpr char32_t NulPicture = 0x2400;
inline constexpr char32_t DeletePicture = 0x2421;

[[nodiscard]] constexpr bool hasControlPicture(char32_t ch) {
    return ch < 0x20 || ch == 0x7F;
}

// The picture of a character for which hasControlPicture holds.
[[nodiscard]] constexpr char32_t controlPictureOf(char32_t ch) {
    return ch == 0x7F ? DeletePicture : NulPicture + ch;
}

} // namespace velmora
