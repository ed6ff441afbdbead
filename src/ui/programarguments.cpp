// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/programarguments.h"

namespace velmora {

namespace {

ProgramArguments refusal(const QString& error) {
    return {ProgramArguments::Action::Refuse, QString(), error};
}

} // namespace

ProgramArguments parseProgramArguments(const QStringList& arguments) {
    QStringList files;
    bool optionsEnded = false;
    for (const QString& argument : arguments) {
        if (optionsEnded || !argument.startsWith('-') || argument == QStringLiteral("-")) {
            files.append(argument);
        } else if (argument == QStringLiteral("--")) {
            optionsEnded = true;
        } else if (argument == QStringLiteral("--help")) {
            return {ProgramArguments::Action::ShowHelp, QString(), QString()};
        } else if (argument == QStringLiteral("--version")) {
            return {ProgramArguments::Action::ShowVersion, QString(), QString()};
        } else {
            return refusal(QStringLiteral("unrecognized option '%1'").arg(argument));
        }
    }
    if (files.size() > 1) {
        return refusal(QStringLiteral("more than one table file: '%1'").arg(files.at(1)));
    }
    return {ProgramArguments::Action::Run, files.isEmpty() ? QString() : files.front(), QString()};
}

QString programHelpText() {
    return QStringLiteral(
        "Usage: velmora [FILE.charset]\n"
        "Opens the Velmora window. With FILE, merges that table file into the substitution\n"
        "table once the window has started, as \"Открыть набор...\" does; nothing is converted\n"
        "until the next change.\n"
        "\n"
        "  --help       shows this text\n"
        "  --version    shows the version\n");
}

QString programVersionText() {
    return QStringLiteral("velmora " VELMORA_VERSION "\n"
                          "License GPL-3.0-or-later: GNU GPL version 3 or later "
                          "<https://gnu.org/licenses/gpl.html>.\n"
                          "This is free software: you are free to change and redistribute it.\n"
                          "There is NO WARRANTY, to the extent permitted by law.\n");
}

} // namespace velmora
