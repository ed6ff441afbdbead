// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/text.h"
#include "guess/languagemodel.h"
#include "guess/mixupchain.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// How the characters that a chain undoes were obtained from the input.
enum class Reading {
    // The input was Unicode text already.
    Unicode,
    // Each byte as its Windows-1251 character: a Text, or raw bytes read so.
    Windows1251,
    // Raw bytes that are valid UTF-8, decoded.
    Utf8,
};

// One way to undo a mix-up, with what it makes of the text.
struct Candidate {
    MixupChain chain;
    Reading reading = Reading::Unicode;
    // The language model's cost of the restored sample plus a cost for each step, less the
    // credit of the words it knows, in eighths of a bit: the lower, the likelier.
    std::uint32_t cost = 0;
    // The restored text's first characters.
    std::u32string preview;
    // How sure the guesser is of this candidate among the others, from 0 to 1: its share of
    // the likelihood of all candidates scored on the sample.
    double confidence = 0;
};

// A repair line by line: the lines that `chain` makes clearly likelier are restored, whole or
// in the garbled runs inside them, the others kept as they stand. Found on the sample of a text in
// which only some lines may be garbled.
struct SegmentRepair {
    MixupChain chain;
    Reading reading = Reading::Unicode;
    // Lines of the sample that the chain restores, and all lines of the sample.
    std::size_t restoredLines = 0;
    std::size_t lines = 0;
    // The best candidate for the whole text is the chain, fails on no line of the sample and
    // makes none less likely: one chain for the whole text does as well.
    bool wholeSuffices = false;
};

// A text repaired line by line, with how many of its lines were restored.
struct RepairedLines {
    std::u32string text;
    std::size_t restored = 0;
    std::size_t lines = 0;
};

// Finds which mix-up of code pages garbled a Cyrillic text: every chain of one or two
// mix-ups that can be undone on the text is scored by the language model on a sample of the
// text's first characters, and the likeliest come first. The identity is always a candidate,
// and it comes first unless the best mix-up is clearly likelier: a text that reads well as it
// stands is left alone.
class MixupGuesser {
public:
    // Characters of the sample; the time of a guess does not grow past it.
    static constexpr std::size_t SampleLength = 4096;
    static constexpr std::size_t PreviewLength = 80;
    // The words the model knows among a candidate's first KnownWordsLength characters take
    // their credit off its cost in the final ranking.
    static constexpr std::size_t KnownWordsLength = 384;

    MixupGuesser() : model_(LanguageModel::builtIn()) {}
    explicit MixupGuesser(LanguageModel model) : model_(std::move(model)) {}

    // The `count` best candidates for garbled Unicode text, best first, no two restoring the
    // sample alike.
    [[nodiscard]] std::vector<Candidate> guess(std::u32string_view text,
                                               std::size_t count = 10) const;
    // The same for a Windows-1251 Text, such as the window's input area holds.
    [[nodiscard]] std::vector<Candidate> guessText(const Text& text, std::size_t count = 10) const;
    // The same for raw file bytes, read as Windows-1251 text and, when their sample is valid
    // UTF-8 with a character outside ASCII, also as UTF-8.
    [[nodiscard]] std::vector<Candidate> guessBytes(std::string_view bytes,
                                                    std::size_t count = 10) const;

    // The repair by segment of raw file bytes, read as guessBytes reads them, given the best
    // candidates guessBytes found for them (whose chains of two steps it tries too); nothing
    // when no chain makes any line of the sample clearly likelier.
    [[nodiscard]] std::optional<SegmentRepair>
    guessSegments(std::string_view bytes, const std::vector<Candidate>& best) const;
    // `line` restored by `chain` when that makes it clearly likelier than it stands, else
    // nothing. A line that the chain cannot undo stays as it stands too.
    [[nodiscard]] std::optional<std::u32string> restoredLine(const MixupChain& chain,
                                                             std::u32string_view line) const;
    // Each line of `text` (up to "\n", a "\r" before it kept as part of the line end) as
    // restoredLine makes it, or with the garbled runs inside it restored (see RunRepair), the
    // line ends as they are. A last piece without a line end is a line too, unless it is
    // empty.
    [[nodiscard]] RepairedLines repairLines(const MixupChain& chain,
                                            std::u32string_view text) const;

private:
    struct Reader;
    [[nodiscard]] std::vector<Reader> readersOf(std::string_view bytes) const;
    [[nodiscard]] std::optional<SegmentRepair>
    segmentsOf(const Reader& reader, const std::vector<Candidate>& ranked) const;
    [[nodiscard]] std::vector<Candidate> rank(const std::vector<Reader>& readers,
                                              std::size_t count) const;

    LanguageModel model_;
};

// The whole of `bytes` restored as `candidate` says: read as its reading (Unicode input is
// taken as UTF-8), then undone. Nothing when a step fails on some part of the text.
[[nodiscard]] std::optional<std::u32string> restoreBytes(const Candidate& candidate,
                                                         std::string_view bytes);

} // namespace velmora
