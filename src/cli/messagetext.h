// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace velmora {

// `bytes` in single quotes for a one-line message: control characters, the quote and the
// backslash are written as C escapes, so that a name cannot break the line or the terminal.
[[nodiscard]] std::string quotedForMessage(std::string_view bytes);

// The system's text for the error number `error`.
[[nodiscard]] std::string systemErrorText(int error);

} // namespace velmora
