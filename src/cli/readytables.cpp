// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/readytables.h"

#include "core/asciicase.h"

#include <array>
#include <map>
#include <system_error>
#include <utility>

namespace velmora {

namespace {

// Finds the .charset files installed with the program and pairs each with a one-line description.
// besideProgram derives the folders from the path of the running executable; find and list then
// walk them in that order, so that an earlier folder wins over a later one. The folders are read
// anew on each call.
constexpr std::string_view Extension = ".charset";

struct Description {
    std::string_view name;
    std::string_view text;
};

// The one place that says what each ready table is for; a table added to tables/ without a
// line here is listed with a plain one.
constexpr std::array<Description, 6> Descriptions{{
    {"cp866", "text from DOS and the Windows console (CP866)"},
    {"iso-8859-5", "ISO 8859-5 text, from old Unix systems"},
    {"koi8-7bit", "KOI8 text that lost its eighth bit: Cyrillic shown as Latin letters"},
    {"koi8-r", "Russian text from Unix, old e-mail and news (KOI8-R)"},
    {"koi8-u", "Ukrainian and Russian text in KOI8-U"},
    {"mac-cyrillic", "text from the classic Mac OS (Mac Cyrillic)"},
}};

// The name a user gives, as the file names are written: small letters, no extension.
std::string tableNameOf(std::string_view given) {
    // Lowering comes first so that the extension matches in any case: "KOI8-R.CHARSET" becomes
    // "koi8-r.charset", then "koi8-r".
    std::string name = asciiLower(given);
    if (name.ends_with(Extension)) {
        name.resize(name.size() - Extension.size());
    }
    return name;
}

std::filesystem::path programFolder() {
    std::error_code error;
    // With the error code a link that cannot be read does not throw; the empty path returned
    // instead makes besideProgram search no folder.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path();
}

} // namespace

std::string descriptionOfReadyTable(std::string_view name) {
    for (const Description& description : Descriptions) {
        if (description.name == name) {
            return std::string(description.text);
        }
    }
    return "text written in " + std::string(name);
}

ReadyTables ReadyTables::besideProgram() {
    const std::filesystem::path folder = programFolder();
    if (folder.empty()) {
        return ReadyTables({});
    }
    return ReadyTables({folder / VELMORA_TABLES_FROM_PROGRAM, folder / "tables"});
}

std::optional<ReadyTable> ReadyTables::find(std::string_view name) const {
    const std::string wanted = tableNameOf(name);
    // A name with a slash would be a path, not a file of these folders. A given ".charset" is
    // empty once its extension is cut.
    if (wanted.empty() || wanted.find('/') != std::string::npos) {
        return std::nullopt;
    }
    for (const std::filesystem::path& folder : folders_) {
        const std::filesystem::path path = folder / (wanted + std::string(Extension));
        std::error_code error;
        // A missing folder or an error counts as no file here, and the next folder is tried.
        if (std::filesystem::is_regular_file(path, error)) {
            return ReadyTable{wanted, path, descriptionOfReadyTable(wanted)};
        }
    }
    return std::nullopt;
}

std::vector<ReadyTable> ReadyTables::list() const {
    std::map<std::string, std::filesystem::path> found;
    for (const std::filesystem::path& folder : folders_) {
        std::error_code error;
        // A folder that is missing or fails midway ends only its own loop: the tables found so far
        // stay and the next folder is still read.
        for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
             entry.increment(error)) {
            const std::filesystem::path& path = entry->path();
            std::error_code typeError;
            if (path.extension() == Extension && entry->is_regular_file(typeError)) {
                // try_emplace keeps a path already there, so the earlier folder wins as in find;
                // the map also sorts the names.
                found.try_emplace(path.stem().string(), path);
            }
        }
    }
    std::vector<ReadyTable> tables;
    for (auto& [name, path] : found) {
        tables.push_back({name, path, descriptionOfReadyTable(name)});
    }
    return tables;
}

} // namespace velmora
