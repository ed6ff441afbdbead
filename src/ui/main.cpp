// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/program.h"
#include "ui/programarguments.h"
#include "ui/qttranslations.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QStringList>

#include <cstdio>
#include <optional>

namespace {

void print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
}

// The "--" options before a lone "--".
QStringList longOptionsBeforeEnd(const QStringList& arguments) {
    QStringList options;
    for (const QString& argument : arguments) {
        if (argument == QStringLiteral("--")) {
            break;
        }
        if (argument.startsWith(QStringLiteral("--"))) {
            options.append(argument);
        }
    }
    return options;
}

// Help, version and refusals end the program before any window is shown; nothing for Run.
std::optional<int> answerWithoutWindow(const velmora::ProgramArguments& parsed) {
    switch (parsed.action) {
    case velmora::ProgramArguments::Action::ShowHelp:
        print(stdout, velmora::programHelpText());
        return 0;
    case velmora::ProgramArguments::Action::ShowVersion:
        print(stdout, velmora::programVersionText());
        return 0;
    case velmora::ProgramArguments::Action::Refuse:
        print(stderr, QStringLiteral("velmora: %1\nTry 'velmora --help'.\n").arg(parsed.error));
        return 2;
    case velmora::ProgramArguments::Action::Run:
        break;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.append(QFile::decodeName(argv[i]));
    }
    // Help, version and unknown long options need no display, so they are answered before Qt
    // starts; Qt's own options are single-dash words, which Qt itself takes out below.
    const velmora::ProgramArguments early =
        velmora::parseProgramArguments(longOptionsBeforeEnd(arguments));
    if (const std::optional<int> status = answerWithoutWindow(early)) {
        return *status;
    }

    QApplication application(argc, argv);
    // Qt takes its own options (-platform, -display, ...) out of the arguments it keeps.
    const velmora::ProgramArguments parsed =
        velmora::parseProgramArguments(QApplication::arguments().mid(1));
    if (const std::optional<int> status = answerWithoutWindow(parsed)) {
        return *status;
    }
    const velmora::QtTranslations translations;
    QIcon icon;
    for (const int size : {16, 32, 48}) {
        icon.addFile(QStringLiteral(":/icons/velmora-%1.png").arg(size), QSize(size, size));
    }
    // Every window and dialog of the program shows it.
    QApplication::setWindowIcon(icon);

    velmora::Program program;
    program.start(parsed.tableFile);
    return program.exec();
}
