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
#include "guess/unicodetext.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#include <unistd.h>

namespace velmora {

namespace {

// Writes the input decoded once through the table, as --from does with a ready table: the
// table goes into the cells, through which the import takes each byte, and the text stops
// there. The conversion's table would be the Simple preset's, which gives each byte of a
// Text back as it is.
Result writeThroughTable(const SubstitutionTable& winner, int width, InputFile& input,
                         ByteSink& output, bool utf8) {
    SubstitutionTable table;
    MemoryControls cells;
    applyPreset(table, cells, PresetMode::Simple);
    for (std::size_t slot = 0; slot < SubstitutionTable::SlotCount; ++slot) {
        cells.setControlText(ControlId::cell(slot), winner.slot(slot));
    }
    BlockConverter converter(table, cells, width, true);
    return convertStream(input, converter, output, utf8);
}

// Undoes the candidate on the input block by block and writes the characters as they come.
Result writeRestored(const Candidate& winner, int width, InputFile& input, ByteSink& output,
                     bool utf8) {
    ChainRestorer restorer(winner.chain, winner.reading);
    UnicodeEncoder encoder(utf8, width);
    const Failure failure(FailureKind::ChainMismatch, {}, 0,
                          "the best candidate for the start of " + input.name() + " (" +
                              candidateInWords(winner) + ") fails on a later part of it");
    std::string block;
    for (;;) {
        if (Result read = input.readBlock(block); !read) {
            return read;
        }
        if (block.empty()) {
            break;
        }
        const std::optional<std::u32string> restored = restorer.restore(block);
        if (!restored) {
            return failure;
        }
        if (Result written = output.write(encoder.encode(*restored)); !written) {
            return written;
        }
    }
    if (!restorer.finish()) {
        return failure;
    }
    return output.write(encoder.finish());
}

// The lines restored of all lines, counted while the repair by lines writes them.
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
Result writeSegments(const SegmentRepair& repair, const MixupGuesser& guesser, int width,
                     InputFile& input, ByteSink& output, bool utf8, LineCount& count) {
    UnicodeEncoder encoder(utf8, width);
    // The reading of the start does not fit this part of the text.
    const Failure failure(FailureKind::ChainMismatch, {}, 0,
                          "a line of " + input.name() + " is not UTF-8 as its start is");
    std::string pending;
    std::string block;
    do {
        if (Result read = input.readBlock(block); !read) {
            return read;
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
        if (Result written = output.write(encoder.encode(repaired.text)); !written) {
            return written;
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

// What the repair by lines did: "restored 12 of 40 lines: KOI8-R read as Windows-1251".
std::string segmentSummary(const SegmentRepair& repair, const LineCount& count) {
    const Candidate candidate{repair.chain, repair.reading, 0, {}};
    return "restored " + std::to_string(count.restored) + " of " + std::to_string(count.all) +
           " lines: " + candidateInWords(candidate);
}

// Each input guessed on its own from its start, then written as its best candidate restores
// it, line by line when no one chain explains it, or with --candidates the list of the best
// ones.
class GuessWork final : public InputWork {
public:
    explicit GuessWork(const CommandLine& line) : line_(line), utf8_(writesUtf8(line.encoding)) {}

    Result prepare(InputFile& input) override {
        head_.clear();
        if (Result read = input.peek(MixupGuesser::SampleLength, head_); !read) {
            return read;
        }
        candidates_ =
            guesser_.guessBytes(head_, static_cast<std::size_t>(std::max(1, line_.candidates)));
        findSegmentRepair();
        // The guesser always offers the text as it stands; should it not, that is the winner.
        if (candidates_.empty()) {
            candidates_.push_back({MixupChain(), Reading::Windows1251, 0, {}});
        }
        const Candidate& winner = candidates_.front();
        table_.reset();
        if (!segments_ && isByteTable(winner)) {
            table_ = winner.chain.substitutionTable();
        }
        if (line_.saveTablePath && !table_) {
            return Failure(FailureKind::InvalidAnswer, {}, 0,
                           "the best candidate, " + candidateInWords(winner) +
                               ", is no byte table: --save-table has no table to save");
        }
        return {};
    }

    bool writesResult() const override {
        // A file in place is rewritten only when there is a mix-up to undo.
        const bool leftAsItIs =
            line_.inPlace && !segments_ && candidates_.front().chain.mixups().empty();
        return !line_.dryRun && !leftAsItIs;
    }

    Result write(InputFile& input, ByteSink& sink) override {
        lineCount_ = {};
        if (line_.candidates > 0) {
            return sink.write(candidateList());
        }
        if (segments_) {
            return writeSegments(*segments_, guesser_, line_.width, input, sink, utf8_, lineCount_);
        }
        if (table_) {
            return writeThroughTable(*table_, line_.width, input, sink, utf8_);
        }
        return writeRestored(candidates_.front(), line_.width, input, sink, utf8_);
    }

    void finish(const std::optional<std::string>& path) override {
        // The list of --candidates says it all. The standard input has no name: it is
        // reported after a repair by lines, which changes only some of it, and by a dry run,
        // which has nothing else to show.
        if (line_.candidates > 0 || !(path || line_.dryRun || segments_)) {
            return;
        }
        const std::string done = doneInWords();
        if (path || line_.dryRun) {
            writeDiagnostic(shownName(path.value_or("standard input")) + ": " + done);
        } else {
            writeDiagnostic(done);
        }
    }

    const SubstitutionTable* savedTable() const override { return table_ ? &*table_ : nullptr; }

private:
    // The repair by lines, unless one chain is asked for or does as well: a table to save is
    // one chain.
    void findSegmentRepair() {
        segments_.reset();
        if (line_.guessMode == GuessMode::Whole || line_.saveTablePath) {
            return;
        }
        segments_ = guesser_.guessSegments(head_, candidates_);
        if (segments_ && segments_->wholeSuffices && line_.guessMode == GuessMode::Auto) {
            segments_.reset();
        }
    }

    // With a repair by lines, it leads the list where it differs from one chain.
    std::string candidateList() const {
        if (!segments_) {
            return candidateLines(candidates_, utf8_);
        }
        return segmentRepairLine(*segments_, repairedStart(*segments_, guesser_, head_), utf8_) +
               candidateLines(candidates_, utf8_, 2);
    }

    // What was done with the input: its lines restored are counted as they were written; a dry
    // run counts those of the sample.
    std::string doneInWords() const {
        if (segments_) {
            const LineCount count =
                line_.dryRun ? LineCount{segments_->restoredLines, segments_->lines} : lineCount_;
            return segmentSummary(*segments_, count);
        }
        const Candidate& winner = candidates_.front();
        return winner.chain.mixups().empty() ? "left as it is" : candidateInWords(winner);
    }

    const CommandLine& line_;
    bool utf8_;
    MixupGuesser guesser_;
    std::string head_;
    std::vector<Candidate> candidates_;
    std::optional<SegmentRepair> segments_;
    std::optional<SubstitutionTable> table_;
    LineCount lineCount_;
};

} // namespace

Result runGuess(const CommandLine& line) {
    try {
        GuessWork work(line);
        return runEachInput(line, work);
    } catch (const std::bad_alloc&) {
        return outOfMemory();
    } catch (const std::length_error&) {
        return outOfMemory();
    }
}

} // namespace velmora
