// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/tablesteps.h"

#include "cli/messagetext.h"
#include "cli/tablefile.h"
#include "core/presets.h"

#include <system_error>
#include <type_traits>
#include <variant>

namespace velmora {

namespace {

// Builds a table from the simple preset by applying the given steps in order, each to the same
// table and cells, so that a later step works on what the earlier ones left. The type of a step
// picks its action: some change the table directly, while table files and ready tables go through
// mergeTableFile, which can fail and so end the run.
std::string readyTableNames(const ReadyTables& readyTables) {
    std::string names;
    for (const ReadyTable& table : readyTables.list()) {
        names += (names.empty() ? "" : ", ") + table.name;
    }
    return names.empty() ? "none is installed" : "use " + names;
}

// A file by that name, or else a ready table by that name: "--table koi8-r" needs no folder.
std::string tableFilePath(const std::string& given, const ReadyTables& readyTables) {
    std::error_code error;
    // symlink_status does not follow a link, so a dangling one still counts as a file by that
    // name. A status that cannot be read is not not_found either, and keeps the path as given.
    if (given.find('/') != std::string::npos ||
        std::filesystem::symlink_status(given, error).type() !=
            std::filesystem::file_type::not_found) {
        return given;
    }
    if (const auto ready = readyTables.find(given)) {
        return ready->path.string();
    }
    // Neither a file nor a ready table: opening the path as given then reports the reason.
    return given;
}

Result applyStep(const TableStep& step, const ReadyTables& readyTables, BuiltTable& built) {
    return std::visit(
        [&](const auto& command) -> Result {
            using Step = std::decay_t<decltype(command)>;
            if constexpr (std::is_same_v<Step, PresetStep>) {
                applyPreset(built.table, built.cells, command.mode);
            } else if constexpr (std::is_same_v<Step, LayoutStep>) {
                applyLayoutPairs(built.table, built.cells, command.letterCase);
            } else if constexpr (std::is_same_v<Step, SubstitutionStep>) {
                applySubstitutionString(built.table, built.cells, command.text);
            } else if constexpr (std::is_same_v<Step, TableFileStep>) {
                return mergeTableFile(tableFilePath(command.path, readyTables), built);
            } else {
                // Unlike a table file step, this looks only among the ready tables, never for a
                // file in the current folder.
                if (const auto ready = readyTables.find(command.name)) {
                    return mergeTableFile(ready->path.string(), built);
                }
                return Failure(FailureKind::InvalidAnswer, command.name, 0,
                               "unknown ready table " + quotedForMessage(command.name) +
                                   " for --from: " + readyTableNames(readyTables));
            }
            return {};
        },
        step);
}

} // namespace

Result applyTableSteps(const std::vector<TableStep>& steps, const ReadyTables& readyTables,
                       BuiltTable& built) {
    applyPreset(built.table, built.cells, PresetMode::Simple);
    for (const TableStep& step : steps) {
        if (Result applied = applyStep(step, readyTables, built); !applied) {
            // The steps before the failed one stay applied in `built`.
            return applied;
        }
    }
    return {};
}

} // namespace velmora
