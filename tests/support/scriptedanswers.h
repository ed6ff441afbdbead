// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/text.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace velmora {

// The answers a test scripts for the commands' dialogs, the questions counted and every message
// recorded. A question with no answer left is cancelled. The scripted dialogs of each layer
// answer from here.
struct ScriptedAnswers {
    struct Message {
        QString title;
        QString text;
        // What the user typed, when the message quotes it after `text`.
        Text typed;
    };

    // The answers of the file dialogs, save and open alike, in turn.
    QStringList fileNames;
    std::vector<Text> lineLengths;
    int saveQuestions = 0;
    int openQuestions = 0;
    int lineLengthQuestions = 0;
    std::vector<Message> messages;

    [[nodiscard]] QString answerSave() {
        ++saveQuestions;
        return takeFileName();
    }
    [[nodiscard]] QString answerOpen() {
        ++openQuestions;
        return takeFileName();
    }
    [[nodiscard]] Text answerLineLength() {
        ++lineLengthQuestions;
        if (lineLengths.empty()) {
            return Text{};
        }
        const Text answer = lineLengths.front();
        lineLengths.erase(lineLengths.begin());
        return answer;
    }

private:
    [[nodiscard]] QString takeFileName() {
        return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
    }
};

} // namespace velmora
