// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commandline.h"

#include "cli/messagetext.h"
#include "core/cp1251.h"

#include <QString>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string_view>
#include <system_error>
#include <utility>

namespace velmora {

// A hand-written loop rather than QCommandLineParser: the options that change the table
// take effect in the order given, and QCommandLineParser keeps the values of each option
// apart, losing the order between different options.

namespace {

enum class OptionId {
    Help,
    Version,
    Preset,
    Layout,
    Substitution,
    Table,
    From,
    ListTables,
    Encoding,
    Width,
    SaveTable,
    Utf8,
    Output,
    ImportOnly,
    Guess,
    Candidates,
    InPlace,
    DryRun
};

// Whether an option takes a value: always, never, or only written after "=" in its argument.
enum class Value { None, Required, Attached };

struct KnownOption {
    std::string_view name;
    OptionId id;
    Value value;
};

constexpr KnownOption Options[] = {
    {"--help", OptionId::Help, Value::None},
    {"-h", OptionId::Help, Value::None},
    {"--version", OptionId::Version, Value::None},
    {"--preset", OptionId::Preset, Value::Required},
    {"--layout", OptionId::Layout, Value::Required},
    {"--substitution", OptionId::Substitution, Value::Required},
    {"--table", OptionId::Table, Value::Required},
    {"--from", OptionId::From, Value::Required},
    {"--list-tables", OptionId::ListTables, Value::None},
    {"--encoding", OptionId::Encoding, Value::Required},
    {"--width", OptionId::Width, Value::Required},
    {"--save-table", OptionId::SaveTable, Value::Required},
    {"--utf8", OptionId::Utf8, Value::None},
    {"--import-only", OptionId::ImportOnly, Value::None},
    {"--guess", OptionId::Guess, Value::Attached},
    {"--candidates", OptionId::Candidates, Value::Required},
    {"--in-place", OptionId::InPlace, Value::Attached},
    {"--dry-run", OptionId::DryRun, Value::None},
    {"-o", OptionId::Output, Value::Required},
    {"--output", OptionId::Output, Value::Required},
};

const KnownOption* findOption(std::string_view name) {
    for (const KnownOption& known : Options) {
        if (known.name == name) {
            return &known;
        }
    }
    return nullptr;
}

std::string quoted(std::string_view text) {
    return quotedForMessage(text);
}

// The option's name and the value written into the same argument, if any: "--width=5",
// or "-ofile" for the one short option with a value.
struct SplitArgument {
    std::string_view name;
    std::optional<std::string_view> attachedValue;
};

SplitArgument splitArgument(std::string_view argument) {
    if (argument.starts_with("--")) {
        const std::size_t equals = argument.find('=');
        if (equals != std::string_view::npos) {
            return {argument.substr(0, equals), argument.substr(equals + 1)};
        }
        return {argument, std::nullopt};
    }
    if (argument.starts_with("-o") && argument.size() > 2) {
        return {"-o", argument.substr(2)};
    }
    return {argument, std::nullopt};
}

std::optional<PresetMode> presetNamed(std::string_view name) {
    if (name == "simple") {
        return PresetMode::Simple;
    }
    if (name == "strip-controls") {
        return PresetMode::StripControls;
    }
    if (name == "strip-controls-keep-breaks") {
        return PresetMode::StripControlsKeepBreaks;
    }
    return std::nullopt;
}

std::optional<OutputEncoding> encodingNamed(std::string_view name) {
    if (name == "cp1251") {
        return OutputEncoding::Cp1251;
    }
    if (name == "utf8") {
        return OutputEncoding::Utf8;
    }
    // The name of the default in earlier versions, kept for the scripts that give it.
    if (name == "auto") {
        return OutputEncoding::Locale;
    }
    return std::nullopt;
}

// A count is plain decimal digits: no sign, no blanks, at most the largest 32-bit count.
std::optional<int> countOf(std::string_view digits) {
    std::uint64_t value = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value);
    if (digits.empty() || error != std::errc{} || stop != end ||
        value > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

// The terminal's text as Windows-1251; a character the code page lacks becomes "?".
Text textOfArgument(std::string_view argument) {
    const QString unicode =
        QString::fromLocal8Bit(argument.data(), static_cast<qsizetype>(argument.size()));
    return fromUnicode(std::u16string_view(reinterpret_cast<const char16_t*>(unicode.utf16()),
                                           static_cast<std::size_t>(unicode.size())));
}

// A command line that cannot be run: the arguments ask for nothing that can be done, and the
// reason is the one line that names the option.
Failure usageError(std::string line) {
    return Failure(FailureKind::InvalidAnswer, {}, 0, std::move(line));
}

// Stdin and stdout are named "-" or left out; both become no path.
std::optional<std::string> streamPathOf(std::string_view argument) {
    if (argument == "-") {
        return std::nullopt;
    }
    return std::string(argument);
}

// Applies one option with its value; the reason when the value is refused.
Result applyOption(OptionId id, std::string_view value, CommandLine& line) {
    switch (id) {
    case OptionId::Help:
        line.action = CommandAction::ShowHelp;
        break;
    case OptionId::Version:
        line.action = CommandAction::ShowVersion;
        break;
    case OptionId::Preset:
        if (const auto mode = presetNamed(value)) {
            line.tableSteps.emplace_back(PresetStep{*mode});
            break;
        }
        return usageError("unknown preset " + quoted(value) +
                          " for --preset: use simple, strip-controls or "
                          "strip-controls-keep-breaks");
    case OptionId::Layout:
        if (value != "upper" && value != "lower") {
            return usageError("unknown layout " + quoted(value) +
                              " for --layout: use upper or lower");
        }
        line.tableSteps.emplace_back(
            LayoutStep{value == "lower" ? LetterCase::Small : LetterCase::Capital});
        break;
    case OptionId::Substitution:
        line.tableSteps.emplace_back(SubstitutionStep{textOfArgument(value)});
        break;
    case OptionId::Table:
        line.tableSteps.emplace_back(TableFileStep{std::string(value)});
        break;
    case OptionId::From:
        line.tableSteps.emplace_back(ReadyTableStep{std::string(value)});
        line.importOnly = true;
        break;
    case OptionId::ListTables:
        line.action = CommandAction::ListTables;
        break;
    case OptionId::Encoding:
        if (const auto encoding = encodingNamed(value)) {
            line.encoding = *encoding;
            break;
        }
        return usageError("unknown encoding " + quoted(value) +
                          " for --encoding: use cp1251 or utf8");
    case OptionId::Width:
        if (const auto width = countOf(value)) {
            line.width = *width;
            break;
        }
        return usageError("bad width " + quoted(value) +
                          " for --width: use a whole number from 0 (0 for no cutting)");
    case OptionId::SaveTable:
        line.saveTablePath = std::string(value);
        break;
    case OptionId::Utf8:
        line.encoding = OutputEncoding::Utf8;
        break;
    case OptionId::ImportOnly:
        line.importOnly = true;
        break;
    case OptionId::Output:
        line.outputPath = streamPathOf(value);
        break;
    case OptionId::Guess:
        line.guess = true;
        if (value.empty()) {
            line.guessMode = GuessMode::Auto;
        } else if (value == "whole" || value == "lines") {
            line.guessMode = value == "whole" ? GuessMode::Whole : GuessMode::Lines;
        } else {
            return usageError("unknown mode " + quoted(value) + " for --guess: use whole or lines");
        }
        break;
    case OptionId::Candidates:
        if (const auto count = countOf(value); count && *count > 0) {
            line.candidates = *count;
            break;
        }
        return usageError("bad count " + quoted(value) +
                          " for --candidates: use a whole number from 1");
    case OptionId::InPlace:
        line.inPlace = true;
        // An empty suffix would name the file itself: it keeps no copy.
        line.backupSuffix =
            value.empty() ? std::nullopt : std::optional<std::string>(std::string(value));
        break;
    case OptionId::DryRun:
        line.dryRun = true;
        break;
    }
    return {};
}

bool isOption(std::string_view argument) {
    return argument.size() > 1 && argument.front() == '-';
}

// The options that build the table: --guess finds the table itself and takes none of them.
bool buildsTheTable(OptionId id) {
    return id == OptionId::Preset || id == OptionId::Layout || id == OptionId::Substitution ||
           id == OptionId::Table || id == OptionId::From || id == OptionId::ImportOnly;
}

// What the options say together that each one alone cannot: --guess without the options
// that build the table, --candidates only with --guess and not cut by --width.
Result checkGuessOptions(const CommandLine& line, std::optional<std::string_view> tableOption) {
    if (line.guess && tableOption) {
        return usageError("--guess cannot be used with " + quoted(*tableOption) +
                          ": the guess chooses the table itself");
    }
    if (line.candidates > 0 && !line.guess) {
        return usageError("--candidates lists the candidates of --guess: add --guess");
    }
    if (line.candidates > 0 && line.width > 0) {
        return usageError("--width cuts the text, not the list of --candidates");
    }
    return {};
}

bool namesTheStandardInput(const CommandLine& line) {
    return line.inputPaths.empty() ||
           std::any_of(line.inputPaths.begin(), line.inputPaths.end(),
                       [](const std::optional<std::string>& path) { return !path; });
}

// What the options say about the inputs: one output for one input, files for --in-place,
// nothing written by --dry-run, and one table or list of candidates for one input only.
Result checkInputOptions(const CommandLine& line) {
    const bool severalInputs = line.inputPaths.size() > 1;
    if (line.outputPath && severalInputs) {
        return usageError("-o writes the output of one input, not of " +
                          std::to_string(line.inputPaths.size()) +
                          " files: leave it out or use "
                          "--in-place");
    }
    if (line.inPlace && line.outputPath) {
        return usageError("--in-place writes each file back to itself: it cannot be used with -o");
    }
    if (line.inPlace && line.candidates > 0) {
        return usageError("--candidates lists the candidates instead of the text: it cannot be "
                          "used with --in-place");
    }
    if (line.inPlace && namesTheStandardInput(line)) {
        return usageError("--in-place replaces files: name them, not the standard input");
    }
    if (line.dryRun && !line.guess) {
        return usageError("--dry-run reports what --guess would do: add --guess");
    }
    if (line.dryRun && (line.outputPath || line.saveTablePath || line.candidates > 0)) {
        return usageError("--dry-run writes nothing: it cannot be used with -o, --save-table or "
                          "--candidates");
    }
    if (severalInputs && line.guess && line.saveTablePath) {
        return usageError("--save-table saves the table guessed for one input, not for " +
                          std::to_string(line.inputPaths.size()) + " files");
    }
    if (severalInputs && line.candidates > 0) {
        return usageError("--candidates lists the candidates for one input, not for " +
                          std::to_string(line.inputPaths.size()) + " files");
    }
    return {};
}

} // namespace

Outcome<CommandLine> parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    std::optional<std::string_view> tableOption;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (optionsEnded || !isOption(argument)) {
            line.inputPaths.push_back(streamPathOf(argument));
            continue;
        }
        const auto [name, attachedValue] = splitArgument(argument);
        const KnownOption* known = findOption(name);
        if (known == nullptr) {
            return usageError("unknown option " + quoted(name));
        }
        if (known->value == Value::None && attachedValue) {
            return usageError("option " + quoted(name) + " takes no value");
        }
        std::string_view value = attachedValue.value_or(std::string_view());
        if (known->value == Value::Required) {
            if (attachedValue) {
                value = *attachedValue;
            } else if (i + 1 < arguments.size()) {
                value = arguments[++i];
            } else {
                return usageError("option " + quoted(name) + " needs a value");
            }
        }
        if (Result applied = applyOption(known->id, value, line); !applied) {
            return applied.failure();
        }
        if (buildsTheTable(known->id) && !tableOption) {
            tableOption = known->name;
        }
        if (line.action != CommandAction::Convert) {
            return line;
        }
    }
    if (Result checked = checkGuessOptions(line, tableOption); !checked) {
        return checked.failure();
    }
    if (Result checked = checkInputOptions(line); !checked) {
        return checked.failure();
    }
    if (line.inputPaths.empty()) {
        line.inputPaths.emplace_back();
    }
    return line;
}

} // namespace velmora
