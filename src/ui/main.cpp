#include "ui/program.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QIcon icon;
    for (const int size : {16, 32, 48}) {
        icon.addFile(QStringLiteral(":/icons/velmora-%1.png").arg(size), QSize(size, size));
    }
    // Every window and dialog of the program shows it.
    QApplication::setWindowIcon(icon);

    velmora::Program program;
    program.start();
    return program.exec();
}
