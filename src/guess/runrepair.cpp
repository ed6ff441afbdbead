// SPDX-License-Identifier: GPL-3.0-or-later
#include "guess/runrepair.h"

#include "guess/pagelookup.h"

#include <algorithm>
#include <array>

namespace velmora {

namespace {

// A run restored must be likelier than it stands by RunMargin, and by ShortRunMargin more for
// each character its restored text is shorter than ShortRun: a right word, a name or an
// abbreviation that the model finds unlikely must not become a likelier string by chance,
// and the shorter the run, the likelier such a chance.
constexpr std::uint32_t RunMargin = 8 * 24;
constexpr std::size_t ShortRun = 6;
constexpr std::uint32_t ShortRunMargin = 8 * 4;

std::uint32_t marginOfRun(std::size_t restoredLength) {
    const std::size_t shortBy = ShortRun - std::min(restoredLength, ShortRun);
    return RunMargin + static_cast<std::uint32_t>(shortBy) * ShortRunMargin;
}

// The characters on either side of a run that weigh how a word at its end fits in its place.
constexpr std::size_t RunContext = 2;
// The most words left out at each end of a run: the right words beside a garbled phrase, few
// enough that a run is weighed a few times, not once for each of its words.
constexpr std::size_t MaxWordsTrimmed = 3;

// The most signs cut off each end of a word in search of a garbled part: quotation marks and
// an ellipsis, not a long row of signs to try in every way.
constexpr std::size_t MaxSignsCut = 2;

// How much likelier than the line restored whole its runs restored must make it: restoring
// the whole line changes words that the runs leave, and only where those were right is the
// line clearly likelier without the change. A short word in capitals, garbled with the rest
// of its line, reads as a likelier small word and must not tip the scale alone.
constexpr std::uint32_t WholeLineMargin = 8 * 14;

bool runsClearlyBetter(std::uint32_t runsCost, std::uint32_t wholeCost) {
    return runsCost + WholeLineMargin <= wholeCost;
}

// What a text costing `cost` comes to less the credit of its known words: two readings that
// differ in a word or two are told apart by whether those are words.
std::uint32_t lessKnownWords(const LanguageModel& model, std::u32string_view text,
                             std::uint32_t cost) {
    const std::uint32_t credit = model.knownWordsCredit(text);
    return cost > credit ? cost - credit : 0;
}

// The characters outside ASCII that the model reads as no letter: signs, symbols, box drawing.
std::size_t signsIn(const LanguageModel& model, std::u32string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [&](char32_t ch) {
        return ch >= 0x80 && model.tokenOf(ch).letterCase == 0;
    }));
}

// Every printable ASCII character and the tab.
std::u32string printableAscii() {
    std::u32string ascii(1, U'\t');
    for (char32_t ch = 0x20; ch < 0x7F; ++ch) {
        ascii += ch;
    }
    return ascii;
}

// Whether each of those characters is its own byte in the code page, both ways, as in UTF-8.
bool asciiIsOwnByte(const PageLookup& lookup, const std::u32string& ascii, CodePage codePage) {
    return codePage == CodePage::Utf8 || std::all_of(ascii.begin(), ascii.end(), [&](char32_t ch) {
               return lookup.byteOf(codePage, ch) == ch && lookup.characterOf(codePage, ch) == ch;
           });
}

bool keepsAscii(const MixupChain& chain) {
    static const std::u32string ascii = printableAscii();
    const PageLookup& lookup = PageLookup::shared();
    // Steps between pages that give ASCII its own bytes keep it, which most chains show at once.
    static const auto ownBytes = [&] {
        std::array<bool, CodePageCount> own{};
        for (std::size_t page = 0; page < CodePageCount; ++page) {
            own[page] = asciiIsOwnByte(lookup, ascii, static_cast<CodePage>(page));
        }
        return own;
    }();
    const auto ownAscii = [&](CodePage codePage) {
        return ownBytes[static_cast<std::size_t>(codePage)];
    };
    if (std::all_of(chain.mixups().begin(), chain.mixups().end(), [&](const Mixup& mixup) {
            return ownAscii(mixup.written) && ownAscii(mixup.read);
        })) {
        return true;
    }
    if (!chain.isByteTable()) {
        return chain.undo(ascii) == ascii;
    }
    // Single-byte steps undo each character on its own: the lookup spares the texts made
    // for each step, as a repair by segment makes a repair for each chain it tries.
    return std::all_of(ascii.begin(), ascii.end(),
                       [&](char32_t ch) { return lookup.undo(chain, ch) == ch; });
}

} // namespace

RunRepair::RunRepair(const LanguageModel& model, MixupChain chain)
    : model_(model), chain_(std::move(chain)),
      keepsAscii_(!chain_.isIdentity() && keepsAscii(chain_)), byteTable_(chain_.isByteTable()) {}

std::vector<WeighedStretch> RunRepair::weighedStretchesOf(const LanguageModel& model,
                                                          std::u32string_view line) {
    const auto isSign = [&](char32_t ch) { return model.tokenOf(ch).letterCase == 0; };
    const auto weighed = [&](LineSpan span) {
        return WeighedSpan{span, model.costOf(line.substr(span.start, span.length))};
    };
    std::vector<WeighedStretch> stretches;
    for (const WordStretch& words : stretchesOf(line)) {
        WeighedStretch& stretch = stretches.emplace_back();
        stretch.reserve(words.size());
        for (const LineSpan word : words) {
            WeighedWord& weighedWord = stretch.emplace_back(WeighedWord{weighed(word), {}});
            const std::u32string_view text = line.substr(word.start, word.length);
            const auto leading =
                std::min(MaxSignsCut,
                         static_cast<std::size_t>(
                             std::find_if_not(text.begin(), text.end(), isSign) - text.begin()));
            const auto trailing =
                std::min(MaxSignsCut,
                         static_cast<std::size_t>(
                             std::find_if_not(text.rbegin(), text.rend(), isSign) - text.rbegin()));
            // The fewest signs cut off first.
            for (std::size_t cut = 1; cut <= leading + trailing && cut < word.length; ++cut) {
                for (std::size_t lead = cut - std::min(cut, trailing);
                     lead <= std::min(cut, leading); ++lead) {
                    weighedWord.parts.push_back(weighed({word.start + lead, word.length - cut}));
                }
            }
        }
    }
    return stretches;
}

bool RunRepair::repairsRuns() const {
    return keepsAscii_;
}

std::vector<RestoredRun> RunRepair::runsOf(std::u32string_view line,
                                           const std::vector<WeighedStretch>& stretches) const {
    if (!keepsAscii_) {
        return {};
    }
    return runsOf(lineUndo(line), stretches);
}

std::vector<RestoredRun> RunRepair::runsOf(const LineUndo& undo,
                                           const std::vector<WeighedStretch>& stretches) const {
    std::vector<RestoredRun> runs;
    if (!keepsAscii_) {
        return runs;
    }
    const std::u32string_view line = undo.line;
    std::vector<WordPart> parts;
    for (const WeighedStretch& words : stretches) {
        parts.clear();
        for (const WeighedWord& word : words) {
            parts.push_back(partOf(undo, word));
        }
        // Two words are in one run when neither leaves signs of its own between them.
        const auto joins = [&](std::size_t k) {
            return parts[k - 1].part.span.end() == words[k - 1].whole.span.end() &&
                   parts[k].part.span.start == words[k].whole.span.start;
        };
        const auto changeAt = [&](std::size_t k) { return parts[k].change.change; };
        // A run starts and ends at a word made likelier; words kept as they are may stand
        // between, as a dash or a quotation mark that the chain leaves alone.
        std::size_t i = 0;
        while (i < words.size()) {
            if (changeAt(i) != WordChange::Likelier) {
                ++i;
                continue;
            }
            std::size_t last = i;
            for (std::size_t next = i + 1;
                 next < words.size() && changeAt(next) != WordChange::Other && joins(next);
                 ++next) {
                last = changeAt(next) == WordChange::Likelier ? next : last;
            }
            const auto [first, end] = trimmedRun(undo, parts, i, last);
            // A run of one word was restored and weighed already.
            auto run = end == first
                           ? clearRun(line, parts[first].part.span, parts[first].change.restored,
                                      parts[first].part.cost, parts[first].change.restoredCost)
                           : restoredRun(undo, spanOf(parts, first, end));
            if (run) {
                runs.push_back(*std::move(run));
            }
            i = last + 1;
        }
    }
    return runs;
}

std::optional<std::u32string> RunRepair::repaired(std::u32string_view line) const {
    return keepsAscii_ ? repaired(line, weighedStretchesOf(model_, line)) : std::nullopt;
}

std::optional<std::u32string>
RunRepair::repaired(std::u32string_view line, const std::vector<WeighedStretch>& stretches) const {
    return keepsAscii_ ? repaired(lineUndo(line), stretches) : std::nullopt;
}

std::optional<std::u32string>
RunRepair::repaired(const LineUndo& undo, const std::vector<WeighedStretch>& stretches) const {
    const std::u32string_view line = undo.line;
    const std::vector<RestoredRun> runs = runsOf(undo, stretches);
    if (runs.empty()) {
        return std::nullopt;
    }
    std::u32string text;
    text.reserve(line.size());
    std::size_t done = 0;
    for (const RestoredRun& run : runs) {
        text.append(line.substr(done, run.span.start - done)).append(run.text);
        done = run.span.end();
    }
    text.append(line.substr(done));
    return text;
}

std::optional<std::u32string> RunRepair::repairedLine(std::u32string_view line,
                                                      std::optional<std::u32string> whole) const {
    auto runs = repaired(line);
    return !whole || (runs && clearlyBetter(*runs, *whole)) ? runs : whole;
}

std::uint32_t RunRepair::repairedCost(std::u32string_view line,
                                      const std::vector<WeighedStretch>& stretches,
                                      std::uint32_t wholeCost) const {
    return keepsAscii_ ? repairedCost(lineUndo(line), stretches, wholeCost) : wholeCost;
}

std::uint32_t RunRepair::repairedCost(std::u32string_view line,
                                      const std::vector<WeighedStretch>& stretches,
                                      std::uint32_t wholeCost, std::u32string undone) const {
    return repairedCost(LineUndo{line, std::move(undone)}, stretches, wholeCost);
}

std::uint32_t RunRepair::repairedCost(const LineUndo& undo,
                                      const std::vector<WeighedStretch>& stretches,
                                      std::uint32_t wholeCost) const {
    const auto runs = repaired(undo, stretches);
    if (!runs) {
        return wholeCost;
    }
    std::optional<std::u32string> undoneWhole;
    if (!byteTable_) {
        undoneWhole = chain_.undo(undo.line);
        if (!undoneWhole) {
            return wholeCost;
        }
    }
    const std::u32string_view whole = byteTable_ ? undo.characters : *undoneWhole;
    // Runs that restore the whole line, as in a line garbled throughout, do no better.
    if (*runs == whole) {
        return wholeCost;
    }
    const std::uint32_t cost = model_.costOf(*runs);
    return clearlyBetter(*runs, cost, whole, wholeCost) ? cost : wholeCost;
}

bool RunRepair::betterThanWhole(std::u32string_view line) const {
    const auto runs = repaired(line);
    if (!runs) {
        return false;
    }
    const auto whole = chain_.undo(line);
    return whole && clearlyBetter(*runs, *whole);
}

bool RunRepair::clearlyBetter(std::u32string_view runs, std::u32string_view whole) const {
    return clearlyBetter(runs, model_.costOf(runs), whole, model_.costOf(whole));
}

bool RunRepair::clearlyBetter(std::u32string_view runs, std::uint32_t runsCost,
                              std::u32string_view whole, std::uint32_t wholeCost) const {
    return runsClearlyBetter(lessKnownWords(model_, runs, runsCost),
                             lessKnownWords(model_, whole, wholeCost));
}

std::uint32_t RunRepair::gainOf(std::u32string_view line,
                                const std::vector<WeighedStretch>& stretches) const {
    return keepsAscii_ ? gainOf(lineUndo(line), stretches) : 0;
}

std::uint32_t RunRepair::gainOf(std::u32string_view line,
                                const std::vector<WeighedStretch>& stretches,
                                std::u32string undone) const {
    return gainOf(LineUndo{line, std::move(undone)}, stretches);
}

std::uint32_t RunRepair::gainOf(const LineUndo& undo,
                                const std::vector<WeighedStretch>& stretches) const {
    std::uint32_t gain = 0;
    for (const RestoredRun& run : runsOf(undo, stretches)) {
        gain += run.gain;
    }
    return gain;
}

bool RunRepair::makesEveryWordLikelier(std::u32string_view line,
                                       const std::vector<WeighedStretch>& stretches) const {
    const LineUndo undo = lineUndo(line);
    return std::all_of(stretches.begin(), stretches.end(), [&](const WeighedStretch& words) {
        return std::all_of(words.begin(), words.end(), [&](const WeighedWord& word) {
            return changeOf(undo, word.whole).change != WordChange::Other;
        });
    });
}

RunRepair::LineUndo RunRepair::lineUndo(std::u32string_view line) const {
    LineUndo undo{line, {}};
    if (!byteTable_) {
        return undo;
    }
    undo.characters.assign(line);
    const PageLookup& lookup = PageLookup::shared();
    for (char32_t& ch : undo.characters) {
        ch = lookup.undo(chain_, ch).value_or(NotUndone);
    }
    return undo;
}

RunRepair::WordPart RunRepair::partOf(const LineUndo& undo, const WeighedWord& word) const {
    PartChange change = changeOf(undo, word.whole);
    if (change.change != WordChange::Other) {
        return {word.whole, std::move(change)};
    }
    for (const WeighedSpan& part : word.parts) {
        change = changeOf(undo, part);
        if (change.change == WordChange::Likelier) {
            return {part, std::move(change)};
        }
    }
    return {word.whole, PartChange{}};
}

RunRepair::PartChange RunRepair::changeOf(const LineUndo& undo, const WeighedSpan& part) const {
    std::u32string undone;
    const auto restored = undonePart(undo, part.span, undone);
    if (!restored) {
        return {};
    }
    if (*restored == undo.line.substr(part.span.start, part.span.length)) {
        return {WordChange::Kept, {}, 0};
    }
    const std::uint32_t restoredCost = model_.costOf(*restored);
    if (restoredCost >= part.cost) {
        return {};
    }
    return {WordChange::Likelier, std::u32string(*restored), restoredCost};
}

LineSpan RunRepair::spanOf(const std::vector<WordPart>& parts, std::size_t first,
                           std::size_t last) {
    return {parts[first].part.span.start,
            parts[last].part.span.end() - parts[first].part.span.start};
}

std::pair<std::size_t, std::size_t> RunRepair::trimmedRun(const LineUndo& undo,
                                                          const std::vector<WordPart>& parts,
                                                          std::size_t first,
                                                          std::size_t last) const {
    const auto likelier = [&](std::size_t k) {
        return parts[k].change.change == WordChange::Likelier;
    };
    // What the run weighs in its place restored whole, worked out again only once a word is
    // left out of it.
    std::optional<std::uint32_t> runWeight;
    const auto readsAsWellWithout = [&](LineSpan trimmed) {
        const LineSpan run = spanOf(parts, first, last);
        if (!runWeight) {
            runWeight = weightInPlace(undo, run, run);
        }
        const auto trimmedWeight = weightInPlace(undo, run, trimmed);
        return runWeight && trimmedWeight && *trimmedWeight <= *runWeight;
    };
    for (std::size_t trimmed = 0; first < last && trimmed < MaxWordsTrimmed; ++trimmed) {
        std::size_t next = first + 1;
        while (!likelier(next)) {
            ++next;
        }
        if (!readsAsWellWithout(spanOf(parts, next, last))) {
            break;
        }
        first = next;
        runWeight.reset();
    }
    for (std::size_t trimmed = 0; first < last && trimmed < MaxWordsTrimmed; ++trimmed) {
        std::size_t previous = last - 1;
        while (!likelier(previous)) {
            --previous;
        }
        if (!readsAsWellWithout(spanOf(parts, first, previous))) {
            break;
        }
        last = previous;
        runWeight.reset();
    }
    return {first, last};
}

std::optional<std::uint32_t> RunRepair::weightInPlace(const LineUndo& undo, LineSpan run,
                                                      LineSpan restored) const {
    std::u32string undone;
    const auto restoredText = undonePart(undo, restored, undone);
    if (!restoredText) {
        return std::nullopt;
    }
    // The characters around the run, the same for every part restored, weigh how it fits in.
    const std::u32string_view line = undo.line;
    const std::size_t before = std::min(run.start, RunContext);
    const std::size_t after = std::min(line.size() - run.end(), RunContext);
    std::u32string placed(line.substr(run.start - before, before + restored.start - run.start));
    placed.append(*restoredText)
        .append(line.substr(restored.end(), run.end() - restored.end() + after));
    return lessKnownWords(model_, placed, model_.costOf(placed));
}

std::optional<RestoredRun> RunRepair::restoredRun(const LineUndo& undo, LineSpan span) const {
    std::u32string undone;
    const auto restored = undonePart(undo, span, undone);
    if (!restored) {
        return std::nullopt;
    }
    return clearRun(undo.line, span, *restored,
                    model_.costOf(undo.line.substr(span.start, span.length)),
                    model_.costOf(*restored));
}

std::optional<RestoredRun> RunRepair::clearRun(std::u32string_view line, LineSpan span,
                                               std::u32string_view restored, std::uint32_t cost,
                                               std::uint32_t restoredCost) const {
    const std::u32string_view run = line.substr(span.start, span.length);
    // Undoing a mix-up gives letters back; turning letters into signs ("Дневник" into
    // "„невник") restores nothing.
    if (restoredCost + marginOfRun(restored.size()) > cost ||
        signsIn(model_, restored) > signsIn(model_, run)) {
        return std::nullopt;
    }
    return RestoredRun{span, std::u32string(restored), cost - restoredCost};
}

std::optional<std::u32string_view> RunRepair::undonePart(const LineUndo& undo, LineSpan span,
                                                         std::u32string& undone) const {
    if (byteTable_) {
        const std::u32string_view part =
            std::u32string_view(undo.characters).substr(span.start, span.length);
        if (part.find(NotUndone) != std::u32string_view::npos) {
            return std::nullopt;
        }
        return part;
    }
    auto restored = chain_.undo(undo.line.substr(span.start, span.length));
    if (!restored) {
        return std::nullopt;
    }
    undone = *std::move(restored);
    return undone;
}

} // namespace velmora
