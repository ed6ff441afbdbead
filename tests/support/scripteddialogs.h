// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/text.h"
#include "ui/programdialogs.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace velmora {

// Dialogs that answer from lists the test fills, count the questions and record every message.
// A question with no answer left is cancelled.
class ScriptedDialogs : public ProgramDialogs {
public:
    struct Message {
        QString title;
        QString text;
    };

    [[nodiscard]] QString askSaveFileName() override;
    [[nodiscard]] QString askOpenFileName() override;
    [[nodiscard]] Text askLineLength() override;
    // Records the sources and the candidates of the first one, then answers.
    [[nodiscard]] std::optional<GuessChoice> askGuessChoice(GuessQuestion& question) override;
    void showMessage(const QString& title, const QString& text) override;
    // Recorded as the window shows it: `lead`, then `typed` byte for byte.
    void showTypedMessage(const QString& title, const QString& lead, const Text& typed) override;

    // The answers of the file dialogs, save and open alike, in turn.
    QStringList fileNames;
    std::vector<Text> lineLengths;
    // The answers of the guess dialog in turn; nothing cancels.
    std::vector<std::optional<GuessChoice>> guessChoices;
    int saveQuestions = 0;
    int openQuestions = 0;
    int lineLengthQuestions = 0;
    int guessQuestions = 0;
    // What the latest guess dialog offered.
    std::vector<GuessSource> guessSourcesOffered;
    std::vector<GuessOffer> guessOffersOfFirstSource;
    std::vector<Message> messages;

private:
    QString takeFileName();
};

} // namespace velmora
