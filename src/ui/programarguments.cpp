// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/programarguments.h"

#include <QFile>

#include <cstdio>

namespace velmora {

namespace {

// The encoded bytes are a temporary that lives until fputs returns, so the pointer stays valid for
// the call.
void print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
}

// The argument is kept as file-name bytes and the line as UTF-8, which answerWithoutWindow decodes
// again.
Failure refusal(const QString& argument, const QString& line) {
    return Failure(FailureKind::InvalidAnswer, QFile::encodeName(argument).toStdString(), 0,
                   line.toStdString());
}

} // namespace

Outcome<ProgramArguments> parseProgramArguments(const QStringList& arguments) {
    QStringList files;
    bool optionsEnded = false;
    for (const QString& argument : arguments) {
        // A lone dash counts as a file, and so does whatever follows "--": the arguments "--
        // --help" name a file called --help instead of asking for help.
        if (optionsEnded || !argument.startsWith('-') || argument == QStringLiteral("-")) {
            files.append(argument);
        } else if (argument == QStringLiteral("--")) {
            optionsEnded = true;
        } else if (argument == QStringLiteral("--help")) {
            // Returning here skips the count of files below, so "a b --help" shows the help and is
            // not refused for its second file.
            return ProgramArguments{ProgramArguments::Action::ShowHelp, QString()};
        } else if (argument == QStringLiteral("--version")) {
            return ProgramArguments{ProgramArguments::Action::ShowVersion, QString()};
        } else {
            return refusal(argument, QStringLiteral("unrecognized option '%1'").arg(argument));
        }
    }
    if (files.size() > 1) {
        return refusal(files.at(1),
                       QStringLiteral("more than one table file: '%1'").arg(files.at(1)));
    }
    return ProgramArguments{ProgramArguments::Action::Run,
                            files.isEmpty() ? QString() : files.front()};
}

QStringList decodedArguments(int argc, char* argv[]) {
    QStringList arguments;
    // Counting starts at 1 to leave out the program's name; an argc of 0 or 1 gives an empty list.
    for (int i = 1; i < argc; ++i) {
        arguments.append(QFile::decodeName(argv[i]));
    }
    return arguments;
}

// Single-dash words and file names are dropped before parseProgramArguments sees them, so it can
// neither refuse a Qt option nor find too many files. "-style fusion --version" passes on only
// --version, and a Run result has an empty tableFile.
Outcome<ProgramArguments> parseLongOptions(const QStringList& arguments) {
    QStringList options;
    for (const QString& argument : arguments) {
        if (argument == QStringLiteral("--")) {
            break;
        }
        if (argument.startsWith(QStringLiteral("--"))) {
            options.append(argument);
        }
    }
    return parseProgramArguments(options);
}

std::optional<int> answerWithoutWindow(const Outcome<ProgramArguments>& parsed) {
    if (!parsed) {
        // The reason was stored as UTF-8; print encodes it again for the locale.
        const QString reason = QString::fromStdString(parsed.failure().reason);
        print(stderr, QStringLiteral("velmora: %1\nTry 'velmora --help'.\n").arg(reason));
        return 2;
    }
    switch (parsed.value().action) {
    case ProgramArguments::Action::ShowHelp:
        print(stdout, programHelpText());
        return 0;
    case ProgramArguments::Action::ShowVersion:
        print(stdout, programVersionText());
        return 0;
    case ProgramArguments::Action::Run:
        break;
    }
    return std::nullopt;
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
    // VELMORA_VERSION must be a plain string literal, since it is joined to its neighbours at
    // compile time.
    return QStringLiteral("velmora " VELMORA_VERSION "\n"
                          "License GPL-3.0-or-later: GNU GPL version 3 or later "
                          "<https://gnu.org/licenses/gpl.html>.\n"
                          "This is free software: you are free to change and redistribute it.\n"
                          "There is NO WARRANTY, to the extent permitted by law.\n");
}

} // namespace velmora
