// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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
    bool lowerCase = false;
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

// Auto writes UTF-8 to a terminal whose locale is UTF-8, Windows-1251 everywhere else.
enum class OutputEncoding { Cp1251, Utf8, Auto };

// What one run of velmora-convert is asked to do. Paths are the file system's bytes as
// given; no input or output path stands for the standard input or output.
struct CommandLine {
    CommandAction action = CommandAction::Convert;
    std::vector<TableStep> tableSteps;
    std::optional<std::string> inputPath;
    std::optional<std::string> outputPath;
    std::optional<std::string> saveTablePath;
    int width = 0;
    OutputEncoding encoding = OutputEncoding::Auto;
    bool importOnly = false;
    // --guess: the table is guessed from the input instead of built by the table options.
    bool guess = false;
    // --guess=whole or --guess=lines; Auto for --guess alone.
    GuessMode guessMode = GuessMode::Auto;
    // With --guess, how many candidates to list instead of writing the text; 0 writes it.
    int candidates = 0;
};

// A command line that cannot be run, with the one-line reason naming the option.
struct UsageError {
    std::string message;
};

// Reads the arguments after the program name. --help, --version and --list-tables win as
// soon as they are met; options after them are not examined. --guess refuses the options
// that build the table.
[[nodiscard]] std::variant<CommandLine, UsageError>
parseCommandLine(const std::vector<std::string>& arguments);

} // namespace velmora
