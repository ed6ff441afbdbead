// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/commandline.h"

#include <string_view>

namespace velmora {

// Whether a code set name, as nl_langinfo(CODESET) gives it, is UTF-8.
[[nodiscard]] bool codeSetIsUtf8(std::string_view codeSet);

// Whether the process's locale uses UTF-8: its LC_CTYPE code set, as the program set it from
// the environment at start-up. The C locale, the default of a process that set none, does not.
[[nodiscard]] bool localeIsUtf8();

// Whether the output is written in UTF-8: as asked, or for Locale when the locale uses UTF-8,
// wherever the output goes.
[[nodiscard]] bool writesUtf8(OutputEncoding encoding, bool localeUsesUtf8);
[[nodiscard]] bool writesUtf8(OutputEncoding encoding);

} // namespace velmora
