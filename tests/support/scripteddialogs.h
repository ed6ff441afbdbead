// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/text.h"
#include "support/scriptedanswers.h"
#include "ui/programdialogs.h"

#include <QString>

#include <optional>
#include <vector>

namespace velmora {

// The window's dialogs answered from lists the test fills, with the guess dialog's questions
// recorded too. Messages are recorded as the window shows them.
class ScriptedDialogs : public ProgramDialogs, public ScriptedAnswers {
public:
    [[nodiscard]] QString askSaveFileName() override;
    [[nodiscard]] QString askOpenFileName() override;
    [[nodiscard]] Text askLineLength() override;
    // Records the sources and the candidates of the first one, then answers.
    [[nodiscard]] std::optional<GuessChoice> askGuessChoice(GuessQuestion& question) override;
    void showMessage(const QString& title, const QString& text) override;
    // Recorded as the window shows it: `lead`, then `typed` byte for byte.
    void showTypedMessage(const QString& title, const QString& lead, const Text& typed) override;

    // The answers of the guess dialog in turn; nothing cancels.
    std::vector<std::optional<GuessChoice>> guessChoices;
    int guessQuestions = 0;
    // What the latest guess dialog offered.
    std::vector<GuessSource> guessSourcesOffered;
    std::vector<GuessOffer> guessOffersOfFirstSource;
};

} // namespace velmora
