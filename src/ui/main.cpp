// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/program.h"
#include "ui/programarguments.h"
#include "ui/qttranslations.h"

#include <QApplication>

#include <optional>

// Arguments are examined twice, and either pass can end the process with a status before a window
// exists. The first pass runs ahead of QApplication, so its answers need no display.
int main(int argc, char* argv[]) {
    using namespace velmora;
    if (const std::optional<int> status =
            answerWithoutWindow(parseLongOptions(decodedArguments(argc, argv)))) {
        return *status;
    }
    QApplication application(argc, argv);
    // Qt takes its own options (-platform, -display, ...) out of the arguments it keeps.
    const Outcome<ProgramArguments> parsed =
        parseProgramArguments(QApplication::arguments().mid(1));
    if (const std::optional<int> status = answerWithoutWindow(parsed)) {
        return *status;
    }
    // Declared before the program, hence destroyed after it.
    const QtTranslations translations;
    installProgramIcon();
    Program program;
    program.start(parsed.value().tableFile);
    return program.exec();
}
