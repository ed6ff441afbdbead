// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/commandline.h"
#include "cli/readytables.h"
#include "core/memorycontrols.h"
#include "core/substitutiontable.h"

#include <optional>
#include <string>
#include <vector>

namespace velmora {

// The table and the cells as the window has them after the steps, each applied as the
// window's command of the same kind, starting from the Simple preset.
struct BuiltTable {
    SubstitutionTable table;
    MemoryControls cells;
};

// Why the steps could not all be applied, in one line.
struct TableStepFailure {
    std::string message;
    // A name that is no ready table, a fault of the command line rather than of a file.
    bool badCommandLine = false;
};

// Applies the Simple preset, then `steps` in order, to `built`. A table named without a
// folder that is no file there is looked for among `readyTables`.
[[nodiscard]] std::optional<TableStepFailure> applyTableSteps(const std::vector<TableStep>& steps,
                                                              const ReadyTables& readyTables,
                                                              BuiltTable& built);

} // namespace velmora
