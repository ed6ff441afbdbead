// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/commandline.h"

namespace velmora {

// Whether the locale the variables name is a UTF-8 one: the first set of LC_ALL, LC_CTYPE
// and LANG decides, as for the C library; none set is the C locale, which is not.
[[nodiscard]] bool localeIsUtf8(const char* lcAll, const char* lcCtype, const char* lang);

// Whether the output is written in UTF-8: as asked, or for Auto when it goes to a terminal
// and the environment's locale is UTF-8.
[[nodiscard]] bool writesUtf8(OutputEncoding encoding, bool toTerminal);

} // namespace velmora
