// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/guesscommand.h"

#include "cli/blockconverter.h"
#include "cli/candidatelist.h"
#include "cli/chainrestorer.h"
#include "cli/inputfile.h"
#include "cli/messagetext.h"
#include "cli/outputencoding.h"
#include "cli/outputfile.h"
#include "cli/unicodeencoder.h"
#include "core/memorycontrols.h"
#include "core/presets.h"
#include "guess/mixupguesser.h"

#include <algorithm>
#include <new>
#include <stdexcept>

namespace velmora {

namespace {

std::string inputName(const CommandLine& line) {
    return line.inputPath ? "input " + quotedForMessage(*line.inputPath) : "standard input";
}

// Writes the input decoded once through the table, as --from does with a ready table: the
// table goes into the cells, through which the import takes each byte, while the table of the
// conversion stays as the Simple preset leaves it.
std::optional<std::string> writeThroughTable(const SubstitutionTable& winner, int width,
                                             InputFile& input, OutputFile& output, bool utf8) {
    SubstitutionTable table;
    MemoryControls cells;
    applyPreset(table, cells, PresetMode::Simple);
    for (std::size_t slot = 0; slot < SubstitutionTable::SlotCount; ++slot) {
        cells.setControlText(static_cast<int>(slot), winner.slot(slot));
    }
    BlockConverter converter(table, cells, width, false);
    return convertStream(input, converter, output, utf8);
}

// Undoes the candidate on the input block by block and writes the characters as they come.
std::optional<std::string> writeRestored(const Candidate& winner, const CommandLine& line,
                                         InputFile& input, OutputFile& output, bool utf8) {
    ChainRestorer restorer(winner.chain, winner.reading);
    UnicodeEncoder encoder(utf8, line.width);
    const std::string failure = "the best candidate for the start of " + inputName(line) + " (" +
                                candidateInWords(winner) + ") fails on a later part of it";
    std::string block;
    for (;;) {
        if (auto error = input.readBlock(block)) {
            return error;
        }
        if (block.empty()) {
            break;
        }
        const std::optional<std::u32string> restored = restorer.restore(block);
        if (!restored) {
            return failure;
        }
        if (auto error = output.write(encoder.encode(*restored))) {
            return error;
        }
    }
    if (!restorer.finish()) {
        return failure;
    }
    return output.write(encoder.finish());
}

std::optional<std::string> writeResult(const std::vector<Candidate>& candidates,
                                       const CommandLine& line, InputFile& input,
                                       OutputFile& output, bool utf8) {
    if (line.candidates > 0) {
        return output.write(candidateLines(candidates, utf8));
    }
    const Candidate& winner = candidates.front();
    if (isByteTable(winner)) {
        return writeThroughTable(*winner.chain.substitutionTable(), line.width, input, output,
                                 utf8);
    }
    return writeRestored(winner, line, input, output, utf8);
}

CommandOutcome guessAndWrite(const CommandLine& line) {
    InputFile input(line.inputPath);
    std::string head;
    std::optional<std::string> error = input.open();
    if (!error) {
        error = input.peek(MixupGuesser::SampleLength, head);
    }
    if (error) {
        return fileFailure(std::move(*error));
    }
    std::vector<Candidate> candidates =
        MixupGuesser().guessBytes(head, static_cast<std::size_t>(std::max(1, line.candidates)));
    // The guesser always offers the text as it stands; should it not, that is the winner.
    if (candidates.empty()) {
        candidates.push_back({MixupChain(), Reading::Windows1251, 0, {}});
    }
    const Candidate& winner = candidates.front();
    if (line.saveTablePath && !isByteTable(winner)) {
        return {ExitStatus::UsageFailure,
                "the best candidate, " + candidateInWords(winner) +
                    ", is no byte table: --save-table has no table to save"};
    }

    // As for a conversion, the output is complete before the table is written.
    OutputFile output(line.outputPath, "output");
    std::optional<OutputFile> savedTable;
    error = openOutputs(line, output, savedTable);
    if (!error) {
        error = writeResult(candidates, line, input, output, writesUtf8(line.encoding));
    }
    if (!error) {
        // A table is saved only for a byte-table winner, refused above otherwise.
        error = savedTable ? finishOutputs(output, savedTable, *winner.chain.substitutionTable())
                           : output.finish();
    }
    if (error) {
        return fileFailure(std::move(*error));
    }
    return {};
}

} // namespace

CommandOutcome runGuess(const CommandLine& line) {
    try {
        return guessAndWrite(line);
    } catch (const std::bad_alloc&) {
        return fileFailure("out of memory");
    } catch (const std::length_error&) {
        return fileFailure("out of memory");
    }
}

} // namespace velmora
