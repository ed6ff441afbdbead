// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "guess/languagemodel.h"
#include "guess/mixupchain.h"
#include "guess/runsplitter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora {

// A run of a line restored: where it stands, what it becomes and how much likelier that is,
// in the language model's cost units.
struct RestoredRun {
    LineSpan span;
    std::u32string text;
    std::uint32_t gain = 0;
};

// A part of a line with what the language model says it costs as it stands.
struct WeighedSpan {
    LineSpan span;
    std::uint32_t cost = 0;
};

// A word of a stretch as the repair of runs tries it: whole, then, when a chain fails on it or
// makes it less likely, the parts within signs cut off its ends, fewest signs first. What they
// cost as they stand is the same for every chain.
struct WeighedWord {
    WeighedSpan whole;
    std::vector<WeighedSpan> parts;
};

// The words of a stretch (see stretchesOf), weighed.
using WeighedStretch = std::vector<WeighedWord>;

// The repair inside a line that mixes a garbled phrase with right text or plain ASCII, such as
// "Файл РџСЂРёРІРµС‚.txt сохранён": in each stretch of words outside ASCII (see stretchesOf), the
// words that the chain makes likelier one by one, with the words it keeps as they are between
// them, form a run, and a run is restored when that makes it clearly likelier than it stands.
// Only a chain that keeps ASCII as it is repairs runs, so that the ASCII around and inside
// them stays the line's own.
class RunRepair {
public:
    // `model` must outlive the repair.
    RunRepair(const LanguageModel& model, MixupChain chain);

    // The stretches of `line` with their words weighed by `model`, found once by a caller that
    // tries many chains on one line.
    [[nodiscard]] static std::vector<WeighedStretch> weighedStretchesOf(const LanguageModel& model,
                                                                        std::u32string_view line);

    // The runs of `line` that the chain restores, in the order of the line; `stretches` are
    // the line's, weighed by the repair's model.
    [[nodiscard]] std::vector<RestoredRun>
    runsOf(std::u32string_view line, const std::vector<WeighedStretch>& stretches) const;
    // `line` with those runs restored, or nothing when there are none.
    [[nodiscard]] std::optional<std::u32string> repaired(std::u32string_view line) const;
    [[nodiscard]] std::optional<std::u32string>
    repaired(std::u32string_view line, const std::vector<WeighedStretch>& stretches) const;
    // `line` as a repair by segment writes it, given what the whole-line repair makes of it
    // (nothing when it leaves the line as it stands): with its runs restored when the chain
    // does not restore the whole line, or when restoring only the runs makes the line clearly
    // likelier than restoring it whole, which would change its right words too.
    [[nodiscard]] std::optional<std::u32string>
    repairedLine(std::u32string_view line, std::optional<std::u32string> whole) const;
    // The cost of `line` as repairedLine writes it when the chain restores the whole line at
    // `wholeCost`: the cost of the runs restored where that is clearly likelier.
    [[nodiscard]] std::uint32_t repairedCost(std::u32string_view line,
                                             const std::vector<WeighedStretch>& stretches,
                                             std::uint32_t wholeCost) const;
    // Whether restoring only the runs of `line` makes it clearly likelier than undoing the
    // chain on all of it.
    [[nodiscard]] bool betterThanWhole(std::u32string_view line) const;
    // Whether the chain repairs runs at all: only one that keeps ASCII as it is does.
    [[nodiscard]] bool repairsRuns() const;
    // Whether the chain makes each word of the stretches of `line` likelier, or leaves it as it
    // is. A chain that makes a word less likely may have changed a right one, as it does around
    // a garbled phrase.
    [[nodiscard]] bool makesEveryWordLikelier(std::u32string_view line,
                                              const std::vector<WeighedStretch>& stretches) const;
    // How much likelier the runs restored make `line`: 0 when none is.
    [[nodiscard]] std::uint32_t gainOf(std::u32string_view line,
                                       const std::vector<WeighedStretch>& stretches) const;

    // Where a chain of single-byte steps fails on a character, in what it makes of a line.
    static constexpr char32_t NotUndone = 0xFFFFFFFF;
    // gainOf and repairedCost for a chain of single-byte steps, given what it makes of each
    // character of `line` (`undone`), which a caller that tries the chain on every line of a
    // text works out once for the text's distinct characters.
    [[nodiscard]] std::uint32_t gainOf(std::u32string_view line,
                                       const std::vector<WeighedStretch>& stretches,
                                       std::u32string undone) const;
    [[nodiscard]] std::uint32_t repairedCost(std::u32string_view line,
                                             const std::vector<WeighedStretch>& stretches,
                                             std::uint32_t wholeCost, std::u32string undone) const;

private:
    enum class WordChange { Likelier, Kept, Other };
    // What the chain does to a part of a line: for a part made likelier, its text restored
    // and what that costs.
    struct PartChange {
        WordChange change = WordChange::Other;
        std::u32string restored;
        std::uint32_t restoredCost = 0;
    };
    // What the chain does to a word, and to which part of it.
    struct WordPart {
        WeighedSpan part;
        PartChange change;
    };

    // A line and, for a chain of single-byte steps, what the chain makes of each of its
    // characters (NotUndone where a step fails on it): such a chain undoes each part of the line
    // as it undoes the part's characters, worked out once for all parts.
    struct LineUndo {
        std::u32string_view line;
        std::u32string characters;
    };

    [[nodiscard]] LineUndo lineUndo(std::u32string_view line) const;
    [[nodiscard]] std::vector<RestoredRun>
    runsOf(const LineUndo& undo, const std::vector<WeighedStretch>& stretches) const;
    [[nodiscard]] std::optional<std::u32string>
    repaired(const LineUndo& undo, const std::vector<WeighedStretch>& stretches) const;
    [[nodiscard]] std::uint32_t repairedCost(const LineUndo& undo,
                                             const std::vector<WeighedStretch>& stretches,
                                             std::uint32_t wholeCost) const;
    [[nodiscard]] std::uint32_t gainOf(const LineUndo& undo,
                                       const std::vector<WeighedStretch>& stretches) const;
    // A word that the chain fails on or makes less likely may hold a garbled part within
    // signs of the line's own, as "«РџСЂРёРІРµС‚»" or "РјРёСЂ…" does: its part is the word with
    // the fewest signs cut off its ends that the chain makes likelier.
    [[nodiscard]] WordPart partOf(const LineUndo& undo, const WeighedWord& word) const;
    [[nodiscard]] PartChange changeOf(const LineUndo& undo, const WeighedSpan& part) const;
    [[nodiscard]] std::optional<RestoredRun> restoredRun(const LineUndo& undo, LineSpan span) const;
    // The words `first` to `last` of a stretch, from the start of the first to the end of the
    // last.
    [[nodiscard]] static LineSpan spanOf(const std::vector<WordPart>& parts, std::size_t first,
                                         std::size_t last);
    // The words `first` to `last` of a run, each end made likelier, less the words at its
    // start, then at its end, that read as well as they stand beside the rest restored: a right
    // word beside a garbled phrase, as "к" before "ярЁюы■", may read likelier restored on its
    // own ("Є") than as it stands, but not in its place.
    [[nodiscard]] std::pair<std::size_t, std::size_t> trimmedRun(const LineUndo& undo,
                                                                 const std::vector<WordPart>& parts,
                                                                 std::size_t first,
                                                                 std::size_t last) const;
    // What `run` weighs in its place with its part `restored` restored and the rest as it
    // stands, less the credit of its known words; nothing when the chain fails on that part.
    [[nodiscard]] std::optional<std::uint32_t> weightInPlace(const LineUndo& undo, LineSpan run,
                                                             LineSpan restored) const;
    // The run restored as `restored`, costing `restoredCost` where it costs `cost` as it
    // stands, when that makes it clearly likelier.
    [[nodiscard]] std::optional<RestoredRun> clearRun(std::u32string_view line, LineSpan span,
                                                      std::u32string_view restored,
                                                      std::uint32_t cost,
                                                      std::uint32_t restoredCost) const;
    // What the chain makes of a part of the line: a view of the line's characters undone for
    // a chain of single-byte steps, else of the part undone into `undone`; nothing when a step
    // fails on it.
    [[nodiscard]] std::optional<std::u32string_view> undonePart(const LineUndo& undo, LineSpan span,
                                                                std::u32string& undone) const;
    // Whether the line with its runs restored reads clearly better than the line undone whole,
    // each weighed less the credit of its known words: where the two differ, the runs keep
    // words as they stand that the whole line changes, and a right word kept is often a known
    // one. `runsCost` and `wholeCost` are what the model says each costs.
    [[nodiscard]] bool clearlyBetter(std::u32string_view runs, std::u32string_view whole) const;
    [[nodiscard]] bool clearlyBetter(std::u32string_view runs, std::uint32_t runsCost,
                                     std::u32string_view whole, std::uint32_t wholeCost) const;

    const LanguageModel& model_;
    MixupChain chain_;
    bool keepsAscii_;
    bool byteTable_;
};

} // namespace velmora
