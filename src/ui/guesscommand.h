// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/controls.h"
#include "core/outcome.h"
#include "core/substitutiontable.h"
#include "guess/mixupguesser.h"
#include "ui/guessquestion.h"

#include <QString>

#include <optional>

namespace velmora {

// The dialogs "Подобрать таблицу..." needs; the window supplies the real ones.
class GuessDialogs {
public:
    virtual ~GuessDialogs() = default;
    // The candidate the user applies, or nothing when the user cancelled.
    [[nodiscard]] virtual std::optional<GuessChoice> askGuessChoice(GuessQuestion& question) = 0;
};

// Carries out `candidate` for `source`. A chain of single-byte code pages fills slots and
// cells 0 to 255 as opening its table's charset file does; from the clipboard, whose text the
// input area cannot hold, the input area also gets the text's bytes before their last
// misreading, and the table is the chain's with that misreading taken as Windows-1251. A chain
// through UTF-8 restores the whole text into the input area and applies the Simple preset.
// ChainMismatch, with nothing changed, when the chain fails on some part of the text. A text for
// the input area that cannot be built (std::bad_alloc, TextTooLarge) throws before anything
// changes.
[[nodiscard]] Result applyGuess(const GuessSource& source, const Candidate& candidate,
                                SubstitutionTable& table, Controls& controls);

// Carries out `offer` for `source`: a repair by lines replaces the input area's text with the
// text so repaired and applies the Simple preset, any other offer is applyGuess's.
[[nodiscard]] Result applyGuessOffer(const GuessSource& source, const GuessOffer& offer,
                                     SubstitutionTable& table, Controls& controls);

// "Подобрать таблицу...": offers the candidates for the input area's text and `clipboard`, and
// applies the one the user chooses. Whether it changed something, so that the output is
// converted again; NoText when neither holds a text, ChainMismatch as applyGuess.
[[nodiscard]] Outcome<bool> guessTable(SubstitutionTable& table, Controls& controls,
                                       GuessDialogs& dialogs, const QString& clipboard);

} // namespace velmora
