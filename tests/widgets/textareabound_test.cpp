// SPDX-License-Identifier: GPL-3.0-or-later
#include "texttesting.h"
#include "widgets/textarea.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include <cstddef>

using velmora::Text;
using velmora::TextArea;
using velmora::testing::bytes;
using velmora::testing::typeText;

namespace {

// Small, so that the text at the bound is a few bytes.
constexpr std::size_t Bound = 8;

// A shown area holding `text` with document positions [start, end) selected, and a bound of
// Bound bytes.
struct BoundedArea {
    BoundedArea(const Text& text, int start, int end) {
        area.setMaxContentSize(Bound);
        area.setContent(text);
        area.show();
        QApplication::setActiveWindow(&area);
        area.setFocus();
        QTextCursor cursor = area.textCursor();
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        area.setTextCursor(cursor);
    }

    // The area after a gesture: `expected`, or as it was with one refusal and no edit when that
    // is empty.
    void check(const Text& before, const Text& expected) const {
        const bool refused = expected.empty();
        QCOMPARE(area.content(), refused ? before : expected);
        QCOMPARE(refusals.size(), refused ? 1 : 0);
        QCOMPARE(edits.isEmpty(), refused);
    }

    TextArea area;
    QSignalSpy refusals{&area, &TextArea::insertionRefused};
    QSignalSpy edits{&area, &TextArea::userEdited};
};

// The columns of each table: the area's text and selection, and what it holds after the
// gesture, empty when the gesture is refused.
void addAreaColumns() {
    QTest::addColumn<Text>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
}

} // namespace

// The Text a user's insertion may make is at most as long as the area's bound: the bytes after
// the insertion, the selection it replaces taken away, decide, and a refused insertion leaves
// the area as it was.
class TextAreaBoundTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QGuiApplication::clipboard()->clear(); }
    void paste_data();
    void paste();
    void typedKey_data();
    void typedKey();
    void inputMethodCommit_data();
    void inputMethodCommit();
};

void TextAreaBoundTest::paste_data() {
    addAreaColumns();
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<Text>("after");
    const Text text = bytes("[xy]");
    QTest::newRow("fills the bound at the caret")
        << text << 4 << 4 << QStringLiteral("abcd") << bytes("[xy]abcd");
    QTest::newRow("one byte past at the caret")
        << text << 4 << 4 << QStringLiteral("abcde") << Text();
    QTest::newRow("the selection makes room")
        << text << 1 << 3 << QStringLiteral("abcdef") << bytes("[abcdef]");
    QTest::newRow("past it over the selection")
        << text << 1 << 3 << QStringLiteral("abcdefg") << Text();
    QTest::newRow("everything replaced by the bound")
        << text << 0 << 4 << QStringLiteral("12345678") << bytes("12345678");
    // The clipboard's line break becomes CR LF.
    QTest::newRow("a pasted line break is two bytes")
        << text << 4 << 4 << QStringLiteral("ab\n") << bytes("[xy]ab\r\n");
    QTest::newRow("and the byte past it is refused")
        << text << 4 << 4 << QStringLiteral("abc\n") << Text();
    // One character of the document, two bytes of the Text.
    QTest::newRow("a selected CR LF makes room for two")
        << bytes("[\r\n]") << 1 << 2 << QStringLiteral("abcdef") << bytes("[abcdef]");
    // A program's write is not bounded; the user's paste in place of it is.
    QTest::newRow("an area past the bound takes what fits")
        << bytes("123456789") << 0 << 9 << QStringLiteral("abc") << bytes("abc");
}

void TextAreaBoundTest::paste() {
    QFETCH(Text, text);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, clipboard);
    QFETCH(Text, after);
    BoundedArea b(text, start, end);
    QGuiApplication::clipboard()->setText(clipboard);
    QTest::keyClick(&b.area, Qt::Key_V, Qt::ControlModifier);
    b.check(text, after);
}

void TextAreaBoundTest::typedKey_data() {
    addAreaColumns();
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("keyText");
    QTest::addColumn<Text>("after");
    const Text short1 = bytes("[abcde]");
    const Text full = bytes("[abcdef]");
    const QString none;
    QTest::newRow("a letter fills the bound")
        << short1 << 7 << 7 << int(Qt::Key_Z) << Qt::KeyboardModifiers() << none
        << bytes("[abcde]z");
    QTest::newRow("a letter past the bound")
        << full << 8 << 8 << int(Qt::Key_Z) << Qt::KeyboardModifiers() << none << Text();
    QTest::newRow("a letter over the selection at the bound")
        << full << 1 << 2 << int(Qt::Key_Z) << Qt::KeyboardModifiers() << none << bytes("[zbcdef]");
    // A character Windows-1251 lacks, two UTF-16 units, is one byte "?".
    QTest::newRow("a character outside Windows-1251 is one byte")
        << short1 << 7 << 7 << int(Qt::Key_unknown) << Qt::KeyboardModifiers()
        << QStringLiteral("\U0001F600") << bytes("[abcde]?");
    QTest::newRow("Enter is two bytes")
        << short1 << 7 << 7 << int(Qt::Key_Return) << Qt::KeyboardModifiers() << none << Text();
    QTest::newRow("Shift+Enter is two bytes")
        << short1 << 7 << 7 << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ShiftModifier)
        << none << Text();
    QTest::newRow("Enter over the selection at the bound")
        << full << 1 << 3 << int(Qt::Key_Enter) << Qt::KeyboardModifiers() << none
        << bytes("[\r\ncdef]");
    // Keys that only take text away or insert none work in a full area.
    QTest::newRow("Backspace at the bound") << full << 8 << 8 << int(Qt::Key_Backspace)
                                            << Qt::KeyboardModifiers() << none << bytes("[abcdef");
    QTest::newRow("Ctrl+X at the bound")
        << full << 1 << 7 << int(Qt::Key_X) << Qt::KeyboardModifiers(Qt::ControlModifier) << none
        << bytes("[]");
}

void TextAreaBoundTest::typedKey() {
    QFETCH(Text, text);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, keyText);
    QFETCH(Text, after);
    BoundedArea b(text, start, end);
    if (keyText.isEmpty()) {
        QTest::keyClick(&b.area, static_cast<Qt::Key>(key), modifiers);
    } else {
        typeText(&b.area, keyText);
    }
    b.check(text, after);
}

void TextAreaBoundTest::inputMethodCommit_data() {
    addAreaColumns();
    QTest::addColumn<bool>("composed");
    QTest::addColumn<QString>("commit");
    QTest::addColumn<Text>("after");
    const Text text = bytes("[xy]");
    QTest::newRow("fills the bound at the caret")
        << text << 4 << 4 << false << QStringLiteral("abcd") << bytes("[xy]abcd");
    QTest::newRow("one byte past at the caret")
        << text << 4 << 4 << false << QStringLiteral("abcde") << Text();
    QTest::newRow("the selection makes room")
        << text << 1 << 3 << false << QStringLiteral("abcdef") << bytes("[abcdef]");
    QTest::newRow("past it over the selection")
        << text << 1 << 3 << false << QStringLiteral("abcdefg") << Text();
    QTest::newRow("composed, then past the bound")
        << text << 4 << 4 << true << QStringLiteral("abcde") << Text();
}

// The input method commits its text directly, or as the end of a composition that it showed
// in the area until then.
void TextAreaBoundTest::inputMethodCommit() {
    QFETCH(Text, text);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(bool, composed);
    QFETCH(QString, commit);
    QFETCH(Text, after);
    BoundedArea b(text, start, end);
    if (composed) {
        QInputMethodEvent composing(QStringLiteral("\u0436"), {});
        QApplication::sendEvent(&b.area, &composing);
    }
    QInputMethodEvent committing;
    committing.setCommitString(commit);
    QApplication::sendEvent(&b.area, &committing);
    if (composed) {
        // Every step of a composition reports an edit, the one that ends it too.
        QCOMPARE(b.area.content(), after.empty() ? text : after);
        QCOMPARE(b.refusals.size(), after.empty() ? 1 : 0);
    } else {
        b.check(text, after);
    }
    // A refused commit ends the composition all the same.
    QVERIFY(b.area.textCursor().block().layout()->preeditAreaText().isEmpty());
}

QTEST_MAIN(TextAreaBoundTest)
#include "textareabound_test.moc"
