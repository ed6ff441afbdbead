// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/tablesteps.h"

#include <optional>
#include <string>

namespace velmora {

// No real table comes near this size; a larger file, or an endless one such as /dev/zero,
// is refused rather than read without bound.
inline constexpr std::size_t MaxTableFileSize = std::size_t{64} << 20;

// Merges the .charset file at `path` (the file system's bytes) into the table and the
// cells, as "Открыть набор..." does, once the whole file is read. Nothing on success, else
// one line naming the table and the reason; the table is then unchanged.
[[nodiscard]] std::optional<std::string> mergeTableFile(const std::string& path, BuiltTable& built);

} // namespace velmora
