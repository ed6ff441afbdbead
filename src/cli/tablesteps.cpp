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
    if (given.find('/') != std::string::npos ||
        std::filesystem::symlink_status(given, error).type() !=
            std::filesystem::file_type::not_found) {
        return given;
    }
    if (const auto ready = readyTables.find(given)) {
        return ready->path.string();
    }
    return given;
}

std::optional<TableStepFailure> mergeFile(const std::string& path, BuiltTable& built) {
    if (auto error = mergeTableFile(path, built)) {
        return TableStepFailure{std::move(*error)};
    }
    return std::nullopt;
}

std::optional<TableStepFailure> applyStep(const TableStep& step, const ReadyTables& readyTables,
                                          BuiltTable& built) {
    return std::visit(
        [&](const auto& command) -> std::optional<TableStepFailure> {
            using Step = std::decay_t<decltype(command)>;
            if constexpr (std::is_same_v<Step, PresetStep>) {
                applyPreset(built.table, built.cells, command.mode);
            } else if constexpr (std::is_same_v<Step, LayoutStep>) {
                applyLayoutPairs(built.table, built.cells, command.letterCase);
            } else if constexpr (std::is_same_v<Step, SubstitutionStep>) {
                applySubstitutionString(built.table, built.cells, command.text);
            } else if constexpr (std::is_same_v<Step, TableFileStep>) {
                return mergeFile(tableFilePath(command.path, readyTables), built);
            } else {
                if (const auto ready = readyTables.find(command.name)) {
                    return mergeFile(ready->path.string(), built);
                }
                return TableStepFailure{"unknown ready table " + quotedForMessage(command.name) +
                                            " for --from: " + readyTableNames(readyTables),
                                        true};
            }
            return std::nullopt;
        },
        step);
}

} // namespace

std::optional<TableStepFailure> applyTableSteps(const std::vector<TableStep>& steps,
                                                const ReadyTables& readyTables, BuiltTable& built) {
    applyPreset(built.table, built.cells, PresetMode::Simple);
    for (const TableStep& step : steps) {
        if (auto failure = applyStep(step, readyTables, built)) {
            return failure;
        }
    }
    return std::nullopt;
}

} // namespace velmora
