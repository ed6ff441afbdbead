#pragma once

#include <string_view>

namespace velmora {

// The text of --help.
[[nodiscard]] std::string_view usageText();
// The text of --version.
[[nodiscard]] std::string_view versionText();

} // namespace velmora
