// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace velmora {

// Whether `ch` would end a line or steer the terminal it is shown on: a C0 or C1 control, DEL,
// or the line or paragraph separator. What is echoed never shows one as it is.
[[nodiscard]] bool isLineOrTerminalControl(char32_t ch);

// `bytes` in single quotes for a one-line message: the characters of isLineOrTerminalControl,
// the quote and the backslash are written as C escapes (a character of several UTF-8 bytes as
// each of them, "\xe2\x80\xa8"), so that a name cannot break the line or the terminal. Bytes
// that are no UTF-8 are taken one by one, as a terminal of a single-byte code page takes them,
// to which bytes 0x80 to 0x9F are C1 controls.
[[nodiscard]] std::string quotedForMessage(std::string_view bytes);

// The system's text for the error number `error`.
[[nodiscard]] std::string systemErrorText(int error);

} // namespace velmora
