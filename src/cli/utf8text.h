// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/text.h"

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// `text` in UTF-8, each Windows-1251 byte as its Unicode character.
[[nodiscard]] std::string utf8Of(const Text& text);

// What the guesser's decodeUtf8 and encodeUtf8 give for a complete text, in one pass into
// memory sized beforehand: a whole file's restored text goes through these.
// The characters of UTF-8 `bytes`, or nothing when they are not valid UTF-8.
[[nodiscard]] std::optional<std::u32string> unicodeOfUtf8(std::string_view bytes);
// `text` in UTF-8; a surrogate or a value above U+10FFFF becomes U+FFFD.
[[nodiscard]] std::string utf8OfUnicode(std::u32string_view text);

} // namespace velmora
