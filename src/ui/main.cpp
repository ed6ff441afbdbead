#include "ui/program.h"
#include "ui/programarguments.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QStringList>

#include <cstdio>

namespace {

void print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
}

} // namespace

int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.append(QFile::decodeName(argv[i]));
    }
    // Help, version and refusals need no window, nor a display to show one on.
    const velmora::ProgramArguments parsed = velmora::parseProgramArguments(arguments);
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

    QApplication application(argc, argv);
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
