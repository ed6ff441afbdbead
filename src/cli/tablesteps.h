// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/commandline.h"
#include "cli/readytables.h"
#include "core/memorycontrols.h"
#include "core/outcome.h"
#include "core/substitutiontable.h"

#include <vector>

namespace velmora {

// The table and the cells as the window has them after the steps, each applied as the
// window's command of the same kind, starting from the Simple preset.
struct BuiltTable {
    SubstitutionTable table;
    MemoryControls cells;
};

// Applies the Simple preset, then `steps` in order, to `built`. A table named without a
// folder that is no file there is looked for among `readyTables`. A failure carries its line
// in the reason: a file that cannot be read, or, as InvalidAnswer, a name of --from that is
// no ready table, a fault of the command line rather than of a file.
[[nodiscard]] Result applyTableSteps(const std::vector<TableStep>& steps,
                                     const ReadyTables& readyTables, BuiltTable& built);

} // namespace velmora
