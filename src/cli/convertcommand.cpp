// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/convertcommand.h"

#include "charset/charsetfile.h"
#include "cli/blockconverter.h"
#include "cli/inputfile.h"
#include "cli/outputfile.h"
#include "cli/tablesteps.h"
#include "cli/terminalencoding.h"

#include <algorithm>
#include <new>
#include <optional>
#include <stdexcept>

namespace velmora {

namespace {

// The most output one step of the conversion makes before it is written: a byte whose slot
// holds a long text can make far more of a block than the block itself.
constexpr std::size_t OutputPerStep = std::size_t{1} << 20;

CommandOutcome runSteps(const CommandLine& line, const ReadyTables& readyTables) {
    BuiltTable built;
    if (auto failure = applyTableSteps(line.tableSteps, readyTables, built)) {
        return {failure->badCommandLine ? ExitStatus::UsageFailure : ExitStatus::FileFailure,
                std::move(failure->message)};
    }
    BlockConverter converter(built.table, built.cells, line.width, line.importOnly);

    // Everything that can fail before the first byte is written is tried first: the input,
    // the output and the file for the table. The table is written last, once the output is
    // complete, so that a failed run leaves an existing table as it was.
    InputFile input(line.inputPath);
    OutputFile output(line.outputPath, "output");
    std::optional<OutputFile> savedTable;
    std::optional<std::string> error = input.open();
    if (!error) {
        error = openOutputs(line, output, savedTable);
    }
    if (!error) {
        error =
            convertStream(input, converter, output, writesUtf8(line.encoding, output.isTerminal()));
    }
    if (!error) {
        error = finishOutputs(output, savedTable, built.table);
    }
    if (error) {
        return fileFailure(std::move(*error));
    }
    return {};
}

} // namespace

CommandOutcome fileFailure(std::string message) {
    return {ExitStatus::FileFailure, std::move(message)};
}

std::optional<std::string> openOutputs(const CommandLine& line, OutputFile& output,
                                       std::optional<OutputFile>& savedTable) {
    std::optional<std::string> error = output.open();
    if (!error && line.saveTablePath) {
        error = savedTable.emplace(*line.saveTablePath, "table").open();
    }
    return error;
}

std::optional<std::string> finishOutputs(OutputFile& output, std::optional<OutputFile>& savedTable,
                                         const SubstitutionTable& table) {
    std::optional<std::string> error = output.finish();
    if (!error && savedTable) {
        error = savedTable->write(charsetFileBytes(table));
    }
    if (!error && savedTable) {
        error = savedTable->finish();
    }
    return error;
}

std::optional<std::string> convertStream(InputFile& input, BlockConverter& converter,
                                         OutputFile& output, bool utf8) {
    const std::size_t bytesPerStep = std::max<std::size_t>(
        1, OutputPerStep / std::max<std::size_t>(1, converter.longestResult()));
    std::string block;
    for (;;) {
        if (auto error = input.readBlock(block)) {
            return error;
        }
        if (block.empty()) {
            return output.write(converter.finish());
        }
        const std::string_view bytes = block;
        for (std::size_t start = 0; start < bytes.size(); start += bytesPerStep) {
            if (auto error =
                    output.write(converter.convert(bytes.substr(start, bytesPerStep), utf8))) {
                return error;
            }
        }
    }
}

CommandOutcome runConversion(const CommandLine& line, const ReadyTables& readyTables) {
    try {
        return runSteps(line, readyTables);
    } catch (const std::bad_alloc&) {
        return fileFailure("out of memory");
    } catch (const std::length_error&) {
        return fileFailure("out of memory");
    }
}

} // namespace velmora
