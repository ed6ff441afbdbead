#include "cli/convertcommand.h"

#include "charset/charsetfile.h"
#include "cli/blockconverter.h"
#include "cli/filenames.h"
#include "cli/inputfile.h"
#include "cli/outputfile.h"
#include "cli/utf8text.h"
#include "core/memorycontrols.h"
#include "core/presets.h"
#include "core/substitutiontable.h"

#include <optional>
#include <type_traits>

namespace velmora {

namespace {

CommandOutcome fileFailure(std::string message) {
    return {ExitStatus::FileFailure, std::move(message)};
}

std::optional<std::string> readTableFile(const QString& path, SubstitutionTable& table,
                                         MemoryControls& cells) {
    switch (readCharsetFile(path, table, cells)) {
    case CharsetReadResult::Read:
        return std::nullopt;
    case CharsetReadResult::CannotOpen:
        return "cannot open table " + quotedFileName(path);
    case CharsetReadResult::ReadFailed:
        return "cannot read table " + quotedFileName(path);
    }
    return std::nullopt;
}

// Changes the table and the cells as the window's command of the same name does.
std::optional<std::string> applyStep(const TableStep& step, SubstitutionTable& table,
                                     MemoryControls& cells) {
    return std::visit(
        [&](const auto& command) -> std::optional<std::string> {
            using Step = std::decay_t<decltype(command)>;
            if constexpr (std::is_same_v<Step, PresetStep>) {
                applyPreset(table, cells, command.mode);
            } else if constexpr (std::is_same_v<Step, LayoutStep>) {
                applyLayoutPairs(table, cells, command.lowerCase);
            } else if constexpr (std::is_same_v<Step, SubstitutionStep>) {
                applySubstitutionString(table, cells, command.text);
            } else {
                return readTableFile(command.path, table, cells);
            }
            return std::nullopt;
        },
        step);
}

// Reads the input block by block and writes what the window shows for it as it goes.
std::optional<std::string> convertAll(InputFile& input, BlockConverter& converter,
                                      OutputFile& output, bool utf8) {
    const auto writeText = [&](const Text& text) {
        return utf8 ? output.write(utf8Of(text)) : output.write(text.view());
    };
    std::string block;
    for (;;) {
        if (auto error = input.readBlock(block)) {
            return error;
        }
        if (block.empty()) {
            return writeText(converter.finish());
        }
        if (auto error = writeText(converter.convert(block))) {
            return error;
        }
    }
}

} // namespace

CommandOutcome runConversion(const CommandLine& line) {
    SubstitutionTable table;
    MemoryControls cells;
    applyPreset(table, cells, PresetMode::Simple);
    for (const TableStep& step : line.tableSteps) {
        if (auto error = applyStep(step, table, cells)) {
            return fileFailure(std::move(*error));
        }
    }
    BlockConverter converter(table, cells, line.width, line.importOnly);

    // Everything that can fail before the first byte is written is tried first: the input,
    // the output and the saved table. An output file appears only once all went well.
    InputFile input(line.inputPath);
    OutputFile output(line.outputPath);
    std::optional<std::string> error = input.open();
    if (!error) {
        error = output.open();
    }
    if (!error && line.saveTablePath && !writeCharsetFile(*line.saveTablePath, table)) {
        error = "cannot write table " + quotedFileName(*line.saveTablePath);
    }
    if (!error) {
        error = convertAll(input, converter, output, line.utf8);
    }
    if (!error) {
        error = output.finish();
    }
    if (error) {
        return fileFailure(std::move(*error));
    }
    return {};
}

} // namespace velmora
