// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/guesscommand.h"

#include "charset/charsetfile.h"
#include "core/controlids.h"
#include "core/presets.h"
#include "core/texttoolarge.h"
#include "core/typedlinebreak.h"
#include "guess/codepage.h"
#include "guess/unicodetext.h"
#include "widgets/textmapping.h"

#include <string>
#include <utility>
#include <vector>

namespace velmora {

namespace {

// `chain` for text whose last misreading has already been undone down to its bytes, which the
// window then reads as Windows-1251.
MixupChain readAsWindows1251(const MixupChain& chain) {
    std::vector<Mixup> mixups = chain.mixups();
    if (mixups.empty()) {
        return chain;
    }
    mixups.back().read = CodePage::Windows1251;
    // Rebuilds from the first one or two mix-ups; the empty chain has already returned above, so
    // front() exists.
    return mixups.size() == 1 ? MixupChain(mixups.front()) : MixupChain(mixups[0], mixups[1]);
}

// Line breaks as a paste makes them.
std::u32string withTypedLineBreaks(std::u32string_view text) {
    std::u32string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        // Past the end of the text `next` is U+0000, so a break character in the last place is
        // judged alone.
        const char32_t next = i + 1 < text.size() ? text[i + 1] : U'\0';
        const TypedLineBreak lineBreak = typedLineBreakOf(text[i], next);
        // Length 0 means that no line break starts here. Otherwise it is the number of characters
        // to step over, so a pair of length 2 gives one break, not two.
        if (lineBreak.length == 0) {
            result.push_back(text[i++]);
            continue;
        }
        result += lineBreak.crLf ? U"\r\n" : U"\n";
        i += lineBreak.length;
    }
    return result;
}

// The bytes of `text` in `codePage`: a character it lacks is "?", as a paste makes it.
Text encodeForWindow(CodePage codePage, std::u32string_view text) {
    // Breaks are settled while the text is still Unicode: a break character that the code page
    // lacks would otherwise come out as "?".
    const std::u32string lines = withTypedLineBreaks(text);
    std::string bytes;
    bytes.reserve(lines.size());
    for (const char32_t ch : lines) {
        bytes.push_back(static_cast<char>(byteOf(codePage, ch).value_or('?')));
    }
    // A U+0000 of the clipboard becomes byte 0, which a Text drops.
    return Text(bytes);
}

// The code page that last turned bytes into the text as it now stands. An identity chain has no
// such step, so Windows-1251 is used and back() is not reached.
CodePage lastRead(const MixupChain& chain) {
    return chain.isIdentity() ? CodePage::Windows1251 : chain.mixups().back().read;
}

bool fillTable(const MixupChain& chain, SubstitutionTable& table, Controls& cells) {
    const std::optional<SubstitutionTable> filled = chain.substitutionTable();
    if (!filled) {
        return false;
    }
    // Both the slots and the cells are set from the bytes of a charset file built in memory, which
    // keeps the two in step. Up to here nothing has changed, so the false above leaves them as
    // they were.
    applyCharsetBytes(charsetFileBytes(*filled), table, cells);
    return true;
}

// The input area gets `restored` and the Simple preset; false when there is nothing.
bool replaceInputWith(const std::optional<std::u32string>& restored, SubstitutionTable& table,
                      Controls& controls) {
    if (!restored) {
        return false;
    }
    const Text text = fromTypedText(QString::fromStdU32String(*restored));
    // The size check can throw, so it has to stay ahead of the preset, the first step that changes
    // the table or the controls.
    requireSizeWithin(text.size(), MaxShownTextSize);
    applyPreset(table, controls, PresetMode::Simple);
    controls.setControlText(ControlId::InputArea, text);
    return true;
}

bool replaceInput(const GuessSource& source, const Candidate& candidate, SubstitutionTable& table,
                  Controls& controls) {
    // restoreBytes works on bytes: the clipboard's Unicode text is turned into UTF-8 for it, while
    // the input area's text is bytes already.
    const std::string bytes = source.kind == GuessSourceKind::Clipboard
                                  ? encodeUtf8(source.clipboard)
                                  : source.input.bytes();
    return replaceInputWith(restoreBytes(candidate, bytes), table, controls);
}

} // namespace

Result applyGuessOffer(const GuessSource& source, const GuessOffer& offer, SubstitutionTable& table,
                       Controls& controls) {
    if (!offer.linesOnly) {
        return applyGuess(source, offer.candidate, table, controls);
    }
    // The repair runs over the whole source again, because the offer carries only a preview of the
    // first lines.
    if (!replaceInputWith(repairedByLines(source, offer, MixupGuesser()), table, controls)) {
        return Failure(FailureKind::ChainMismatch);
    }
    return {};
}

Result applyGuess(const GuessSource& source, const Candidate& candidate, SubstitutionTable& table,
                  Controls& controls) {
    const MixupChain& chain = candidate.chain;
    bool applied = false;
    // A chain that is no byte table replaces the text whatever the source is. Only for byte tables
    // does the source matter: the input area already holds the bytes to convert, whereas the
    // clipboard's text must be brought there too.
    if (!chain.isByteTable()) {
        applied = replaceInput(source, candidate, table, controls);
    } else if (source.kind == GuessSourceKind::InputArea) {
        applied = fillTable(chain, table, controls);
    } else {
        // Encoding and the size check come first, as they may throw. The input area is written
        // last, only once the table is filled, so a chain without a table leaves both untouched.
        const Text bytes = encodeForWindow(lastRead(chain), source.clipboard);
        requireSizeWithin(bytes.size(), MaxShownTextSize);
        applied = fillTable(readAsWindows1251(chain), table, controls);
        if (applied) {
            controls.setControlText(ControlId::InputArea, bytes);
        }
    }
    if (!applied) {
        return Failure(FailureKind::ChainMismatch);
    }
    return {};
}

Outcome<bool> guessTable(SubstitutionTable& table, Controls& controls, GuessDialogs& dialogs,
                         const QString& clipboard) {
    GuessQuestion question(guessSources(controls.controlText(ControlId::InputArea), clipboard));
    if (question.sources().empty()) {
        return Failure(FailureKind::NoText);
    }
    // Offers are worked out on demand and kept in `question`, so the lookup below finds the same
    // list the dialog showed, and the choice's row number still fits it.
    const std::optional<GuessChoice> choice = dialogs.askGuessChoice(question);
    if (!choice) {
        return false;
    }
    const GuessOffer* offer = question.offer(*choice);
    // A choice that names no offer ends like a cancelled dialog: false, meaning nothing changed,
    // rather than a failure.
    if (offer == nullptr) {
        return false;
    }
    const Result applied =
        applyGuessOffer(question.sources()[choice->source], *offer, table, controls);
    if (!applied) {
        return applied.failure();
    }
    return true;
}

} // namespace velmora
