// SPDX-License-Identifier: GPL-3.0-or-later
#include "guess/runrepair.h"

#include "guess/pagelookup.h"

#include <algorithm>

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

// The most signs cut off each end of a word in search of a garbled part: quotation marks and
// an ellipsis, not a long row of signs to try in every way.
constexpr std::size_t MaxSignsCut = 2;

// How much likelier than the line restored whole its runs restored must make it: restoring
// the whole line changes words that the runs leave, and only where those were right is the
// line clearly likelier without the change.
constexpr std::uint32_t WholeLineMargin = 8 * 12;

bool runsClearlyBetter(std::uint32_t runsCost, std::uint32_t wholeCost) {
    return runsCost + WholeLineMargin <= wholeCost;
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

bool keepsAscii(const MixupChain& chain) {
    static const std::u32string ascii = printableAscii();
    return chain.undo(ascii) == ascii;
}

} // namespace

RunRepair::RunRepair(const LanguageModel& model, MixupChain chain)
    : model_(model), chain_(std::move(chain)),
      keepsAscii_(!chain_.isIdentity() && keepsAscii(chain_)) {}

std::vector<RestoredRun> RunRepair::runsOf(std::u32string_view line,
                                           const std::vector<WordStretch>& stretches) const {
    std::vector<RestoredRun> runs;
    if (!keepsAscii_) {
        return runs;
    }
    for (const WordStretch& words : stretches) {
        std::vector<WordPart> parts;
        parts.reserve(words.size());
        for (const LineSpan word : words) {
            parts.push_back(partOf(line, word));
        }
        // Two words are in one run when neither leaves signs of its own between them.
        const auto joins = [&](std::size_t k) {
            return parts[k - 1].span.end() == words[k - 1].end() &&
                   parts[k].span.start == words[k].start;
        };
        // A run starts and ends at a word made likelier; words kept as they are may stand
        // between, as a dash or a quotation mark that the chain leaves alone.
        std::size_t i = 0;
        while (i < words.size()) {
            if (parts[i].change != WordChange::Likelier) {
                ++i;
                continue;
            }
            std::size_t last = i;
            for (std::size_t next = i + 1;
                 next < words.size() && parts[next].change != WordChange::Other && joins(next);
                 ++next) {
                last = parts[next].change == WordChange::Likelier ? next : last;
            }
            const LineSpan span{parts[i].span.start, parts[last].span.end() - parts[i].span.start};
            if (auto run = restoredRun(line, span)) {
                runs.push_back(*std::move(run));
            }
            i = last + 1;
        }
    }
    return runs;
}

std::optional<std::u32string> RunRepair::repaired(std::u32string_view line) const {
    return keepsAscii_ ? repaired(line, stretchesOf(line)) : std::nullopt;
}

std::optional<std::u32string> RunRepair::repaired(std::u32string_view line,
                                                  const std::vector<WordStretch>& stretches) const {
    const std::vector<RestoredRun> runs = runsOf(line, stretches);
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
                                      const std::vector<WordStretch>& stretches,
                                      std::uint32_t wholeCost) const {
    const auto runs = repaired(line, stretches);
    const std::uint32_t cost = runs ? model_.costOf(*runs) : wholeCost;
    return runsClearlyBetter(cost, wholeCost) ? cost : wholeCost;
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
    return runsClearlyBetter(model_.costOf(runs), model_.costOf(whole));
}

std::uint32_t RunRepair::gainOf(std::u32string_view line,
                                const std::vector<WordStretch>& stretches) const {
    std::uint32_t gain = 0;
    for (const RestoredRun& run : runsOf(line, stretches)) {
        gain += run.gain;
    }
    return gain;
}

RunRepair::WordPart RunRepair::partOf(std::u32string_view line, LineSpan word) const {
    const WordChange change = changeOf(line.substr(word.start, word.length));
    if (change != WordChange::Other) {
        return {change, word};
    }
    const auto isSign = [&](char32_t ch) { return model_.tokenOf(ch).letterCase == 0; };
    const std::u32string_view text = line.substr(word.start, word.length);
    const auto leading = std::min(
        MaxSignsCut, static_cast<std::size_t>(std::find_if_not(text.begin(), text.end(), isSign) -
                                              text.begin()));
    const auto trailing = std::min(
        MaxSignsCut, static_cast<std::size_t>(std::find_if_not(text.rbegin(), text.rend(), isSign) -
                                              text.rbegin()));
    // The fewest signs cut off first.
    for (std::size_t cut = 1; cut <= leading + trailing && cut < word.length; ++cut) {
        for (std::size_t lead = cut - std::min(cut, trailing); lead <= std::min(cut, leading);
             ++lead) {
            const LineSpan part{word.start + lead, word.length - cut};
            if (changeOf(line.substr(part.start, part.length)) == WordChange::Likelier) {
                return {WordChange::Likelier, part};
            }
        }
    }
    return {WordChange::Other, word};
}

RunRepair::WordChange RunRepair::changeOf(std::u32string_view word) const {
    const auto restored = undone(word);
    if (!restored) {
        return WordChange::Other;
    }
    if (*restored == word) {
        return WordChange::Kept;
    }
    return model_.costOf(*restored) < model_.costOf(word) ? WordChange::Likelier
                                                          : WordChange::Other;
}

std::optional<RestoredRun> RunRepair::restoredRun(std::u32string_view line, LineSpan span) const {
    const std::u32string_view run = line.substr(span.start, span.length);
    auto restored = undone(run);
    if (!restored) {
        return std::nullopt;
    }
    const std::uint32_t cost = model_.costOf(run);
    const std::uint32_t restoredCost = model_.costOf(*restored);
    // Undoing a mix-up gives letters back; turning letters into signs ("Дневник" into
    // "„невник") restores nothing.
    if (restoredCost + marginOfRun(restored->size()) > cost ||
        signsIn(model_, *restored) > signsIn(model_, run)) {
        return std::nullopt;
    }
    return RestoredRun{span, *std::move(restored), cost - restoredCost};
}

// A chain of single-byte steps undoes each character by itself, through the shared lookup.
std::optional<std::u32string> RunRepair::undone(std::u32string_view part) const {
    if (!chain_.isByteTable()) {
        return chain_.undo(part);
    }
    std::u32string text(part);
    const auto& mixups = chain_.mixups();
    for (char32_t& ch : text) {
        for (auto mixup = mixups.rbegin(); mixup != mixups.rend(); ++mixup) {
            const auto restored = PageLookup::shared().undo(*mixup, ch);
            if (!restored) {
                return std::nullopt;
            }
            ch = *restored;
        }
    }
    return text;
}

} // namespace velmora
