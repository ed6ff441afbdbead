// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/programdialogs.h"

namespace velmora {

class MainWindow;

// The real dialogs and message boxes of the commands, owned by the main window.
class WindowDialogs : public ProgramDialogs {
public:
    explicit WindowDialogs(MainWindow& window) : window_(window) {}

    [[nodiscard]] QString askSaveFileName() override;
    [[nodiscard]] QString askOpenFileName() override;
    [[nodiscard]] Text askLineLength() override;
    [[nodiscard]] std::optional<GuessChoice> askGuessChoice(GuessQuestion& question) override;
    void showMessage(const QString& title, const QString& text) override;
    void showTypedMessage(const QString& title, const QString& lead, const Text& typed) override;

private:
    MainWindow& window_;
};

} // namespace velmora
