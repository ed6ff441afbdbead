#pragma once

#include "charset/charsetcommands.h"
#include "reshape/splitinputlines.h"

namespace velmora {

class MainWindow;

// The real dialogs and message boxes of the commands, owned by the main window.
class WindowDialogs : public CharsetDialogs, public SplitDialogs {
public:
    explicit WindowDialogs(MainWindow& window) : window_(window) {}

    [[nodiscard]] QString askSaveFileName() override;
    [[nodiscard]] QString askOpenFileName() override;
    [[nodiscard]] Text askLineLength() override;
    void showMessage(const QString& title, const QString& text) override;

private:
    MainWindow& window_;
};

} // namespace velmora
