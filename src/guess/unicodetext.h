// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/text.h"

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// What a step does when the bytes end inside a UTF-8 sequence: a text cut short for a sample
// may end so, a whole text may not.
enum class Utf8Ending { Complete, MayBeCut };

// The characters of UTF-8 `bytes`, or nothing when they are not valid UTF-8 (overlong forms,
// surrogates and code points above U+10FFFF included).
[[nodiscard]] std::optional<std::u32string> decodeUtf8(std::string_view bytes,
                                                       Utf8Ending ending = Utf8Ending::Complete);
// `text` in UTF-8; a surrogate or a value above U+10FFFF becomes U+FFFD.
[[nodiscard]] std::string encodeUtf8(std::u32string_view text);

// Each byte of `text` as its Windows-1251 character.
[[nodiscard]] std::u32string unicodeOfText(const Text& text);
// Each byte of `bytes` as its Windows-1251 character, byte 0 as U+0000.
[[nodiscard]] std::u32string unicodeOfWindows1251(std::string_view bytes);

} // namespace velmora
