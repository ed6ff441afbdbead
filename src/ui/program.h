// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/substitutiontable.h"
#include "ui/eventloop.h"
#include "ui/mainwindow.h"
#include "ui/programdialogs.h"
#include "ui/windowdialogs.h"

#include <QString>

namespace velmora {

// Gives every window and dialog of the program its icon.
void installProgramIcon();

// The whole window program: the table, the window, the dialogs and the event loop, built and
// started in one order for the program itself, its tests and its benchmarks.
class Program {
public:
    // With the real dialogs and message boxes.
    Program();
    // With `dialogs` answering in place of the real ones; they must outlive the program.
    explicit Program(ProgramDialogs& dialogs);

    // Shows, centres and activates the window, then fills the table and the cells with the
    // Simple preset; converts nothing. A `tableFile` given at start-up is then merged into the
    // table and the cells as "Открыть набор..." merges the file it asks for.
    void start(const QString& tableFile = QString());
    // Runs the event loop until the user quits; the process's exit status.
    int exec();

    [[nodiscard]] SubstitutionTable& table() { return table_; }
    [[nodiscard]] MainWindow& window() { return window_; }
    [[nodiscard]] EventLoop& loop() { return loop_; }

private:
    explicit Program(ProgramDialogs* injected);

    SubstitutionTable table_;
    MainWindow window_;
    WindowDialogs windowDialogs_;
    ProgramDialogs& dialogs_;
    EventLoop loop_;
};

} // namespace velmora
