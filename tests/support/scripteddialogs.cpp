// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/scripteddialogs.h"

#include "widgets/textmapping.h"

namespace velmora {

// Stands in for the window's dialogs: questions take the next scripted answer, and messages are
// stored instead of shown. File names and line lengths come from the shared ScriptedAnswers lists,
// guess choices from a list kept here.
QString ScriptedDialogs::askSaveFileName() {
    return answerSave();
}

QString ScriptedDialogs::askOpenFileName() {
    return answerOpen();
}

Text ScriptedDialogs::askLineLength() {
    return answerLineLength();
}

std::optional<GuessChoice> ScriptedDialogs::askGuessChoice(GuessQuestion& question) {
    ++guessQuestions;
    guessSourcesOffered = question.sources();
    // Recorded before the answer list is checked, so a question that ends up cancelled leaves its
    // offers behind too.
    guessOffersOfFirstSource = question.offers(0);
    if (guessChoices.empty()) {
        return std::nullopt;
    }
    const std::optional<GuessChoice> answer = guessChoices.front();
    guessChoices.erase(guessChoices.begin());
    return answer;
}

void ScriptedDialogs::showMessage(const QString& title, const QString& text) {
    messages.push_back({title, text, Text{}});
}

void ScriptedDialogs::showTypedMessage(const QString& title, const QString& lead,
                                       const Text& typed) {
    messages.push_back({title, lead + toPlainUnicode(typed), typed});
}

} // namespace velmora
