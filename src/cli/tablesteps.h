#pragma once

#include "cli/commandline.h"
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

// Applies the Simple preset, then `steps` in order, to `built`. Nothing on success, else one
// line naming the table file that could not be read and why.
[[nodiscard]] std::optional<std::string> applyTableSteps(const std::vector<TableStep>& steps,
                                                         BuiltTable& built);

} // namespace velmora
