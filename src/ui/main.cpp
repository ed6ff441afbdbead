#include "core/substitutiontable.h"
#include "ui/eventloop.h"
#include "ui/mainwindow.h"
#include "ui/windowdialogs.h"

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

    velmora::SubstitutionTable table;
    velmora::MainWindow window;
    window.show();
    window.centreOnPrimaryScreen();
    window.activateWindow();
    window.setFocus();

    velmora::WindowDialogs dialogs(window);
    velmora::EventLoop loop(window, table, dialogs, dialogs);
    loop.start();
    return loop.exec();
}
