// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace velmora {

// `line` and a line end on the standard error, in one write so that lines of separate
// processes do not mix.
void writeDiagnostic(std::string_view line);

// A file's name as a line of its own shows it: as given, or quoted with escapes when it holds
// control characters that would break the line or command the terminal.
[[nodiscard]] std::string shownName(std::string_view path);

// "velmora-convert: " and the one line of what failed, on the standard error.
void reportFailure(std::string_view message);

} // namespace velmora
