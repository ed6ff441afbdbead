// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/guessquestion.h"

#include "core/cp1251.h"
#include "guess/unicodetext.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace velmora {

namespace {

// Turns a garbled text into the list of repairs the user can choose from. guessSources picks the
// texts worth asking about; for each, guessOffers runs the guesser and makes rows with a
// description, a preview and a confidence. GuessQuestion builds that list on first request and
// keeps it, because a choice is just a source index and a row index and means nothing against
// another list. Previews are made from a short head of the text, while the guess and the final
// repair use all of it.
constexpr std::size_t PreviewLines = 4;
constexpr std::size_t PreviewLineLength = 160;
// Enough characters for the preview lines, however long the text is.
constexpr std::size_t HeadLength = PreviewLines * PreviewLineLength * 2;
// Candidates this much costlier than the best are left out: eighths of a bit.
constexpr std::uint32_t FarBelow = 8 * 20;

bool isLineBreak(char32_t ch) {
    return ch == U'\n' || ch == U'\r' || ch == U'\u2028' || ch == U'\u2029';
}

// The first PreviewLines lines of `text`, at most HeadLength characters.
std::u32string_view headOf(std::u32string_view text) {
    std::size_t breaks = 0;
    const std::size_t limit = std::min(text.size(), HeadLength);
    for (std::size_t i = 0; i < limit; ++i) {
        // The CR of a CR LF is passed over and its LF counted, so the pair is one break. The cut
        // falls before the fourth break; when that is a CR LF, its CR stays at the end of the
        // head, where previewLines stops.
        const bool crLf = text[i] == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n';
        if (isLineBreak(text[i]) && !crLf && ++breaks == PreviewLines) {
            return text.substr(0, i);
        }
    }
    return text.substr(0, limit);
}

std::u32string sourceHead(const GuessSource& source) {
    if (source.kind == GuessSourceKind::Clipboard) {
        return std::u32string(headOf(source.clipboard));
    }
    // Windows-1251 has one byte per character, so cutting the bytes at 1280 cuts no character and
    // decodes no more than the head can use.
    const std::u32string start = unicodeOfWindows1251(source.input.view().substr(0, HeadLength));
    return std::u32string(headOf(start));
}

// The lines of `text`, each cut to PreviewLineLength characters, joined by "\n".
QString previewLines(std::u32string_view text) {
    std::u32string shown;
    std::size_t lineLength = 0;
    std::size_t lines = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t ch = text[i];
        if (!isLineBreak(ch)) {
            // The count runs on past the limit while the characters are dropped: a line of 200
            // shows its first 160.
            if (lineLength++ < PreviewLineLength) {
                shown.push_back(ch);
            }
            continue;
        }
        if (ch == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') {
            ++i;
        }
        // `lines` starts at 1 for the line being read, so the third break raises it to 4 and the
        // fourth finds 4 and stops, before a "\n" is added that would show an empty fifth line.
        if (lines++ == PreviewLines) {
            break;
        }
        shown.push_back(U'\n');
        lineLength = 0;
    }
    return QString::fromStdU32String(shown);
}

} // namespace

// False for an empty text, which guessSources relies on to leave out an empty clipboard.
bool lacksWindows1251(std::u32string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char32_t ch) { return !cp1251OfUnicode(ch).has_value(); });
}

std::vector<GuessSource> guessSources(const Text& input, const QString& clipboard) {
    std::u32string copied = clipboard.toStdU32String();
    const bool garbled = lacksWindows1251(copied);
    std::vector<GuessSource> sources;
    // The clipboard is a source when the input area could not hold its text, or when the input
    // area is empty. Plain "привет" on the clipboard beside a filled input area is therefore not
    // offered. Being added first, the clipboard is also the source the dialog opens with.
    if (garbled || (input.empty() && !copied.empty())) {
        sources.push_back({GuessSourceKind::Clipboard, Text{}, std::move(copied)});
    }
    if (!input.empty()) {
        sources.push_back({GuessSourceKind::InputArea, input, {}});
    }
    return sources;
}

QString originalPreview(const GuessSource& source) {
    return previewLines(sourceHead(source));
}

// The source's bytes as the guesser reads raw bytes: the clipboard's text in UTF-8.
std::string bytesOf(const GuessSource& source) {
    return source.kind == GuessSourceKind::Clipboard ? encodeUtf8(source.clipboard)
                                                     : source.input.bytes();
}

std::optional<std::u32string> repairedByLines(const GuessSource& source, const GuessOffer& offer,
                                              const MixupGuesser& guesser) {
    const std::string bytes = bytesOf(source);
    // The bytes must be read the way the guesser read them when it found the repair, or the chain
    // would be applied to a different text. Only the UTF-8 reading can fail, and applyGuessOffer
    // reports that as ChainMismatch.
    const std::optional<std::u32string> text =
        offer.candidate.reading == Reading::Utf8 ? decodeUtf8(bytes) : unicodeOfWindows1251(bytes);
    if (!text) {
        return std::nullopt;
    }
    return guesser.repairLines(offer.candidate.chain, *text).text;
}

std::vector<GuessOffer> guessOffers(const GuessSource& source, const MixupGuesser& guesser,
                                    std::size_t count) {
    const std::vector<Candidate> candidates = source.kind == GuessSourceKind::Clipboard
                                                  ? guesser.guess(source.clipboard, count)
                                                  : guesser.guessText(source.input, count);
    const std::u32string head = sourceHead(source);
    std::vector<GuessOffer> offers;
    // One place more than the candidates, for the repair by lines.
    offers.reserve(candidates.size() + 1);
    const std::string bytes = bytesOf(source);
    // A repair by lines is offered only when undoing a chain over the whole text does not suffice,
    // and it then takes the first row.
    if (const auto repair = guesser.guessSegments(bytes, candidates);
        repair && !repair->wholeSuffices) {
        // This offer has no confidence to show and fills no table. The `true` is linesOnly, which
        // makes applyGuessOffer call repairedByLines instead of applyGuess.
        GuessOffer lines{{repair->chain, repair->reading, 0, {}},
                         QStringLiteral("Только искажённые строки: %1 из %2\n%3")
                             .arg(repair->restoredLines)
                             .arg(repair->lines)
                             .arg(QString::fromStdString(repair->chain.russianDescription())),
                         {},
                         false,
                         true,
                         {}};
        // For a UTF-8 reading the preview starts from the bytes, not from `head`, to match what
        // repairedByLines will do. The cut at 1280 bytes may split a character of several bytes,
        // hence MayBeCut; if the bytes still do not decode, `head` is used.
        const std::u32string repairedHead =
            guesser
                .repairLines(repair->chain,
                             repair->reading == Reading::Utf8
                                 ? decodeUtf8(std::string_view(bytes).substr(0, HeadLength),
                                              Utf8Ending::MayBeCut)
                                       .value_or(head)
                                 : head)
                .text;
        lines.preview = previewLines(repairedHead);
        offers.push_back(std::move(lines));
    }
    // The lowest cost is searched for, so the filter below does not depend on the order of the
    // candidates. With none, the 0 goes unused.
    const std::uint32_t best = candidates.empty()
                                   ? 0
                                   : std::min_element(candidates.begin(), candidates.end(),
                                                      [](const Candidate& a, const Candidate& b) {
                                                          return a.cost < b.cost;
                                                      })
                                         ->cost;
    for (const Candidate& candidate : candidates) {
        // FarBelow is 160, so with a best cost of 100 a candidate at 260 stays and one at 261
        // goes. The identity chain, the text left as it is, stays at any cost.
        if (!candidate.chain.isIdentity() && candidate.cost > best + FarBelow) {
            continue;
        }
        const std::optional<std::u32string> restored =
            candidate.chain.undo(head, Utf8Ending::MayBeCut);
        // The preview comes from undoing the chain on the head; the guesser's own preview serves
        // only when that fails. A confidence of 0.874 is shown as "87%".
        offers.push_back({candidate, QString::fromStdString(candidate.chain.russianDescription()),
                          previewLines(restored ? *restored : candidate.preview),
                          candidate.chain.isByteTable(), false,
                          QStringLiteral("%1%").arg(std::lround(candidate.confidence * 100))});
    }
    return offers;
}

// offers_ gets one empty slot per source and takes its size from sources_, so sources_ must be
// declared before it in the class.
GuessQuestion::GuessQuestion(std::vector<GuessSource> sources)
    : sources_(std::move(sources)), offers_(sources_.size()) {}

// The guesser runs once per source: even an empty result fills the slot. The slots are not resized
// after construction, so the reference stays valid as long as the question does. An index past the
// end throws from at().
const std::vector<GuessOffer>& GuessQuestion::offers(std::size_t source) {
    std::optional<std::vector<GuessOffer>>& found = offers_.at(source);
    if (!found) {
        found = guessOffers(sources_[source], guesser_, MaxOffers);
    }
    return *found;
}

// Null when either index is out of range. For a source whose offers were not asked for yet, this
// runs the guesser.
const GuessOffer* GuessQuestion::offer(GuessChoice choice) {
    if (choice.source >= sources_.size()) {
        return nullptr;
    }
    const std::vector<GuessOffer>& found = offers(choice.source);
    return choice.candidate < found.size() ? &found[choice.candidate] : nullptr;
}

} // namespace velmora
