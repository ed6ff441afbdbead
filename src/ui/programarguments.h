// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/outcome.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace velmora {

// What the window program's command line asks for.
struct ProgramArguments {
    enum class Action { Run, ShowHelp, ShowVersion };

    Action action = Action::Run;
    // The .charset file to merge into the table after start-up; empty for none.
    QString tableFile;
};

// Reads the arguments after the program's name. The first of --help, --version or an unknown
// option decides; "--" ends the options, and at most one file may be named. A refusal is an
// InvalidAnswer whose reason is the one line to print, in UTF-8, without the program's name.
[[nodiscard]] Outcome<ProgramArguments> parseProgramArguments(const QStringList& arguments);

// The arguments after the program's name, decoded as the system names files.
[[nodiscard]] QStringList decodedArguments(int argc, char* argv[]);
// Reads only the "--" options before a lone "--": help, version and unknown long options need
// no display, so they are answered before Qt starts. Qt's own options are single-dash words.
[[nodiscard]] Outcome<ProgramArguments> parseLongOptions(const QStringList& arguments);
// Prints the help, the version or the refusal and gives the exit status; nothing for Run.
[[nodiscard]] std::optional<int> answerWithoutWindow(const Outcome<ProgramArguments>& parsed);

[[nodiscard]] QString programHelpText();
[[nodiscard]] QString programVersionText();

} // namespace velmora
