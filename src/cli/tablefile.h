// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/tablesteps.h"
#include "core/outcome.h"

#include <string>

namespace velmora {

// Merges the .charset file at `path` (the file system's bytes) into the table and the
// cells, as "Открыть набор..." does, once the whole file is read; a file larger than
// MaxCharsetFileSize is refused. A failure carries the line that names the table and the
// reason; the table is then unchanged.
[[nodiscard]] Result mergeTableFile(const std::string& path, BuiltTable& built);

} // namespace velmora
