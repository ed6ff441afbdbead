// SPDX-License-Identifier: GPL-3.0-or-later
#include "texttesting.h"
#include "widgets/textarea.h"
#include "widgets/textmapping.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QThread>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <string>

using velmora::Text;
using velmora::TextArea;
using velmora::testing::addEveryTextRows;
using velmora::testing::bytes;
using velmora::testing::giveEditAction;
using velmora::testing::Route;
using velmora::testing::typeText;

namespace {

// `count` lines of 80 characters, each ended by CR LF.
Text lines(int count) {
    std::string text;
    for (int line = 0; line < count; ++line) {
        text += std::string(80, static_cast<char>('A' + line % 26)) + "\r\n";
    }
    return bytes(text);
}

// The area's edit menu, opened as the user opens it, and one of its actions chosen.
void chooseFromContextMenu(TextArea& area, const QString& actionName) {
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5),
                              area.viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(area.viewport(), &request);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu != nullptr);
    auto* action = menu->findChild<QAction*>(actionName);
    QVERIFY(action != nullptr);
    action->trigger();
    menu->close();
}

// Where each line of the area begins and ends: U+2028 breaks a paragraph's line too.
int shownLineCount(const TextArea& area) {
    auto* layout = qobject_cast<QPlainTextDocumentLayout*>(area.document()->documentLayout());
    int count = 0;
    for (QTextBlock block = area.document()->firstBlock(); block.isValid(); block = block.next()) {
        layout->ensureBlockLayout(block);
        count += block.layout()->lineCount();
    }
    return count;
}

// What the program does between the double click and the third click: nothing, or something
// longer than the double-click interval, away from the event loop (a slow handler) or idle in
// it (the clicks waiting in the window system's queue).
enum class Pause { None, Busy, Idle };

void pauseLongerThanDoubleClickInterval(Pause pause) {
    const int interval = QApplication::doubleClickInterval();
    QElapsedTimer clock;
    clock.start();
    while (pause != Pause::None && !clock.hasExpired(interval)) {
        if (pause == Pause::Busy) {
            QThread::msleep(interval + 1);
        } else {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }
    // The timers that fell due meanwhile run now, as they would before the third click.
    if (pause == Pause::Idle) {
        QCoreApplication::processEvents();
    }
}

// A left-button event at `point`, stamped with `timestamp` as the window system stamps it.
void sendLeftButton(QWidget* viewport, QEvent::Type type, QPoint point, quint64 timestamp) {
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, point, viewport->mapToGlobal(point), Qt::LeftButton, held,
                      Qt::NoModifier);
    event.setTimestamp(timestamp);
    QApplication::sendEvent(viewport, &event);
}

} // namespace

Q_DECLARE_METATYPE(Pause)

// The area in a window, with a line edit after it to take the focus.
struct AreaWindow {
    AreaWindow() {
        auto* column = new QVBoxLayout(&window);
        column->addWidget(area);
        column->addWidget(next);
        window.resize(300, 200);
        window.show();
        QApplication::setActiveWindow(&window);
        area->setFocus();
    }
    void select(int start, int end) {
        QTextCursor cursor = area->textCursor();
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        area->setTextCursor(cursor);
    }
    void placeCursor(int position) { select(position, position); }
    // What the document itself holds, read past the area's cached Text.
    [[nodiscard]] velmora::DocumentReading document() const {
        return velmora::fromAreaDocument(area->document()->toRawText());
    }

    QWidget window;
    TextArea* area = new TextArea;
    QLineEdit* next = new QLineEdit;
};

class TextAreaTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void holdsEveryText_data();
    void holdsEveryText();
    void showsBreaksAndKeepsNoBreakSpace();
    void scrollBarCountsEveryShownLine();
    void deleteAtMarks_data();
    void deleteAtMarks();
    void typedLineBreakIsCrLf_data();
    void typedLineBreakIsCrLf();
    void tabMovesTheFocus();
    void typedCharacters_data();
    void typedCharacters();
    void copyGivesUnicode_data();
    void copyGivesUnicode();
    void cutTakesTheSelection_data();
    void cutTakesTheSelection();
    void pasteTakesLineBreaksAndPictures_data();
    void pasteTakesLineBreaksAndPictures();
    void pasteIsUndoneAsQtUndoesIt_data();
    void pasteIsUndoneAsQtUndoesIt();
    void programWritesRaiseNothing();
    void userScrollingRaisesScrolled();
    void undoHistoryNeverGrowsFromWrites();
    void equalTextTouchesNothing();
    void changeRewritesOnlyItsStretch();
    void writesAfterWritesStayExact();
    void smallChangesToShortLinesStayExact();
    void writeOverUsersOwnDocument();
    void userEditsKeepTheTextExact_data();
    void userEditsKeepTheTextExact();
    void tripleClickSelectsALine_data();
    void tripleClickSelectsALine();
    void tripleClickIsTimedByItsEvents_data();
    void tripleClickIsTimedByItsEvents();
    void takesNoDrops();
    void selectionOffersUnicode();
    void middleClickPastesSelection();
};

void TextAreaTest::userEditsKeepTheTextExact_data() {
    QTest::addColumn<Text>("text");
    QTest::addColumn<bool>("staysExact");
    // Typed and pasted line breaks are CR LF, so a text of CR LF lines stays one block a line.
    QTest::newRow("CR LF lines") << bytes("ab\r\ncd\r\n\r\nef\xA0gh\r\nij") << true;
    std::string shortLines;
    for (int line = 0; line < 150; ++line) {
        shortLines += "ab\r\n";
    }
    QTest::newRow("short lines in several blocks") << bytes(shortLines) << true;
    // The user can put text between the sign of a lone LF or CR and its break.
    QTest::newRow("every kind of line end")
        << bytes("ab\r\ncd\nef\rgh\r\n\r\nij\n\rk\xA0l\r\r\nmn") << false;
    // Lines that go on in further display blocks, which an edit in them moves.
    QTest::newRow("lines longer than a display block")
        << bytes("ab\r\n" + std::string(2100, 'c') + "\r\nd" + std::string(1030, 'e') + "\nf")
        << false;
}

// The cached Text follows every kind of edit the user makes, on texts with every kind of
// line break, as a full read of the document would give it.
void TextAreaTest::userEditsKeepTheTextExact() {
    QFETCH(Text, text);
    QFETCH(bool, staysExact);
    AreaWindow w;
    w.area->setContent(text);
    QRandomGenerator random(1251);
    const QStringList pastes{QStringLiteral("x\ny"), QStringLiteral("\r\n"), QStringLiteral("p"),
                             QStringLiteral("q\r\nr\ns")};
    for (int step = 0; step < 300; ++step) {
        const int length = w.area->document()->characterCount() - 1;
        const int a = static_cast<int>(random.bounded(length + 1));
        const int b = static_cast<int>(random.bounded(length + 1));
        switch (random.bounded(7)) {
        case 0:
            w.placeCursor(a);
            QTest::keyClicks(w.area, QStringLiteral("z"));
            break;
        case 1:
            w.placeCursor(a);
            QTest::keyClick(w.area, Qt::Key_Return);
            break;
        case 2:
            w.placeCursor(a);
            QTest::keyClick(w.area, random.bounded(2) ? Qt::Key_Backspace : Qt::Key_Delete);
            break;
        case 3:
            w.select(std::min(a, b), std::max(a, b));
            QTest::keyClick(w.area, Qt::Key_Delete);
            break;
        case 4:
            QGuiApplication::clipboard()->setText(pastes.at(static_cast<int>(random.bounded(4))));
            w.select(std::min(a, b), std::max(a, b));
            QTest::keyClick(w.area, Qt::Key_V, Qt::ControlModifier);
            break;
        case 5:
            QTest::keyClick(w.area, Qt::Key_Z, Qt::ControlModifier);
            break;
        default:
            QTest::keyClick(w.area, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            break;
        }
        const velmora::DocumentReading reading = w.document();
        QVERIFY(reading.exact || !staysExact);
        QCOMPARE(w.area->content(), reading.text);
    }
}

void TextAreaTest::init() {
    QGuiApplication::clipboard()->clear();
}

void TextAreaTest::holdsEveryText_data() {
    addEveryTextRows();
    QTest::newRow("1235 lines") << lines(1235);
    QTest::newRow("line longer than a display block")
        << bytes("ab\r\n" + std::string(3000, 'c') + "\nd");
}

// The document holds the Text, and the area reads it from there again after a user's edit.
void TextAreaTest::holdsEveryText() {
    QFETCH(Text, text);
    AreaWindow w;
    w.area->setContent(text);
    QCOMPARE(w.area->content(), text);
    QCOMPARE(w.document().text, text);
    QVERIFY(w.document().exact);

    QTest::keyClick(w.area, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(w.area, Qt::Key_X);
    QCOMPARE(w.area->content(), text + bytes("x"));
    QTest::keyClick(w.area, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.area->content(), text);

    // An exchange writes the document as setContent does and hands back the Text it held; an
    // equal Text leaves both as they are.
    const Text written = bytes("\ry") + text;
    Text exchanged = written;
    w.area->exchangeContent(exchanged);
    QCOMPARE(exchanged, text);
    QCOMPARE(w.area->content(), written);
    QCOMPARE(w.document().text, written);
    exchanged = written;
    w.area->exchangeContent(exchanged);
    QCOMPARE(exchanged, written);
}

void TextAreaTest::showsBreaksAndKeepsNoBreakSpace() {
    AreaWindow w;
    w.area->setContent(bytes("a\r\nb\nc\rd\xA0"
                             "e"));
    // Short lines share a block, a line of it each; a lone LF or CR shows its sign at the end of
    // its line.
    QCOMPARE(w.area->document()->blockCount(), 1);
    QCOMPARE(shownLineCount(*w.area), 4);
    QCOMPARE(w.area->document()->firstBlock().text(),
             QStringLiteral("a\u2028b\u240A\u2028c\u240D\u2028d\u00A0e"));

    // Longer lines have a block each.
    const std::string longer(velmora::ShortLineLength + 1, 'x');
    w.area->setContent(bytes(longer + "\r\n" + longer + "\n" + longer));
    QCOMPARE(w.area->document()->blockCount(), 3);
    QCOMPARE(shownLineCount(*w.area), 3);
    QCOMPARE(w.area->document()->findBlockByNumber(1).text(),
             QString::fromStdString(longer) + QStringLiteral("\u240A"));
}

// The scroll bar counts every line of a block of short lines before Qt lays the block out, as
// it does for the few blocks it shows, however the lines came: written, rewritten or pasted.
void TextAreaTest::scrollBarCountsEveryShownLine() {
    AreaWindow w;
    const auto shortLines = [](int count) {
        std::string text;
        for (int line = 0; line < count; ++line) {
            text += "a\r\n";
        }
        return text;
    };
    const auto scrollRange = [&w] {
        return w.area->verticalScrollBar()->maximum() + w.area->verticalScrollBar()->pageStep();
    };
    w.area->setContent(bytes(shortLines(1000)));
    QCOMPARE(w.area->document()->lineCount(), 1001);
    QVERIFY2(scrollRange() >= 1000, qPrintable(QString::number(scrollRange())));

    // Ten lines more at the end leave the number of blocks as it was.
    w.area->setContent(bytes(shortLines(1010)));
    QCOMPARE(w.area->document()->lineCount(), 1011);
    QVERIFY2(scrollRange() >= 1010, qPrintable(QString::number(scrollRange())));

    QGuiApplication::clipboard()->setText(QString::fromStdString(shortLines(500)));
    QTest::keyClick(w.area, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(w.area, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w.area->document()->lineCount(), 1511);
    QVERIFY2(scrollRange() >= 1510, qPrintable(QString::number(scrollRange())));
    QCOMPARE(w.area->content(), bytes(shortLines(1510)));
}

void TextAreaTest::deleteAtMarks_data() {
    QTest::addColumn<Text>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("key");
    QTest::addColumn<Text>("result");
    // "a\n" + "b" shows as a, the LF sign, a break, b: positions 0 to 3.
    const auto backspace = int(Qt::Key_Backspace);
    const auto del = int(Qt::Key_Delete);
    QTest::newRow("Backspace after the break of LF")
        << bytes("a\nb") << 3 << backspace << bytes("ab");
    QTest::newRow("Backspace after the LF sign") << bytes("a\nb") << 2 << backspace << bytes("ab");
    QTest::newRow("Delete before the LF sign") << bytes("a\nb") << 1 << del << bytes("ab");
    QTest::newRow("Delete before the break of CR") << bytes("a\rb") << 2 << del << bytes("ab");
    QTest::newRow("Backspace after a CR LF break")
        << bytes("a\r\nb") << 2 << backspace << bytes("ab");
    const std::string block(velmora::DisplayBlockLength, 'a');
    const int blockEnd = static_cast<int>(velmora::DisplayBlockLength);
    QTest::newRow("Backspace at a continued block")
        << bytes(block + "bc") << blockEnd + 2 << backspace << bytes(block.substr(1) + "bc");
    QTest::newRow("Delete at a continuation mark")
        << bytes(block + "bc") << blockEnd << del << bytes(block + "c");
}

// The key takes a whole line end, never its sign or its break alone, and a continuation mark
// never: it is no byte.
void TextAreaTest::deleteAtMarks() {
    QFETCH(Text, text);
    QFETCH(int, position);
    QFETCH(int, key);
    QFETCH(Text, result);
    AreaWindow w;
    w.area->setContent(text);
    w.placeCursor(position);
    QTest::keyClick(w.area, Qt::Key(key));
    QCOMPARE(w.area->content(), result);
    QCOMPARE(w.document().text, result);
}

void TextAreaTest::typedLineBreakIsCrLf_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::newRow("Shift+Return") << int(Qt::Key_Return) << int(Qt::ShiftModifier);
}

void TextAreaTest::typedLineBreakIsCrLf() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    AreaWindow w;
    w.area->setContent(bytes("ab"));
    w.placeCursor(1);
    QSignalSpy edited(w.area, &TextArea::userEdited);
    QTest::keyClick(w.area, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(w.area->content(), bytes("a\r\nb"));
    QVERIFY(!edited.isEmpty());
}

void TextAreaTest::tabMovesTheFocus() {
    AreaWindow w;
    w.area->setContent(bytes("ab"));
    QCOMPARE(w.window.focusWidget(), w.area);
    QTest::keyClick(w.area, Qt::Key_Tab);
    QCOMPARE(w.area->content(), bytes("ab"));
    QCOMPARE(w.window.focusWidget(), w.next);
}

void TextAreaTest::typedCharacters_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Text>("text");
    QTest::addColumn<QString>("document");
    QTest::newRow("Cyrillic") << QStringLiteral("\u0436") << bytes("\xE6")
                              << QStringLiteral("\u0436");
    QTest::newRow("not in Windows-1251")
        << QStringLiteral("\u00FC") << bytes("?") << QStringLiteral("?");
    QTest::newRow("TAB picture") << QStringLiteral("\u2409") << bytes("\t") << QStringLiteral("\t");
    QTest::newRow("LF picture") << QStringLiteral("\u240A") << bytes("\n")
                                << QStringLiteral("\u240A\u2028");
    QTest::newRow("DEL picture") << QStringLiteral("\u2421") << bytes("\x7F")
                                 << QStringLiteral("\u2421");
}

// By key and by an input method alike.
void TextAreaTest::typedCharacters() {
    QFETCH(QString, typed);
    QFETCH(Text, text);
    QFETCH(QString, document);
    AreaWindow keys;
    typeText(keys.area, typed);
    QCOMPARE(keys.area->content(), text);
    QCOMPARE(keys.area->document()->toRawText(), document);

    AreaWindow inputMethod;
    QInputMethodEvent commit;
    commit.setCommitString(typed);
    QApplication::sendEvent(inputMethod.area, &commit);
    QCOMPARE(inputMethod.area->content(), text);
    QCOMPARE(inputMethod.area->document()->toRawText(), document);
}

void TextAreaTest::copyGivesUnicode_data() {
    velmora::testing::addRouteRows();
}

void TextAreaTest::copyGivesUnicode() {
    QFETCH(Route, route);
    AreaWindow w;
    w.area->setContent(bytes("a\r\nb\nc\rd\xA0"
                             "e\x01\t\x7F"));
    w.area->selectEverything();
    giveEditAction(*w.area, route, Qt::Key_C, &TextArea::copyToClipboard,
                   [&] { chooseFromContextMenu(*w.area, QStringLiteral("edit-copy")); });
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("a\nb\nc\rd\u00A0e\u0001\t\u007F"));
    QCOMPARE(w.area->content(), bytes("a\r\nb\nc\rd\xA0"
                                      "e\x01\t\x7F"));
}

void TextAreaTest::cutTakesTheSelection_data() {
    velmora::testing::addRouteRows();
}

void TextAreaTest::cutTakesTheSelection() {
    QFETCH(Route, route);
    AreaWindow w;
    w.area->setContent(bytes("a\r\nb\r\nc"));
    w.select(1, 4); // the first break, "b" and the second break
    QSignalSpy edited(w.area, &TextArea::userEdited);
    giveEditAction(*w.area, route, Qt::Key_X, &TextArea::cutToClipboard,
                   [&] { chooseFromContextMenu(*w.area, QStringLiteral("edit-cut")); });
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("\nb\n"));
    QCOMPARE(w.area->content(), bytes("ac"));
    QVERIFY(!edited.isEmpty());
}

void TextAreaTest::pasteTakesLineBreaksAndPictures_data() {
    velmora::testing::addPasteRows();
}

// Pasted over the selection "xy" between the brackets.
void TextAreaTest::pasteTakesLineBreaksAndPictures() {
    QFETCH(Route, route);
    QFETCH(QString, clipboard);
    QFETCH(Text, text);
    AreaWindow w;
    w.area->setContent(bytes("[xy]"));
    w.select(1, 3);
    QGuiApplication::clipboard()->setText(clipboard);
    QSignalSpy edited(w.area, &TextArea::userEdited);
    giveEditAction(*w.area, route, Qt::Key_V, &TextArea::pasteFromClipboard,
                   [&] { chooseFromContextMenu(*w.area, QStringLiteral("edit-paste")); });
    QCOMPARE(w.area->content(), text);
    QVERIFY(w.document().exact);
    QVERIFY(!edited.isEmpty());
}

void TextAreaTest::pasteIsUndoneAsQtUndoesIt_data() {
    QTest::addColumn<QString>("clipboard");
    QTest::newRow("one line") << QStringLiteral("XY");
    QTest::newRow("two lines") << QStringLiteral("X\nY");
}

// Typing, a paste and typing again undo in the steps of a plain QPlainTextEdit.
void TextAreaTest::pasteIsUndoneAsQtUndoesIt() {
    QFETCH(QString, clipboard);
    QGuiApplication::clipboard()->setText(clipboard);
    QPlainTextEdit plain;
    AreaWindow w;
    for (QPlainTextEdit* edit : {&plain, static_cast<QPlainTextEdit*>(w.area)}) {
        QTest::keyClicks(edit, QStringLiteral("abc"));
        QTest::keyClick(edit, Qt::Key_Left);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClicks(edit, QStringLiteral("d"));
    }
    for (int step = 0; step < 4; ++step) {
        QCOMPARE(w.area->toPlainText(), plain.toPlainText());
        QTest::keyClick(&plain, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(w.area, Qt::Key_Z, Qt::ControlModifier);
    }
}

void TextAreaTest::programWritesRaiseNothing() {
    AreaWindow w;
    w.area->setContent(lines(200));
    w.area->verticalScrollBar()->setValue(w.area->verticalScrollBar()->maximum());
    w.area->horizontalScrollBar()->setValue(w.area->horizontalScrollBar()->maximum());
    QSignalSpy edited(w.area, &TextArea::userEdited);
    QSignalSpy scrolled(w.area, &TextArea::scrolled);
    // The scroll bars shrink under their values.
    w.area->setContent(bytes("short"));
    w.area->setContent(lines(300));
    w.area->setContent(Text{});
    QApplication::processEvents();
    QCOMPARE(edited.count(), 0);
    QCOMPARE(scrolled.count(), 0);
}

void TextAreaTest::userScrollingRaisesScrolled() {
    AreaWindow w;
    w.area->setContent(lines(200));
    QSignalSpy scrolled(w.area, &TextArea::scrolled);
    w.area->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(scrolled.count(), 1);
    w.area->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(scrolled.count(), 2);
    const QPointF inside(20, 20);
    QWheelEvent wheel(inside, w.area->viewport()->mapToGlobal(inside), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w.area->viewport(), &wheel);
    QCOMPARE(scrolled.count(), 3);
    QVERIFY(w.area->verticalScrollBar()->value() > 10);
}

void TextAreaTest::undoHistoryNeverGrowsFromWrites() {
    AreaWindow w;
    w.area->setContent(bytes("one"));
    w.area->setContent(bytes("two\r\nthree"));
    QCOMPARE(w.area->document()->availableUndoSteps(), 0);

    // The user's typing is undoable, also across a write of the same text.
    QTest::keyClick(w.area, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(w.area, Qt::Key_X);
    w.area->setContent(bytes("two\r\nthreex"));
    QSignalSpy edited(w.area, &TextArea::userEdited);
    QTest::keyClick(w.area, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.area->content(), bytes("two\r\nthree"));
    QCOMPARE(edited.count(), 1);

    // A different text ends the history: its steps would land on the wrong places.
    QTest::keyClick(w.area, Qt::Key_Y, Qt::ControlModifier);
    w.area->setContent(bytes("four"));
    QCOMPARE(w.area->document()->availableUndoSteps(), 0);
    QTest::keyClick(w.area, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.area->content(), bytes("four"));
}

void TextAreaTest::equalTextTouchesNothing() {
    AreaWindow w;
    const Text text = lines(500);
    w.area->setContent(text);
    w.select(8100, 8200);
    w.area->verticalScrollBar()->setValue(100);
    w.area->horizontalScrollBar()->setValue(30);
    QSignalSpy changes(w.area->document(), &QTextDocument::contentsChange);
    w.area->setContent(text);
    QCOMPARE(changes.count(), 0);
    QCOMPARE(w.area->textCursor().anchor(), 8100);
    QCOMPARE(w.area->textCursor().position(), 8200);
    QCOMPARE(w.area->verticalScrollBar()->value(), 100);
    QCOMPARE(w.area->horizontalScrollBar()->value(), 30);
}

void TextAreaTest::changeRewritesOnlyItsStretch() {
    AreaWindow w;
    std::string text = lines(500).bytes();
    w.area->setContent(bytes(text));
    w.select(8100, 8200);
    w.area->verticalScrollBar()->setValue(100);
    QSignalSpy changes(w.area->document(), &QTextDocument::contentsChange);
    // Line 400, column 10: 399 CR LF pairs before it are one document character each.
    text[400 * 82 + 10] = '#';
    w.area->setContent(bytes(text));
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.front().at(0).toInt(), 400 * 81 + 10);
    QCOMPARE(changes.front().at(1).toInt(), 1);
    QCOMPARE(changes.front().at(2).toInt(), 1);
    QCOMPARE(w.area->textCursor().anchor(), 8100);
    QCOMPARE(w.area->textCursor().position(), 8200);
    QCOMPARE(w.area->verticalScrollBar()->value(), 100);
    QCOMPARE(w.document().text, bytes(text));
}

// Random texts of a, CR and LF, each written over the one before.
void TextAreaTest::writesAfterWritesStayExact() {
    AreaWindow w;
    QRandomGenerator random(1251);
    for (int round = 0; round < 500; ++round) {
        std::string text(random.bounded(12), 'a');
        for (char& ch : text) {
            ch = "a\r\n"[random.bounded(3)];
        }
        w.area->setContent(bytes(text));
        const velmora::DocumentReading reading = w.document();
        QCOMPARE(reading.text, bytes(text));
        QVERIFY(reading.exact);
    }
}

// A text of short lines changed a little at a time, as the output changes while the user types:
// every write keeps the document exact, its blocks within their bound and the scroll bar's count
// of lines right.
void TextAreaTest::smallChangesToShortLinesStayExact() {
    AreaWindow w;
    QRandomGenerator random(1251);
    std::string text;
    for (int line = 0; line < 400; ++line) {
        text += static_cast<char>('a' + line % 26);
        text += "\r\n";
    }
    for (int round = 0; round < 300; ++round) {
        const auto at = static_cast<std::size_t>(random.bounded(static_cast<int>(text.size()) + 1));
        const auto length = std::min<std::size_t>(random.bounded(4), text.size() - at);
        const std::string put(random.bounded(4), "x\r\n"[random.bounded(3)]);
        text.replace(at, length, put);
        w.area->setContent(bytes(text));
        const velmora::DocumentReading reading = w.document();
        QCOMPARE(reading.text, bytes(text));
        QVERIFY(reading.exact);
        int lines = 1;
        for (std::size_t i = 0; i < text.size(); ++i) {
            lines += text[i] == '\n' ||
                     (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'));
        }
        QCOMPARE(w.area->document()->lineCount(), lines);
        for (QTextBlock block = w.area->document()->firstBlock(); block.isValid();
             block = block.next()) {
            QVERIFY(block.text().count(QChar(velmora::LineSeparator)) <
                    static_cast<qsizetype>(velmora::LinesPerBlock));
        }
    }
}

// Typing a CR sign before the LF sign of a line end makes a document whose Text has a CR LF pair
// where the document has two line ends; the next write must not take the pair for one.
void TextAreaTest::writeOverUsersOwnDocument() {
    AreaWindow w;
    w.area->setContent(bytes("a\nb"));
    w.placeCursor(1);
    typeText(w.area, QStringLiteral("\u240D"));
    QCOMPARE(w.area->content(), bytes("a\r\nb"));
    QVERIFY(!w.document().exact);
    w.area->setContent(bytes("a\r\nc"));
    QCOMPARE(w.area->document()->toRawText(), QStringLiteral("a\u2028c"));
}

void TextAreaTest::tripleClickSelectsALine_data() {
    QTest::addColumn<Text>("text");
    QTest::addColumn<int>("clickedAt");
    QTest::addColumn<int>("draggedTo");
    QTest::addColumn<QString>("copied");
    // Short lines share a display block, which Qt's own triple click would select whole.
    QTest::newRow("short line") << bytes("ab\r\ncd\nef") << 4 << -1 << QStringLiteral("cd\n");
    QTest::newRow("last line") << bytes("ab\r\ncd\nef") << 8 << -1 << QStringLiteral("ef");
    QTest::newRow("dragged a line down")
        << bytes("ab\r\ncd\nef") << 1 << 4 << QStringLiteral("ab\ncd\n");
    QTest::newRow("dragged a line up")
        << bytes("ab\r\ncd\nef") << 4 << 1 << QStringLiteral("ab\ncd\n");
    // A long line is its display blocks together.
    const std::string longLine(2 * velmora::DisplayBlockLength + 5, 'c');
    const int secondBlock = 2 + static_cast<int>(velmora::DisplayBlockLength) + 2;
    QTest::newRow("long line") << bytes("x\r\n" + longLine + "\r\ny") << secondBlock + 3 << -1
                               << QString::fromStdString(longLine + "\n");
}

// A third click soon after a double click selects the line under it with its line end, and a
// drag with the button still down goes on a line at a time.
void TextAreaTest::tripleClickSelectsALine() {
    QFETCH(Text, text);
    QFETCH(int, clickedAt);
    QFETCH(int, draggedTo);
    QFETCH(QString, copied);
    AreaWindow w;
    w.area->setContent(text);
    const auto pointOf = [&w](int position) {
        QTextCursor cursor(w.area->document());
        cursor.setPosition(position);
        return w.area->cursorRect(cursor).center();
    };
    QWidget* viewport = w.area->viewport();
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, pointOf(clickedAt));
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, pointOf(clickedAt));
    if (draggedTo >= 0) {
        QMouseEvent drag(QEvent::MouseMove, pointOf(draggedTo),
                         viewport->mapToGlobal(pointOf(draggedTo)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(viewport, &drag);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier,
                        pointOf(draggedTo >= 0 ? draggedTo : clickedAt));
    w.area->copyToClipboard();
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
}

void TextAreaTest::tripleClickIsTimedByItsEvents_data() {
    QTest::addColumn<bool>("withinInterval");
    QTest::addColumn<Pause>("pause");
    QTest::addColumn<QString>("selected");
    QTest::newRow("clicks in time, a slow handler before the third")
        << true << Pause::Busy << QStringLiteral("cd\n");
    QTest::newRow("clicks in time, the third waiting in the queue")
        << true << Pause::Idle << QStringLiteral("cd\n");
    QTest::newRow("clicks too far apart, handled at once") << false << Pause::None << QString();
}

// Whether a third click makes a triple click depends on when the user clicked, as the events'
// timestamps tell, not on when the program got to handle them.
void TextAreaTest::tripleClickIsTimedByItsEvents() {
    QFETCH(bool, withinInterval);
    QFETCH(Pause, pause);
    QFETCH(QString, selected);
    AreaWindow w;
    w.area->setContent(bytes("ab\r\ncd\nef"));
    QTextCursor inSecondLine(w.area->document());
    inSecondLine.setPosition(4);
    const QPoint point = w.area->cursorRect(inSecondLine).center();
    QWidget* viewport = w.area->viewport();
    const quint64 first = 100000;
    const quint64 second = first + 80;
    const quint64 third = second + (withinInterval ? 80 : QApplication::doubleClickInterval() + 1);
    sendLeftButton(viewport, QEvent::MouseButtonPress, point, first);
    sendLeftButton(viewport, QEvent::MouseButtonRelease, point, first);
    sendLeftButton(viewport, QEvent::MouseButtonDblClick, point, second);
    sendLeftButton(viewport, QEvent::MouseButtonRelease, point, second);
    pauseLongerThanDoubleClickInterval(pause);
    sendLeftButton(viewport, QEvent::MouseButtonPress, point, third);
    sendLeftButton(viewport, QEvent::MouseButtonRelease, point, third);
    if (selected.isEmpty()) {
        QVERIFY(!w.area->textCursor().hasSelection());
        return;
    }
    w.area->copyToClipboard();
    QCOMPARE(QGuiApplication::clipboard()->text(), selected);
}

void TextAreaTest::takesNoDrops() {
    const TextArea area;
    QVERIFY(!area.acceptDrops());
    QVERIFY(!area.viewport()->acceptDrops());
}

void TextAreaTest::selectionOffersUnicode() {
    if (!QGuiApplication::clipboard()->supportsSelection()) {
        QSKIP("Only X11 has a primary selection");
    }
    AreaWindow w;
    w.area->setContent(bytes("a\r\nb\nc\rd\t\x01"));
    QTest::keyClick(w.area, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(QClipboard::Selection),
             QStringLiteral("a\nb\nc\rd\t\u0001"));
}

void TextAreaTest::middleClickPastesSelection() {
    if (!QGuiApplication::clipboard()->supportsSelection()) {
        QSKIP("Only X11 has a primary selection");
    }
    AreaWindow w;
    QGuiApplication::clipboard()->setText(QStringLiteral("a\r\nb\n\u2409"), QClipboard::Selection);
    QSignalSpy edited(w.area, &TextArea::userEdited);
    QTest::mouseClick(w.area->viewport(), Qt::MiddleButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(w.area->content(), bytes("a\r\nb\r\n\t"));
    QVERIFY(!edited.isEmpty());
}

QTEST_MAIN(TextAreaTest)
#include "textarea_test.moc"
