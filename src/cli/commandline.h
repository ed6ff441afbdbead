// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/outcome.h"
#include "core/presets.h"
#include "core/text.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace velmora {

// The options that change the table, each one step applied in the order given.
struct PresetStep {
    PresetMode mode = PresetMode::Simple;
};
struct LayoutStep {
    LetterCase letterCase = LetterCase::Capital;
};
struct SubstitutionStep {
    Text text;
};
// A table file by its name as given, bytes of the file system.
struct TableFileStep {
    std::string path;
};
// A ready table by its name, from --from.
struct ReadyTableStep {
    std::string name;
};
using TableStep =
    std::variant<PresetStep, LayoutStep, SubstitutionStep, TableFileStep, ReadyTableStep>;

enum class CommandAction { Convert, ShowHelp, ShowVersion, ListTables };

// How --guess repairs the text: Auto with one chain for the whole text when one explains it,
// else line by line; Whole always with one chain, Lines always line by line.
enum class GuessMode { Auto, Whole, Lines };

// Locale, the default, writes UTF-8 wherever the output goes when the locale uses UTF-8, and
// Windows-1251 in any other locale.
enum class OutputEncoding { Cp1251, Utf8, Locale };

// What one run of velmora-convert is asked to do. Paths are the file system's bytes as
// given; no input or output path stands for the standard input or output.
struct CommandLine {
    CommandAction action = CommandAction::Convert;
    std::vector<TableStep> tableSteps;
    // The inputs in the order given, each read as one file; at least one once parsed.
    std::vector<std::optional<std::string>> inputPaths;
    std::optional<std::string> outputPath;
    std::optional<std::string> saveTablePath;
    int width = 0;
    OutputEncoding encoding = OutputEncoding::Locale;
    bool importOnly = false;
    // --guess: the table is guessed from the input instead of built by the table options.
    bool guess = false;
    // --guess=whole or --guess=lines; Auto for --guess alone.
    GuessMode guessMode = GuessMode::Auto;
    // With --guess, how many candidates to list instead of writing the text; 0 writes it.
    int candidates = 0;
    // --in-place: each input file is replaced by its result, the old one kept under its
    // name and the suffix when there is one.
    bool inPlace = false;
    std::optional<std::string> backupSuffix;
    // With --guess: what would be done is reported, and nothing is written.
    bool dryRun = false;
};

// Reads the arguments after the program name. --help, --version and --list-tables win as
// soon as they are met; options after them are not examined. --guess refuses the options
// that build the table; -o, --candidates and a guessed --save-table take one input only. A
// command line that cannot be run fails as InvalidAnswer, with the one line naming the option
// as the reason.
[[nodiscard]] Outcome<CommandLine> parseCommandLine(const std::vector<std::string>& arguments);

} // namespace velmora
