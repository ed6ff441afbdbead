// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/program.h"

#include <QApplication>
#include <QIcon>

namespace velmora {

void installProgramIcon() {
    QIcon icon;
    for (const int size : {16, 32, 48}) {
        icon.addFile(QStringLiteral(":/icons/velmora-%1.png").arg(size), QSize(size, size));
    }
    QApplication::setWindowIcon(icon);
}

Program::Program() : Program(nullptr) {}

Program::Program(ProgramDialogs& dialogs) : Program(&dialogs) {}

Program::Program(ProgramDialogs* injected)
    : windowDialogs_(window_), dialogs_(injected != nullptr ? *injected : windowDialogs_),
      loop_(window_, table_, dialogs_) {}

void Program::start(const QString& tableFile) {
    // Centred before it is mapped, so that the window manager places it there; it is centred
    // by its frame once the frame is known.
    window_.centreOnPrimaryScreen();
    window_.show();
    window_.activateWindow();
    // The window itself takes the focus, so that no control has it after start-up.
    window_.setFocus();
    loop_.start();
    if (!tableFile.isEmpty()) {
        loop_.openSetFile(tableFile);
    }
}

int Program::exec() {
    return loop_.exec();
}

} // namespace velmora
