// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/guesscommand.h"

#include "cli/blockconverter.h"
#include "cli/candidatelist.h"
#include "cli/chainrestorer.h"
#include "cli/inputfile.h"
#include "cli/messagetext.h"
#include "cli/outputfile.h"
#include "cli/terminalencoding.h"
#include "cli/unicodeencoder.h"
#include "core/memorycontrols.h"
#include "core/presets.h"
#include "guess/mixupguesser.h"
#include "guess/unicodetext.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#include <unistd.h>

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

// The lines restored of all lines, counted while the repair by segment writes them.
struct LineCount {
    std::size_t restored = 0;
    std::size_t all = 0;
};

// The characters of one line of the file in the repair's reading, or nothing when a line of a
// file read as UTF-8 is not UTF-8.
std::optional<std::u32string> lineText(std::string_view bytes, Reading reading) {
    if (reading == Reading::Utf8) {
        return decodeUtf8(bytes);
    }
    return unicodeOfWindows1251(bytes);
}

// Writes the input line by line, each line restored by the repair's chain where that makes it
// clearly likelier and as it stands elsewhere; the line ends stay as they are. Whole lines of
// each block are repaired, the piece after the last line end waits for the next block.
std::optional<std::string> writeSegments(const SegmentRepair& repair, const MixupGuesser& guesser,
                                         const CommandLine& line, InputFile& input,
                                         OutputFile& output, bool utf8, LineCount& count) {
    UnicodeEncoder encoder(utf8, line.width);
    const std::string failure = "a line of " + inputName(line) + " is not UTF-8 as its start is";
    std::string pending;
    std::string block;
    do {
        if (auto error = input.readBlock(block)) {
            return error;
        }
        pending += block;
        const std::size_t end = block.empty() ? pending.size() : pending.rfind('\n') + 1;
        const auto text = lineText(std::string_view(pending).substr(0, end), repair.reading);
        if (!text) {
            return failure;
        }
        const RepairedLines repaired = guesser.repairLines(repair.chain, *text);
        count.restored += repaired.restored;
        count.all += repaired.lines;
        pending.erase(0, end);
        if (auto error = output.write(encoder.encode(repaired.text))) {
            return error;
        }
    } while (!block.empty());
    return output.write(encoder.finish());
}

// The start of the input as the repair by lines makes it, for the list of candidates.
std::u32string repairedStart(const SegmentRepair& repair, const MixupGuesser& guesser,
                             std::string_view head) {
    const std::string_view start = head.substr(0, CandidatePreviewLength * 4);
    const auto text = repair.reading == Reading::Utf8 ? decodeUtf8(start, Utf8Ending::MayBeCut)
                                                      : unicodeOfWindows1251(start);
    return text ? guesser.repairLines(repair.chain, *text).text : std::u32string();
}

// The one line that says what the repair by segment did.
std::string segmentSummary(const SegmentRepair& repair, const LineCount& count) {
    Candidate candidate{repair.chain, repair.reading, 0, {}};
    return "restored " + std::to_string(count.restored) + " of " + std::to_string(count.all) +
           " lines: " + candidateInWords(candidate) + "\n";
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

CommandOutcome writeSegmentRepair(const SegmentRepair& repair, const MixupGuesser& guesser,
                                  const CommandLine& line, InputFile& input) {
    OutputFile output(line.outputPath, "output");
    std::optional<OutputFile> noTable;
    LineCount count;
    std::optional<std::string> error = openOutputs(line, output, noTable);
    if (!error) {
        error = writeSegments(repair, guesser, line, input, output,
                              writesUtf8(line.encoding, output.isTerminal()), count);
    }
    if (!error) {
        error = output.finish();
    }
    if (error) {
        return fileFailure(std::move(*error));
    }
    const std::string summary = segmentSummary(repair, count);
    // Nothing is left to report a failure of the standard error to.
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, summary.data(), summary.size());
    return {};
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
    const MixupGuesser guesser;
    std::vector<Candidate> candidates =
        guesser.guessBytes(head, static_cast<std::size_t>(std::max(1, line.candidates)));
    // The repair by segment, unless one chain is asked for: a table to save is one chain.
    std::optional<SegmentRepair> segments;
    if (line.guessMode != GuessMode::Whole && !line.saveTablePath) {
        segments = guesser.guessSegments(head, candidates);
        if (segments && segments->wholeSuffices && line.guessMode == GuessMode::Auto) {
            segments.reset();
        }
    }
    if (segments && line.candidates == 0) {
        return writeSegmentRepair(*segments, guesser, line, input);
    }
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
        const bool utf8 = writesUtf8(line.encoding, output.isTerminal());
        error = segments
                    ? output.write(segmentRepairLine(
                                       *segments, repairedStart(*segments, guesser, head), utf8) +
                                   candidateLines(candidates, utf8, 2))
                    : writeResult(candidates, line, input, output, utf8);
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
