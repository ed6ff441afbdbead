// SPDX-License-Identifier: GPL-3.0-or-later
#include "texttesting.h"
#include "widgets/documentedit.h"
#include "widgets/textmapping.h"

#include <QTest>

#include <string>
#include <vector>

using velmora::Text;
using velmora::testing::bytes;

namespace {

// Every text of up to `length` characters over a, CR and LF.
std::vector<Text> breakTexts(std::size_t length) {
    std::vector<Text> texts{Text{}};
    std::vector<std::string> level{""};
    for (std::size_t size = 1; size <= length; ++size) {
        std::vector<std::string> next;
        for (const std::string& shorter : level) {
            for (const char ch : {'a', '\r', '\n'}) {
                next.push_back(shorter + ch);
                texts.push_back(bytes(next.back()));
            }
        }
        level = std::move(next);
    }
    return texts;
}

} // namespace

class DocumentEditTest : public QObject {
    Q_OBJECT

private slots:
    void documentEditIsSmallest_data();
    void documentEditIsSmallest();
    void documentEditNeverSplitsPairs();
    void documentEditOfLongTexts();
    void documentEditOfLinesLongerThanABlock();
};

void DocumentEditTest::documentEditIsSmallest_data() {
    QTest::addColumn<Text>("before");
    QTest::addColumn<Text>("after");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("replacement");
    QTest::newRow("equal") << bytes("abc") << bytes("abc") << 3 << 3 << QString();
    QTest::newRow("one in the middle")
        << bytes("abcde") << bytes("abXde") << 2 << 3 << QStringLiteral("X");
    QTest::newRow("after CR LF lines")
        << bytes("a\r\nb\r\nc") << bytes("a\r\nb\r\nX") << 4 << 5 << QStringLiteral("X");
    QTest::newRow("LF added after CR")
        << bytes("a\rb") << bytes("a\r\nb") << 1 << 3 << QStringLiteral("\u2029");
    QTest::newRow("CR added before LF")
        << bytes("a\nb") << bytes("a\r\nb") << 1 << 3 << QStringLiteral("\u2029");
    QTest::newRow("LF of a pair removed")
        << bytes("a\r\nb") << bytes("a\rb") << 1 << 2 << QStringLiteral("\u240D\u2029");
    QTest::newRow("CR of a pair removed")
        << bytes("a\r\nb") << bytes("a\nb") << 1 << 2 << QStringLiteral("\u240A\u2029");
    QTest::newRow("appended LF") << bytes("a\r") << bytes("a\r\n") << 1 << 3
                                 << QStringLiteral("\u2029");
    QTest::newRow("after lone LF lines")
        << bytes("a\nb\nc") << bytes("a\nb\nX") << 6 << 7 << QStringLiteral("X");
    QTest::newRow("all removed") << bytes("a\r\nb") << Text{} << 0 << 3 << QString();
    QTest::newRow("into empty") << Text{} << bytes("a\r\n") << 0 << 0 << QStringLiteral("a\u2029");
}

void DocumentEditTest::documentEditIsSmallest() {
    QFETCH(Text, before);
    QFETCH(Text, after);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, replacement);
    const velmora::DocumentEdit edit = velmora::documentEdit(before, after);
    QCOMPARE(edit.start, start);
    QCOMPARE(edit.end, end);
    QCOMPARE(edit.replacement, replacement);
}

// Applied to the document of any text, the edit gives the document of any other: no bound of it
// cuts a CR LF pair, which the document holds as one character.
void DocumentEditTest::documentEditNeverSplitsPairs() {
    const std::vector<Text> texts = breakTexts(4);
    for (const Text& before : texts) {
        const QString document = velmora::toAreaDocument(before);
        for (const Text& after : texts) {
            const velmora::DocumentEdit edit = velmora::documentEdit(before, after);
            QVERIFY(0 <= edit.start && edit.start <= edit.end && edit.end <= document.size());
            QString edited = document;
            edited.replace(edit.start, edit.end - edit.start, edit.replacement);
            if (edited != velmora::toAreaDocument(after)) {
                QFAIL(qPrintable(QStringLiteral("%1 -> %2")
                                     .arg(QString::fromLatin1(before.bytes()).toUtf8().toHex(),
                                          QString::fromLatin1(after.bytes()).toUtf8().toHex())));
            }
        }
    }
}

// Long texts are compared a block at a time: changes on each side of a block's edge, from either
// end, and breaks made or unmade there.
void DocumentEditTest::documentEditOfLongTexts() {
    std::string lines;
    while (lines.size() < 20'000) {
        lines += std::string(40, 'a') + "\r\n";
    }
    const Text before = bytes(lines);
    const QString document = velmora::toAreaDocument(before);
    const std::size_t n = lines.size();
    for (const std::size_t at : {std::size_t{0}, std::size_t{4095}, std::size_t{4096},
                                 std::size_t{4097}, std::size_t{8191}, n - 4097, n - 4096, n - 1}) {
        for (const std::string& put : {std::string("#"), std::string("\r"), std::string("\n"),
                                       std::string("\r\n"), std::string()}) {
            std::string changed = lines;
            changed.replace(at, 1, put);
            const Text after = bytes(changed);
            const velmora::DocumentEdit edit = velmora::documentEdit(before, after);
            QString edited = document;
            edited.replace(edit.start, edit.end - edit.start, edit.replacement);
            QCOMPARE(edited, velmora::toAreaDocument(after));
            QVERIFY2(edit.end - edit.start <= 2 && edit.replacement.size() <= 4,
                     qPrintable(QStringLiteral("at %1").arg(at)));
        }
    }
}

// A line that goes on in further display blocks moves its later bytes into other blocks when it
// grows or shrinks: the edited document must still be the document of the new text.
void DocumentEditTest::documentEditOfLinesLongerThanABlock() {
    const std::string longLine(3 * velmora::DisplayBlockLength + 5, 'a');
    const std::string text = "ab\r\n" + longLine + "\ncd\r" + longLine + "\r\nef";
    const Text before = bytes(text);
    const QString document = velmora::toAreaDocument(before);
    const std::size_t block = velmora::DisplayBlockLength;
    for (const std::size_t at :
         {std::size_t{1}, std::size_t{4}, std::size_t{5}, 4 + block, 5 + block, 6 + 2 * block,
          text.size() / 2, text.size() - 5, text.size() - 1}) {
        for (const std::string& put : {std::string("#"), std::string("##"), std::string("\r"),
                                       std::string("\n"), std::string()}) {
            std::string changed = text;
            changed.replace(at, 1, put);
            const Text after = bytes(changed);
            const velmora::DocumentEdit edit = velmora::documentEdit(before, after);
            QString edited = document;
            edited.replace(edit.start, edit.end - edit.start, edit.replacement);
            QVERIFY2(edited == velmora::toAreaDocument(after),
                     qPrintable(QStringLiteral("at %1, %2 bytes put").arg(at).arg(put.size())));
        }
    }
}

QTEST_GUILESS_MAIN(DocumentEditTest)
#include "documentedit_test.moc"
