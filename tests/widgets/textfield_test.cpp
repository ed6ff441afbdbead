// SPDX-License-Identifier: GPL-3.0-or-later
#include "texttesting.h"
#include "widgets/textfield.h"
#include "widgets/textmapping.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <string>

using velmora::Text;
using velmora::TextField;
using velmora::testing::addEveryTextRows;
using velmora::testing::bytes;
using velmora::testing::giveEditAction;
using velmora::testing::longText;
using velmora::testing::Route;
using velmora::testing::typeText;

namespace {

// The field's edit menu, opened as the user opens it, and the entry Qt labels `label` chosen.
void chooseFromContextMenu(TextField& field, const char* label) {
    // The request carries the point both in the field's coordinates and on the screen. The menu
    // has to open without blocking, because the lines after the send look for it as the active
    // popup.
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(2, 2),
                              field.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&field, &request);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    // A failed check returns from this helper alone, which is why it is void; the calling test
    // then goes on to its own comparisons.
    QVERIFY(menu != nullptr);
    QAction* chosen = nullptr;
    for (QAction* action : menu->actions()) {
        // Qt may append the shortcut after a tab, so "&Copy\tCtrl+C" is cut to "&Copy" before
        // comparing. The label is translated in QLineEdit's context and must include its
        // ampersand, as in "Cu&t".
        if (action->text().section(u'\t', 0, 0) == QLineEdit::tr(label)) {
            chosen = action;
        }
    }
    QVERIFY(chosen != nullptr);
    // Triggering an action from code does not close its popup. Closing it here keeps it from being
    // the active popup that a later lookup finds.
    chosen->trigger();
    menu->close();
}

} // namespace

// Checks a line edit that holds a byte Text while showing and exchanging Unicode. The tests
// compare three views of the same data: content() for the bytes, text() for what is shown, with
// pictures in place of control codes, and the clipboard, where real control characters and line
// breaks appear. The edit tests also count userEdited, which a user's gesture raises and a
// program's write does not.
class TextFieldTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void holdsEveryText_data();
    void holdsEveryText();
    void showsControlPictures_data();
    void showsControlPictures();
    void typedCharacters_data();
    void typedCharacters();
    void copyGivesUnicode_data();
    void copyGivesUnicode();
    void cutTakesTheSelection_data();
    void cutTakesTheSelection();
    void pasteTakesLineBreaksAndPictures_data();
    void pasteTakesLineBreaksAndPictures();
    void pasteIsUndoneAsQtUndoesIt();
    void deleteToEndOfLineCopiesUnicode_data();
    void deleteToEndOfLineCopiesUnicode();
    void userEditsAreReportedWithTheirText();
    void programWritesRaiseNothing();
    void undoHistoryNeverGrowsFromWrites();
    void equalTextTouchesNothing();
    void takesNoDrops();
    void selectionOffersUnicode();
    void middleClickPastesSelection();
};

// Qt Test runs this before every data row, so no clipboard check can pass on text left by an
// earlier row. It clears only the ordinary clipboard; the tests of the primary selection set or
// clear that one themselves.
void TextFieldTest::init() {
    QGuiApplication::clipboard()->clear();
}

void TextFieldTest::holdsEveryText_data() {
    addEveryTextRows();
}

// The field keeps the whole Text and reads it back from its own text after a user's edit.
void TextFieldTest::holdsEveryText() {
    QFETCH(Text, text);
    TextField field;
    field.setContent(text);
    QCOMPARE(field.content(), text);
    // One shown character stands for one byte, so positions in the field are also byte positions:
    // a CR LF takes two.
    QCOMPARE(static_cast<std::size_t>(field.text().size()), text.size());

    // End puts the caret after the last character wherever the write left it, so the typed x is
    // appended and Backspace removes exactly that x.
    QTest::keyClick(&field, Qt::Key_End);
    QTest::keyClick(&field, Qt::Key_X);
    QCOMPARE(field.content(), text + bytes("x"));
    QTest::keyClick(&field, Qt::Key_Backspace);
    QCOMPARE(field.content(), text);
}

void TextFieldTest::showsControlPictures_data() {
    QTest::addColumn<Text>("text");
    QTest::addColumn<QString>("shown");
    // A control code below 32 is shown as U+2400 plus its value, so 9 gives U+2409. 127 falls
    // outside that sum and has its own picture, U+2421. Bytes 160 and 192 are shown as their
    // Windows-1251 characters.
    QTest::newRow("cell 9") << bytes("\t") << QStringLiteral("\u2409");
    QTest::newRow("cell 10") << bytes("\n") << QStringLiteral("\u240A");
    QTest::newRow("cell 13") << bytes("\r") << QStringLiteral("\u240D");
    QTest::newRow("cell 1") << bytes("\x01") << QStringLiteral("\u2401");
    QTest::newRow("cell 127") << bytes("\x7F") << QStringLiteral("\u2421");
    QTest::newRow("cell 160") << bytes("\xA0") << QStringLiteral("\u00A0");
    QTest::newRow("cell 192") << bytes("\xC0") << QStringLiteral("\u0410");
}

void TextFieldTest::showsControlPictures() {
    QFETCH(Text, text);
    QFETCH(QString, shown);
    TextField cell;
    cell.resize(20, 20);
    cell.setContent(text);
    QCOMPARE(cell.text(), shown);
    QCOMPARE(cell.displayText(), shown);
}

void TextFieldTest::typedCharacters_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Text>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Cyrillic") << QStringLiteral("\u0436") << bytes("\xE6")
                              << QStringLiteral("\u0436");
    // A character that Windows-1251 lacks is stored and shown as "?", whereas a control picture,
    // also absent from it, is stored as the control byte it depicts.
    QTest::newRow("not in Windows-1251")
        << QStringLiteral("\u00FC") << bytes("?") << QStringLiteral("?");
    QTest::newRow("TAB picture") << QStringLiteral("\u2409") << bytes("\t")
                                 << QStringLiteral("\u2409");
}

// By key and by an input method alike; the field shows what it holds.
void TextFieldTest::typedCharacters() {
    QFETCH(QString, typed);
    QFETCH(Text, text);
    QFETCH(QString, shown);
    TextField keys;
    typeText(&keys, typed);
    QCOMPARE(keys.content(), text);
    QCOMPARE(keys.text(), shown);

    // A fresh field receives the same characters as a commit with no composition before it, a path
    // that involves no key events.
    TextField inputMethod;
    QInputMethodEvent commit;
    commit.setCommitString(typed);
    QApplication::sendEvent(&inputMethod, &commit);
    QCOMPARE(inputMethod.content(), text);
    QCOMPARE(inputMethod.text(), shown);
}

void TextFieldTest::copyGivesUnicode_data() {
    velmora::testing::addRouteRows();
}

void TextFieldTest::copyGivesUnicode() {
    QFETCH(Route, route);
    TextField field;
    // The text mixes every kind of line break: CR LF reaches the clipboard as one "\n", while a
    // lone LF and a lone CR each stay as they are.
    const Text text = bytes("a\tb\r\nc\nd\re\xA0\x01\x7F");
    field.setContent(text);
    field.selectEverything();
    giveEditAction(field, route, Qt::Key_C, &TextField::copyToClipboard,
                   [&] { chooseFromContextMenu(field, "&Copy"); });
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("a\tb\nc\nd\re\u00A0\u0001\u007F"));
    QCOMPARE(field.content(), text);
}

void TextFieldTest::cutTakesTheSelection_data() {
    velmora::testing::addRouteRows();
}

void TextFieldTest::cutTakesTheSelection() {
    QFETCH(Route, route);
    TextField field;
    field.setContent(bytes("a\r\nb\tc"));
    // The arguments are start and length: four characters from position 1 are CR, LF, b and TAB,
    // which leaves "ac". The clipboard gets three characters, since the CR LF becomes one "\n".
    field.setSelection(1, 4);
    QSignalSpy edited(&field, &TextField::userEdited);
    giveEditAction(field, route, Qt::Key_X, &TextField::cutToClipboard,
                   [&] { chooseFromContextMenu(field, "Cu&t"); });
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("\nb\t"));
    QCOMPARE(field.content(), bytes("ac"));
    QCOMPARE(edited.count(), 1);
}

void TextFieldTest::pasteTakesLineBreaksAndPictures_data() {
    velmora::testing::addPasteRows();
    // 32,767 is QLineEdit's default maximum length, which would cut this paste short. With the
    // brackets the field must hold 40,002 characters.
    QTest::newRow("beyond 32,767 characters")
        << Route::Key << QString(40'000, u'z') << bytes("[" + std::string(40'000, 'z') + "]");
}

// Pasted over the selection "xy" between the brackets.
void TextFieldTest::pasteTakesLineBreaksAndPictures() {
    QFETCH(Route, route);
    QFETCH(QString, clipboard);
    QFETCH(Text, text);
    TextField field;
    field.setContent(bytes("[xy]"));
    field.setSelection(1, 2);
    QGuiApplication::clipboard()->setText(clipboard);
    QSignalSpy edited(&field, &TextField::userEdited);
    giveEditAction(field, route, Qt::Key_V, &TextField::pasteFromClipboard,
                   [&] { chooseFromContextMenu(field, "&Paste"); });
    QCOMPARE(field.content(), text);
    // The shown text must match a fresh conversion of the expected bytes, so the field cannot hold
    // the right Text while displaying raw clipboard characters.
    QCOMPARE(field.text(), velmora::toFieldDisplay(text));
    // Removing the selection and inserting the clipboard count as one edit.
    QCOMPARE(edited.count(), 1);
}

// Typing, a paste and typing again are three undo steps, as in a plain QLineEdit.
void TextFieldTest::pasteIsUndoneAsQtUndoesIt() {
    QGuiApplication::clipboard()->setText(QStringLiteral("XY"));
    QLineEdit plain;
    TextField field;
    // The cast gives both list elements the same pointer type, which the braced list needs. Each
    // field goes from "abc" to "abXYc" with the caret before the c, then to "abXYdc".
    for (QLineEdit* edit : {&plain, static_cast<QLineEdit*>(&field)}) {
        QTest::keyClicks(edit, QStringLiteral("abc"));
        QTest::keyClick(edit, Qt::Key_Left);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClicks(edit, QStringLiteral("d"));
    }
    // Comparing before undoing makes four comparisons: the finished text, then the text after each
    // of the three undo steps.
    for (int step = 0; step < 4; ++step) {
        QCOMPARE(field.text(), plain.text());
        QTest::keyClick(&plain, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(&field, Qt::Key_Z, Qt::ControlModifier);
    }
}

void TextFieldTest::deleteToEndOfLineCopiesUnicode_data() {
    QTest::addColumn<int>("binding");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<Text>("text");
    // With the caret after the a in "a\tb", deleting to the end takes the TAB and the b; deleting
    // the whole line takes all three and leaves an empty Text.
    QTest::newRow("to the end of the line")
        << int(QKeySequence::DeleteEndOfLine) << QStringLiteral("\tb") << bytes("a");
    QTest::newRow("the whole line")
        << int(QKeySequence::DeleteCompleteLine) << QStringLiteral("a\tb") << Text{};
}

// Keys that delete a stretch of the line put it on the clipboard, as Unicode.
void TextFieldTest::deleteToEndOfLineCopiesUnicode() {
    QFETCH(int, binding);
    QFETCH(QString, clipboard);
    QFETCH(Text, text);
    // The key comes from the platform's own bindings, and a platform may have none for a row,
    // which is then skipped. Only the first binding is pressed.
    const QList<QKeySequence> keys =
        QKeySequence::keyBindings(static_cast<QKeySequence::StandardKey>(binding));
    if (keys.isEmpty()) {
        QSKIP("This platform binds no key to it");
    }
    TextField field;
    field.setContent(bytes("a\tb"));
    field.setCursorPosition(1);
    QSignalSpy edited(&field, &TextField::userEdited);
    QTest::keySequence(&field, keys.front());
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    QCOMPARE(field.content(), text);
    QCOMPARE(edited.count(), 1);
}

// Whoever hears of an edit reads the edited Text, though Qt reports the edit first.
void TextFieldTest::userEditsAreReportedWithTheirText() {
    TextField field;
    field.setContent(bytes("ab"));
    std::vector<Text> heard;
    // The slot runs while the signal is being emitted, so content() must already be up to date at
    // that moment, not merely once the key has been handled.
    connect(&field, &TextField::userEdited, &field, [&] { heard.push_back(field.content()); });
    QTest::keyClick(&field, Qt::Key_End);
    QTest::keyClick(&field, Qt::Key_C);
    QTest::keyClick(&field, Qt::Key_Backspace);
    QTest::keyClick(&field, Qt::Key_Z, Qt::ControlModifier);
    // Four keys give three reports: End changes nothing, and undoing the Backspace counts as a
    // user's edit. The outer parentheses keep the macro from splitting its argument at the commas
    // inside the braces.
    QCOMPARE(heard, (std::vector<Text>{bytes("abc"), bytes("ab"), bytes("abc")}));
}

void TextFieldTest::programWritesRaiseNothing() {
    TextField field;
    QSignalSpy edited(&field, &TextField::userEdited);
    field.setContent(bytes("one"));
    field.setContent(longText());
    field.setContent(Text{});
    QCOMPARE(edited.count(), 0);
}

void TextFieldTest::undoHistoryNeverGrowsFromWrites() {
    TextField field;
    field.setContent(bytes("one"));
    field.setContent(bytes("two"));
    QVERIFY(!field.isUndoAvailable());

    QTest::keyClick(&field, Qt::Key_End);
    QTest::keyClick(&field, Qt::Key_X);
    // The typed x has already made the text "twox", so this write changes nothing and must leave
    // the user's undo step in place.
    field.setContent(bytes("twox"));
    QVERIFY(field.isUndoAvailable());
    // A new text ends the history, as it does in every QLineEdit.
    field.setContent(bytes("three"));
    QVERIFY(!field.isUndoAvailable());
}

void TextFieldTest::equalTextTouchesNothing() {
    TextField field;
    field.setContent(bytes("abcdef"));
    field.setSelection(2, 3);
    // This watches QLineEdit's own signal, which a program's write would raise too, so a count of
    // zero shows that the line was not rewritten. A rewrite would also lose the selection "cde".
    QSignalSpy changes(&field, &QLineEdit::textChanged);
    field.setContent(bytes("abcdef"));
    QCOMPARE(changes.count(), 0);
    QCOMPARE(field.selectionStart(), 2);
    QCOMPARE(field.selectedText(), QStringLiteral("cde"));
}

void TextFieldTest::takesNoDrops() {
    const TextField field;
    // QLineEdit accepts drops by default, so the field has to turn them off itself.
    QVERIFY(!field.acceptDrops());
}

// X11's primary selection gets the selected Text as Unicode whether keys or the mouse select it.
void TextFieldTest::selectionOffersUnicode() {
    if (!QGuiApplication::clipboard()->supportsSelection()) {
        QSKIP("Only X11 has a primary selection");
    }
    TextField field;
    field.resize(200, 24);
    field.setContent(bytes("a\tb\r\n"));
    QTest::keyClick(&field, Qt::Key_Home);
    QTest::keyClick(&field, Qt::Key_End, Qt::ShiftModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(QClipboard::Selection), QStringLiteral("a\tb\n"));

    // The keyboard's result is wiped and the selection dropped, so the last comparison can pass
    // only if the mouse drag fills the primary selection again.
    QGuiApplication::clipboard()->clear(QClipboard::Selection);
    field.deselect();
    QTest::mousePress(&field, Qt::LeftButton, Qt::NoModifier, QPoint(2, 12));
    QTest::mouseMove(&field, QPoint(190, 12));
    QTest::mouseRelease(&field, Qt::LeftButton, Qt::NoModifier, QPoint(190, 12));
    // The same selection reads differently in each place: pictures for TAB, CR and LF in the
    // field, but a real TAB and a single line break in the primary selection.
    QCOMPARE(field.selectedText(), QStringLiteral("a\u2409b\u240D\u240A"));
    QCOMPARE(QGuiApplication::clipboard()->text(QClipboard::Selection), QStringLiteral("a\tb\n"));
}

void TextFieldTest::middleClickPastesSelection() {
    if (!QGuiApplication::clipboard()->supportsSelection()) {
        QSKIP("Only X11 has a primary selection");
    }
    TextField field;
    field.resize(200, 24);
    // CR LF and a lone LF both become CR LF in the Text, and the TAB picture becomes a TAB byte,
    // as the expected content below shows.
    QGuiApplication::clipboard()->setText(QStringLiteral("a\r\nb\n\u2409"), QClipboard::Selection);
    QSignalSpy edited(&field, &TextField::userEdited);
    QTest::mouseClick(&field, Qt::MiddleButton, Qt::NoModifier, QPoint(5, 12));
    QCOMPARE(field.content(), bytes("a\r\nb\r\n\t"));
    QCOMPARE(edited.count(), 1);
}

QTEST_MAIN(TextFieldTest)
#include "textfield_test.moc"
