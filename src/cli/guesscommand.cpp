// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/guesscommand.h"

#include "cli/blockconverter.h"
#include "cli/candidatelist.h"
#include "cli/chainrestorer.h"
#include "cli/diagnostics.h"
#include "cli/inputfile.h"
#include "cli/inputwork.h"
#include "cli/outputencoding.h"
#include "cli/unicodeencoder.h"
#include "core/memorycontrols.h"
#include "core/presets.h"
#include "guess/mixupguesser.h"

#include <algorithm>
#include <new>
#include <stdexcept>

namespace velmora {

namespace {

// Writes the input decoded once through the table, as --from does with a ready table: the
// table goes into the cells, through which the import takes each byte, while the table of the
// conversion stays as the Simple preset leaves it.
std::optional<std::string> writeThroughTable(const SubstitutionTable& winner, int width,
                                             InputFile& input, ByteSink& output, bool utf8) {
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
std::optional<std::string> writeRestored(const Candidate& winner, int width, InputFile& input,
                                         ByteSink& output, bool utf8) {
    ChainRestorer restorer(winner.chain, winner.reading);
    UnicodeEncoder encoder(utf8, width);
    const std::string failure = "the best candidate for the start of " + input.name() + " (" +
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

// The line --guess reports for an input: what was done with it.
std::string reportLine(const std::string& path, const Candidate& winner) {
    const std::string done =
        winner.chain.mixups().empty() ? "left as it is" : candidateInWords(winner);
    return shownName(path) + ": " + done;
}

// Each input guessed on its own from its start, then written as its best candidate restores
// it, or with --candidates the list of the best ones.
class GuessWork final : public InputWork {
public:
    explicit GuessWork(const CommandLine& line) : line_(line), utf8_(writesUtf8(line.encoding)) {}

    std::optional<CommandOutcome> prepare(InputFile& input) override {
        std::string head;
        if (auto error = input.peek(MixupGuesser::SampleLength, head)) {
            return fileFailure(std::move(*error));
        }
        candidates_ =
            guesser_.guessBytes(head, static_cast<std::size_t>(std::max(1, line_.candidates)));
        // The guesser always offers the text as it stands; should it not, that is the winner.
        if (candidates_.empty()) {
            candidates_.push_back({MixupChain(), Reading::Windows1251, 0, {}});
        }
        const Candidate& winner = candidates_.front();
        table_.reset();
        if (isByteTable(winner)) {
            table_ = winner.chain.substitutionTable();
        }
        if (line_.saveTablePath && !table_) {
            return CommandOutcome{ExitStatus::UsageFailure,
                                  "the best candidate, " + candidateInWords(winner) +
                                      ", is no byte table: --save-table has no table to save"};
        }
        return std::nullopt;
    }

    bool writesResult() const override {
        // A file in place is rewritten only when there is a mix-up to undo.
        const bool leftAsItIs = line_.inPlace && candidates_.front().chain.mixups().empty();
        return !line_.dryRun && !leftAsItIs;
    }

    std::optional<std::string> write(InputFile& input, ByteSink& sink) override {
        if (line_.candidates > 0) {
            return sink.write(candidateLines(candidates_, utf8_));
        }
        if (table_) {
            return writeThroughTable(*table_, line_.width, input, sink, utf8_);
        }
        return writeRestored(candidates_.front(), line_.width, input, sink, utf8_);
    }

    void finish(const std::optional<std::string>& path) override {
        // The list of --candidates says it all. The standard input has no name and is
        // reported only by a dry run, which has nothing else to show.
        if (line_.candidates == 0 && (path || line_.dryRun)) {
            writeDiagnostic(reportLine(path.value_or("standard input"), candidates_.front()));
        }
    }

    const SubstitutionTable* savedTable() const override { return table_ ? &*table_ : nullptr; }

private:
    const CommandLine& line_;
    bool utf8_;
    MixupGuesser guesser_;
    std::vector<Candidate> candidates_;
    std::optional<SubstitutionTable> table_;
};

} // namespace

CommandOutcome runGuess(const CommandLine& line) {
    try {
        GuessWork work(line);
        return runEachInput(line, work);
    } catch (const std::bad_alloc&) {
        return fileFailure("out of memory");
    } catch (const std::length_error&) {
        return fileFailure("out of memory");
    }
}

} // namespace velmora
