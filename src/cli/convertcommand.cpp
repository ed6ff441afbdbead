#include "convertcommand.h"

#include "charsetfile.h"
#include "conversion.h"
#include "droppedfileimport.h"
#include "filenames.h"
#include "inputbytes.h"
#include "memorycontrols.h"
#include "outputfile.h"
#include "presets.h"
#include "substitutiontable.h"
#include "utf8text.h"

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

// What the window shows once the bytes are dropped on it: the output area, or with
// importOnly the input area.
Text windowTextOf(const std::string& inputBytes, const CommandLine& line,
                  const SubstitutionTable& table, const MemoryControls& cells) {
    const Text imported = importBytes(inputBytes, cellTextsOf(cells));
    return line.importOnly ? imported : convertText(imported, table, line.width);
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

    std::variant<std::string, InputError> input = readInputBytes(line.inputPath);
    if (const auto* error = std::get_if<InputError>(&input)) {
        return fileFailure(error->message);
    }
    const Text windowText = windowTextOf(std::get<std::string>(input), line, table, cells);
    input = std::string();
    const std::string utf8 = line.utf8 ? utf8Of(windowText) : std::string();
    const std::string_view outputBytes = line.utf8 ? std::string_view(utf8) : windowText.view();

    // The output is opened before the table is saved, so that an output that cannot be
    // created stops the run before any file is written.
    OutputFile output(line.outputPath);
    if (auto error = output.open()) {
        return fileFailure(std::move(*error));
    }
    if (line.saveTablePath && !writeCharsetFile(*line.saveTablePath, table)) {
        return fileFailure("cannot write table " + quotedFileName(*line.saveTablePath));
    }
    if (auto error = output.writeAndFinish(outputBytes)) {
        return fileFailure(std::move(*error));
    }
    return {};
}

} // namespace velmora
