#include "ui/program.h"

namespace velmora {

Program::Program() : Program(nullptr) {}

Program::Program(ProgramDialogs& dialogs) : Program(&dialogs) {}

Program::Program(ProgramDialogs* injected)
    : windowDialogs_(window_), loop_(window_, table_, injected ? *injected : windowDialogs_,
                                     injected ? *injected : windowDialogs_) {}

void Program::start() {
    window_.show();
    window_.centreOnPrimaryScreen();
    window_.activateWindow();
    // The window itself takes the focus, so that no control has it after start-up.
    window_.setFocus();
    loop_.start();
}

int Program::exec() {
    return loop_.exec();
}

} // namespace velmora
