#include "cli/tablesteps.h"

#include "charset/charsetfile.h"
#include "cli/filenames.h"
#include "core/presets.h"

#include <type_traits>
#include <variant>

namespace velmora {

namespace {

std::optional<std::string> readTableFile(const QString& path, BuiltTable& built) {
    switch (readCharsetFile(path, built.table, built.cells)) {
    case CharsetReadResult::Read:
        return std::nullopt;
    case CharsetReadResult::CannotOpen:
        return "cannot open table " + quotedFileName(path);
    case CharsetReadResult::ReadFailed:
        return "cannot read table " + quotedFileName(path);
    }
    return std::nullopt;
}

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
                return readTableFile(command.path, built);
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
