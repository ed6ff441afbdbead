#include "eventloop.h"
#include "mainwindow.h"
#include "substitutiontable.h"
#include "windowdialogs.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/velmora.svg")));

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
