// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace velmora {

// Small letters for the 26 Latin capitals and nothing else: names of files, code sets and
// tables compare so, where a locale's or Unicode's own rules would also fold a dotted I or a
// long s into a Latin letter.
template <typename Char> [[nodiscard]] constexpr Char asciiLower(Char ch) {
    return ch >= Char('A') && ch <= Char('Z') ? static_cast<Char>(ch + (Char('a') - Char('A')))
                                              : ch;
}

[[nodiscard]] inline std::string asciiLower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), asciiLower<char>);
    return lower;
}

} // namespace velmora
