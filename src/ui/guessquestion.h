// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/text.h"
#include "guess/mixupguesser.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

enum class GuessSourceKind { InputArea, Clipboard };

// The text a guess starts from: the input area's bytes, or the clipboard's Unicode text, where
// garble with characters that Windows-1251 lacks arrives before a paste turns them into "?".
struct GuessSource {
    GuessSourceKind kind = GuessSourceKind::InputArea;
    Text input;
    std::u32string clipboard;
};

// One candidate as the user is shown it.
struct GuessOffer {
    Candidate candidate;
    // The chain in words: "KOI8-R прочитан как Windows-1251".
    QString description;
    // The first lines of the text the candidate restores.
    QString preview;
    // A chain of single-byte code pages fills the table; a chain through UTF-8 replaces the
    // input area's text instead.
    bool fillsTable = false;
    // Only the garbled lines are restored by the chain, the others kept: the input area's
    // text is replaced by the text so repaired.
    bool linesOnly = false;
    // "97%", or empty for the repair by lines, which has none.
    QString confidence;
};

// The user's pick: candidate `candidate` of source `source`.
struct GuessChoice {
    std::size_t source = 0;
    std::size_t candidate = 0;
};

// The sources for the input area's text and the clipboard's, the likelier home of garble
// first: the clipboard when it holds characters that Windows-1251 lacks, else the input area;
// the clipboard also when the input area is empty. None when both are empty.
[[nodiscard]] std::vector<GuessSource> guessSources(const Text& input, const QString& clipboard);
// Whether the window cannot hold `text` as it stands: it has a character Windows-1251 lacks.
[[nodiscard]] bool lacksWindows1251(std::u32string_view text);

// The first lines of the source as it stands.
[[nodiscard]] QString originalPreview(const GuessSource& source);
// The `count` likeliest candidates for the source, best first, without those far less likely
// than the best (the text as it stands stays); first of all the repair by lines when no one
// chain explains the whole text.
[[nodiscard]] std::vector<GuessOffer> guessOffers(const GuessSource& source,
                                                  const MixupGuesser& guesser, std::size_t count);

// The sources of one guess with their candidates. A source's candidates are found when they
// are first asked for, so that a source the user never looks at costs no time.
// The source's text restored line by line as the offer of a repair by lines says; nothing when
// the source's text cannot be read as the repair reads it.
[[nodiscard]] std::optional<std::u32string>
repairedByLines(const GuessSource& source, const GuessOffer& offer, const MixupGuesser& guesser);

class GuessQuestion {
public:
    static constexpr std::size_t MaxOffers = 8;

    explicit GuessQuestion(std::vector<GuessSource> sources);

    [[nodiscard]] const std::vector<GuessSource>& sources() const { return sources_; }
    [[nodiscard]] const std::vector<GuessOffer>& offers(std::size_t source);
    // The offer that `choice` names, or null when it names none.
    [[nodiscard]] const GuessOffer* offer(GuessChoice choice);

private:
    MixupGuesser guesser_;
    std::vector<GuessSource> sources_;
    std::vector<std::optional<std::vector<GuessOffer>>> offers_;
};

} // namespace velmora
