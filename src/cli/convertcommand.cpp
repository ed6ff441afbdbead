#include "cli/convertcommand.h"

#include "charset/charsetfile.h"
#include "cli/blockconverter.h"
#include "cli/filenames.h"
#include "cli/inputfile.h"
#include "cli/outputfile.h"
#include "cli/tablesteps.h"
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
    BuiltTable built;
    if (auto error = applyTableSteps(line.tableSteps, built)) {
        return fileFailure(std::move(*error));
    }
    BlockConverter converter(built.table, built.cells, line.width, line.importOnly);

    // Everything that can fail before the first byte is written is tried first: the input,
    // the output and the saved table. An output file appears only once all went well.
    InputFile input(line.inputPath);
    OutputFile output(line.outputPath);
    std::optional<std::string> error = input.open();
    if (!error) {
        error = output.open();
    }
    if (!error && line.saveTablePath && !writeCharsetFile(*line.saveTablePath, built.table)) {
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
