// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/text.h"

#include <string>

namespace velmora {

// `text` in UTF-8, each Windows-1251 byte as its Unicode character.
[[nodiscard]] std::string utf8Of(const Text& text);

} // namespace velmora
