#include "cli/tablesteps.h"

#include "cli/tablefile.h"
#include "core/presets.h"

#include <type_traits>
#include <variant>

namespace velmora {

namespace {

std::optional<std::string> applyStep(const TableStep& step, BuiltTable& built) {
    return std::visit(
        [&](const auto& command) -> std::optional<std::string> {
            using Step = std::decay_t<decltype(command)>;
            if constexpr (std::is_same_v<Step, PresetStep>) {
                applyPreset(built.table, built.cells, command.mode);
            } else if constexpr (std::is_same_v<Step, LayoutStep>) {
                applyLayoutPairs(built.table, built.cells, command.lowerCase);
            } else if constexpr (std::is_same_v<Step, SubstitutionStep>) {
                applySubstitutionString(built.table, built.cells, command.text);
            } else {
                return mergeTableFile(command.path, built);
            }
            return std::nullopt;
        },
        step);
}

} // namespace

std::optional<std::string> applyTableSteps(const std::vector<TableStep>& steps, BuiltTable& built) {
    applyPreset(built.table, built.cells, PresetMode::Simple);
    for (const TableStep& step : steps) {
        if (auto error = applyStep(step, built)) {
            return error;
        }
    }
    return std::nullopt;
}

} // namespace velmora
