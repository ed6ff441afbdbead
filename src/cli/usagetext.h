// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace velmora {

// The text of --help.
[[nodiscard]] std::string_view usageText();
// The text of --version.
[[nodiscard]] std::string_view versionText();

} // namespace velmora
