// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// A table installed with the program, such as koi8-r for text written in KOI8-R.
struct ReadyTable {
    std::string name;
    std::filesystem::path path;
    std::string description;
};

// The ready tables: the .charset files of a few folders, the first folder that has a name
// winning.
class ReadyTables {
public:
    explicit ReadyTables(std::vector<std::filesystem::path> folders)
        : folders_(std::move(folders)) {}

    // The folders relative to the program: <prefix>/share/velmora/tables of an installed
    // program, then the tables/ folder the build puts beside the built program.
    [[nodiscard]] static ReadyTables besideProgram();

    // The table named `name` ("koi8-r", "KOI8-R" or "koi8-r.charset").
    [[nodiscard]] std::optional<ReadyTable> find(std::string_view name) const;
    // Every ready table, by name.
    [[nodiscard]] std::vector<ReadyTable> list() const;

private:
    std::vector<std::filesystem::path> folders_;
};

// What the table of that name is for, in one line.
[[nodiscard]] std::string descriptionOfReadyTable(std::string_view name);

} // namespace velmora
