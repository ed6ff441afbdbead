// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/controlids.h"
#include "core/textprimitives.h"
#include "ui/framecentring.h"
#include "widgets/textarea.h"
#include "widgets/textfield.h"
#include "windowfixture.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

using namespace velmora;

// Checks the main window from outside: its state at start, the place of its controls, its menus
// and fonts, and whether text set in a control is read back unchanged. A function ending in _data
// fills a table, and Qt Test runs the function of the same name without that ending once for each
// row, which QFETCH reads by column name. Tests that need a window build their own WindowFixture,
// so a row starts from a newly made window; centring() needs none, as it calls a static function.
// Controls are reached through ControlId or by object name, so renaming a widget breaks the
// lookups here.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void startUpState();
    void cellTooltips_data();
    void cellTooltips();
    void layout_data();
    void layout();
    void frame();
    void centring_data();
    void centring();
    void menus_data();
    void menus();
    void outputFont();
    void controlTextRoundTrip_data();
    void controlTextRoundTrip();
};

void MainWindowTest::startUpState() {
    WindowFixture f;
    QCOMPARE(f.window.windowTitle(), QStringLiteral("Velmora 1.3"));
    QCOMPARE(f.window.controlText(ControlId::InputArea), Text{});
    QCOMPARE(f.window.controlText(ControlId::OutputArea), Text{});
    QCOMPARE(f.window.sliderPosition(), 0);
    QCOMPARE(f.window.controlText(ControlId::SubstitutionField), Text("podst"));
    QCOMPARE(f.window.controlText(ControlId::cell(0)), Text("{0}"));
    // Starts at 1 because cell 0 shows "{0}" instead of its character. The cell and the table slot
    // are compared separately, so a window whose cells look right over a wrong table still fails.
    for (int i = 1; i < 256; ++i) {
        QCOMPARE(f.window.controlText(ControlId::cell(i)), charOf(i));
        QCOMPARE(f.table.slot(i), charOf(i));
    }
    QVERIFY(!f.window.focusedControl());
    QVERIFY(f.find<QWidget>(QStringLiteral("substitutionField"))->toolTip() ==
            QStringLiteral("Подстановка"));
    // Cells 9, 10 and 13 show something readable, never blanks.
    for (const int id : {9, 10, 13}) {
        // displayText() is what the field draws, while controlText() in the loop above gave the
        // raw codes, so the two may differ for these cells.
        const QString shown = f.find<QLineEdit>(QStringLiteral("cell_%1").arg(id))->displayText();
        QCOMPARE(shown.size(), 1);
        // A plain space counts as printable in Qt, hence the second condition.
        QVERIFY2(shown.at(0).isPrint() && !shown.at(0).isSpace(), qPrintable(shown));
    }
}

void MainWindowTest::cellTooltips_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("tooltip");
    QTest::newRow("0") << 0 << QStringLiteral("0:");
    // The character itself follows the colon, so this text ends in a space. In the next row the
    // ampersand stays single, not doubled as in a menu label. Rows 192 and 255 expect the Cyrillic
    // letters that windows-1251 has at these codes.
    QTest::newRow("32") << 32 << QStringLiteral("32: ");
    QTest::newRow("38") << 38 << QStringLiteral("38:&");
    QTest::newRow("65") << 65 << QStringLiteral("65:A");
    QTest::newRow("192") << 192 << QStringLiteral("192:А");
    QTest::newRow("255") << 255 << QStringLiteral("255:я");
}

void MainWindowTest::cellTooltips() {
    QFETCH(int, id);
    QFETCH(QString, tooltip);
    WindowFixture f;
    QCOMPARE(f.find<QWidget>(QStringLiteral("cell_%1").arg(id))->toolTip(), tooltip);
}

void MainWindowTest::layout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("input") << "inputArea" << QRect(0, 0, 500, 340);
    QTest::newRow("output") << "outputArea" << QRect(500, 0, 500, 340);
    QTest::newRow("slider") << "widthSlider" << QRect(500, 350, 500, 20);
    QTest::newRow("substitution") << "substitutionField" << QRect(10, 590, 950, 20);
    QTest::newRow("cell 0") << "cell_0" << QRect(8, 380, 20, 20);
    QTest::newRow("cell 31") << "cell_31" << QRect(938, 380, 20, 20);
    QTest::newRow("cell 32") << "cell_32" << QRect(8, 404, 20, 20);
    // Cells stand 32 to a row, 30 pixels apart across and 24 down, from (8, 380). Cell 100 is in
    // row 3, column 4, as 100 = 3 * 32 + 4, which gives x = 8 + 4 * 30 = 128 and y = 380 + 3 * 24
    // = 452.
    QTest::newRow("cell 100") << "cell_100" << QRect(128, 452, 20, 20);
    QTest::newRow("cell 255") << "cell_255" << QRect(938, 548, 20, 20);
}

void MainWindowTest::layout() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    WindowFixture f;
    QWidget* control = f.find<QWidget>(name);
    QVERIFY(control != nullptr);
    // Relative to the area below the menu bar.
    QCOMPARE(control->parentWidget(), f.window.centralWidget());
    QCOMPARE(control->geometry(), geometry);
    // The text areas' text is not left-aligned.
    if (auto* area = qobject_cast<QPlainTextEdit*>(control)) {
        // Reached by the two text areas alone: for the slider and the line edits the cast gives
        // null and the geometry is the whole check.
        QCOMPARE(area->document()->defaultTextOption().alignment(), Qt::AlignRight);
        QCOMPARE(area->lineWrapMode(), QPlainTextEdit::NoWrap);
    }
}

void MainWindowTest::frame() {
    WindowFixture f;
    QCOMPARE(f.window.size(), QSize(1000, 640));
    // Equal minimum and maximum sizes are what keeps the user from resizing the window.
    QCOMPARE(f.window.minimumSize(), f.window.maximumSize());
    const QWidget* area = f.window.centralWidget();
    const int menuHeight = f.window.menuBar()->height();
    // The menu bar's height depends on style and font, so it is bounded, not fixed. At 30 pixels
    // the area below keeps 610, just enough for the substitution field, which ends at 590 + 20 =
    // 610.
    QVERIFY(menuHeight > 0 && menuHeight <= 30);
    QCOMPARE(area->geometry(), QRect(0, menuHeight, 1000, 640 - menuHeight));
    const Qt::WindowFlags flags = f.window.windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowTitleHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
}

void MainWindowTest::centring_data() {
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("position");
    // Half of the spare room on both axes: (1920 - 1010) / 2 = 455 and (1080 - 670) / 2 = 205.
    QTest::newRow("centred") << QSize(1010, 670) << QRect(0, 0, 1920, 1080) << QPoint(455, 205);
    // The frame is 210 wider than the screen, so halving would give x = -105; 0 is expected, which
    // keeps the left edge visible. The next row does the same for the height.
    QTest::newRow("narrow screen") << QSize(1010, 670) << QRect(0, 0, 800, 1080) << QPoint(0, 205);
    QTest::newRow("low screen") << QSize(1010, 670) << QRect(0, 0, 1920, 600) << QPoint(455, 0);
    // The screen's own origin is added: 100 + (1200 - 1000) / 2 = 200 and 50 + (840 - 640) / 2 =
    // 150.
    QTest::newRow("second origin")
        << QSize(1000, 640) << QRect(100, 50, 1200, 840) << QPoint(200, 150);
}

void MainWindowTest::centring() {
    QFETCH(QSize, frame);
    QFETCH(QRect, screen);
    QFETCH(QPoint, position);
    QCOMPARE(FrameCentring::centredPosition(frame, screen), position);
}

void MainWindowTest::menus_data() {
    QTest::addColumn<QString>("title");
    // An entry is written "text=objectName", and "-" stands for a separator, the same form that
    // menus() builds from the real actions.
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("file") << "Файло"
                          << QStringList{"Сохранить набор...=actionSaveSet",
                                         "Открыть набор...=actionOpenSet", "-", "Выход=actionExit"};
    QTest::newRow("edit") << "Правка"
                          << QStringList{"Вырезать\tCtrl+X=actionCut",
                                         "Копировать\tCtrl+C=actionCopy",
                                         "-",
                                         "Вставить\tCtrl+V=actionPaste",
                                         "-",
                                         "Выбрать все\tCtrl+A=actionSelectAll",
                                         "-"};
    QTest::newRow("text")
        << "Текст"
        << QStringList{"Простой набор=actionSimpleSet",
                       "-",
                       "Подстановка=actionApplySubstitution",
                       "-",
                       "Убрать коды 0-31=actionRemoveControlCodes",
                       "Убрать коды 0-31 кроме 09/10/13=actionRemoveControlCodesKeepBreaks",
                       "-",
                       "qwerty/яверты=actionLayoutLower",
                       "QWERTY/ЯВЕРТЫ=actionLayoutUpper",
                       "-",
                       "Разбить длиной N...=actionSplitLines"};
    QTest::newRow("guess") << "Подбор" << QStringList{"Подобрать таблицу...=actionGuessTable"};
}

void MainWindowTest::menus() {
    QFETCH(QString, title);
    QFETCH(QStringList, entries);
    WindowFixture f;
    const QList<QAction*> menuActions = f.window.menuBar()->actions();
    QStringList titles;
    for (QAction* action : menuActions) {
        titles << action->text();
    }
    // Compares the whole list, so a missing, extra or reordered menu fails in every row.
    QCOMPARE(titles, (QStringList{"Файло", "Правка", "Текст", "Подбор"}));
    QMenu* menu = nullptr;
    for (QAction* action : menuActions) {
        if (action->text() == title) {
            menu = action->menu();
        }
    }
    QVERIFY(menu != nullptr);
    QStringList actual;
    for (QAction* action : menu->actions()) {
        // The "Ctrl+X" and the like in the edit menu are part of the label, after a tab; the
        // action itself must hold no key sequence.
        QVERIFY(action->shortcut().isEmpty());
        QVERIFY(action->icon().isNull());
        QVERIFY(!action->isCheckable());
        // Including the object name catches two actions that have swapped places while their
        // labels look right.
        actual << (action->isSeparator() ? QStringLiteral("-")
                                         : action->text() + "=" + action->objectName());
    }
    QCOMPARE(actual, entries);
    // Every separator is shown, the last one of "Правка" too.
    QVERIFY(!menu->separatorsCollapsible());
}

void MainWindowTest::outputFont() {
    WindowFixture f;
    const QFont font = f.find<QWidget>(QStringLiteral("outputArea"))->font();
    // family() returns the name asked for, even on a machine without that font; QFontInfo below
    // tells what was really chosen.
    QCOMPARE(font.family(), QStringLiteral("Courier"));
    QCOMPARE(font.pointSize(), 8);
    QCOMPARE(font.weight(), QFont::Normal);
    QVERIFY(!font.italic() && !font.underline() && !font.strikeOut());
    // The font actually used is fixed-pitch whatever the machine has.
    QVERIFY(QFontInfo(font).fixedPitch());
    // The special font belongs to the output area alone.
    QCOMPARE(f.find<QWidget>(QStringLiteral("inputArea"))->font(), QApplication::font());
}

void MainWindowTest::controlTextRoundTrip_data() {
    QTest::addColumn<ControlId>("id");
    for (const ControlId id :
         {ControlId::cell(0), ControlId::cell(9), ControlId::cell(255), ControlId::InputArea,
          ControlId::OutputArea, ControlId::SubstitutionField}) {
        // Rows are named by the number of the id, which is what a failure report shows.
        QTest::newRow(qPrintable(QString::number(id.value()))) << id;
    }
}

void MainWindowTest::controlTextRoundTrip() {
    QFETCH(ControlId, id);
    WindowFixture f;
    std::string all;
    // Codes 1 to 255; zero is left out of the text.
    for (int code = 1; code < 256; ++code) {
        all += static_cast<char>(code);
    }
    // The middle mixes CR LF, lone LF and lone CR, so a control that turns line ends into one kind
    // fails. In all 255 + 10 + 255 = 520 characters must come back, from single-line cells as
    // well.
    const Text text(all + "\r\n\n\r\r\n\r\r\n\n" + all);
    // Must be made before the text is set, since a spy records only what is emitted after it
    // connects.
    const QSignalSpy controlEvents(&f.window, &MainWindow::controlEvent);
    f.window.setControlText(id, text);
    QCOMPARE(f.window.controlText(id), text);
    // A text set by the program raises nothing.
    QVERIFY(controlEvents.isEmpty());
}

// Supplies main() with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(MainWindowTest)
#include "mainwindow_test.moc"
