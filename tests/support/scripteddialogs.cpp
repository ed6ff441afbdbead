// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/scripteddialogs.h"

#include "widgets/textmapping.h"

namespace velmora {

QString ScriptedDialogs::askSaveFileName() {
    ++saveQuestions;
    return takeFileName();
}

QString ScriptedDialogs::askOpenFileName() {
    ++openQuestions;
    return takeFileName();
}

Text ScriptedDialogs::askLineLength() {
    ++lineLengthQuestions;
    if (lineLengths.empty()) {
        return Text{};
    }
    const Text answer = lineLengths.front();
    lineLengths.erase(lineLengths.begin());
    return answer;
}

std::optional<GuessChoice> ScriptedDialogs::askGuessChoice(GuessQuestion& question) {
    ++guessQuestions;
    guessSourcesOffered = question.sources();
    guessOffersOfFirstSource = question.offers(0);
    if (guessChoices.empty()) {
        return std::nullopt;
    }
    const std::optional<GuessChoice> answer = guessChoices.front();
    guessChoices.erase(guessChoices.begin());
    return answer;
}

void ScriptedDialogs::showMessage(const QString& title, const QString& text) {
    messages.push_back({title, text});
}

QString ScriptedDialogs::takeFileName() {
    return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
}

void ScriptedDialogs::showTypedMessage(const QString& title, const QString& lead,
                                       const Text& typed) {
    showMessage(title, lead + toPlainUnicode(typed));
}

} // namespace velmora
