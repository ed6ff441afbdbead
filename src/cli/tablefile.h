// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/tablesteps.h"

#include <optional>
#include <string>

namespace velmora {

// Merges the .charset file at `path` (the file system's bytes) into the table and the
// cells, as "Открыть набор..." does, once the whole file is read; a file larger than
// MaxCharsetFileSize is refused. Nothing on success, else one line naming the table and the
// reason; the table is then unchanged.
[[nodiscard]] std::optional<std::string> mergeTableFile(const std::string& path, BuiltTable& built);

} // namespace velmora
