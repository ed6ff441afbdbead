// SPDX-License-Identifier: GPL-3.0-or-later
#include "texttesting.h"
#include "widgets/documentedit.h"
#include "widgets/documentindex.h"
#include "widgets/textmapping.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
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

// `document` as a text area's document is read.
velmora::DocumentView viewOf(const QString& document) {
    return {static_cast<int>(document.size()),
            [&document](int position) { return document.at(position).unicode(); }};
}

// The edit from `before` to `after` made on `document`, which shows `before`.
QString edited(const QString& document, const Text& before, const Text& after) {
    const velmora::DocumentEdit edit = velmora::documentEdit(before, after, viewOf(document));
    if (edit.start < 0 || edit.start > edit.end || edit.end > document.size()) {
        return QStringLiteral("edit out of the document");
    }
    QString result = document;
    result.replace(edit.start, edit.end - edit.start, edit.replacement);
    return result;
}

// Whether `document` shows `text` exactly.
bool shows(const QString& document, const Text& text) {
    const velmora::DocumentReading reading = velmora::fromAreaDocument(document);
    return reading.exact && reading.text == text;
}

// The most lines any display block of `document` holds.
std::size_t mostLinesInABlock(const QString& document) {
    std::size_t most = 0;
    for (const QStringView block : QStringView(document).split(u'\u2029')) {
        most = std::max(most, static_cast<std::size_t>(block.count(u'\u2028')) + 1);
    }
    return most;
}

std::string hex(const Text& text) {
    return QByteArray::fromStdString(text.bytes()).toHex().toStdString();
}

} // namespace

class DocumentEditTest : public QObject {
    Q_OBJECT

private slots:
    void documentEditIsSmallest_data();
    void documentEditIsSmallest();
    void documentEditNeverSplitsPairs();
    void documentEditFromKnownEnds();
    void documentEditOfLongTexts();
    void documentEditOfLinesLongerThanABlock();
    void blocksOfShortLinesStayBounded();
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
    // An edit that adds or takes a line end writes the whole block of short lines it is in.
    QTest::newRow("LF added after CR")
        << bytes("a\rb") << bytes("a\r\nb") << 0 << 4 << QStringLiteral("a\u2028b");
    QTest::newRow("CR added before LF")
        << bytes("a\nb") << bytes("a\r\nb") << 0 << 4 << QStringLiteral("a\u2028b");
    QTest::newRow("LF of a pair removed")
        << bytes("a\r\nb") << bytes("a\rb") << 0 << 3 << QStringLiteral("a\u240D\u2028b");
    QTest::newRow("CR of a pair removed")
        << bytes("a\r\nb") << bytes("a\nb") << 0 << 3 << QStringLiteral("a\u240A\u2028b");
    QTest::newRow("appended LF") << bytes("a\r") << bytes("a\r\n") << 0 << 3
                                 << QStringLiteral("a\u2028");
    QTest::newRow("after lone LF lines")
        << bytes("a\nb\nc") << bytes("a\nb\nX") << 6 << 7 << QStringLiteral("X");
    const std::string longer(40, 'a');
    QTest::newRow("line put before a block leaves it whole")
        << bytes(longer + "\r\nb") << bytes(longer + "\r\nc\r\nb") << 41 << 41
        << QStringLiteral("c\u2029");
    QTest::newRow("all removed") << bytes("a\r\nb") << Text{} << 0 << 3 << QString();
    QTest::newRow("into empty") << Text{} << bytes("a\r\n") << 0 << 0 << QStringLiteral("a\u2028");
}

void DocumentEditTest::documentEditIsSmallest() {
    QFETCH(Text, before);
    QFETCH(Text, after);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, replacement);
    const QString document = velmora::toAreaDocument(before);
    const velmora::DocumentEdit edit = velmora::documentEdit(before, after, viewOf(document));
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
            if (!shows(edited(document, before, after), after)) {
                QFAIL((hex(before) + " -> " + hex(after)).c_str());
            }
        }
    }
}

// Given any ends the two texts share, down to none, the edit still gives the document of the new
// text: the ends may stop next to a CR LF pair, a picture or a break.
void DocumentEditTest::documentEditFromKnownEnds() {
    const std::vector<Text> texts = breakTexts(4);
    const auto sharedEnd = [](std::string_view a, std::string_view b, std::size_t limit,
                              auto byteFromEnd) {
        std::size_t length = 0;
        while (length < limit && byteFromEnd(a, length) == byteFromEnd(b, length)) {
            ++length;
        }
        return length;
    };
    const auto fromStart = [](std::string_view bytes, std::size_t i) { return bytes[i]; };
    const auto fromEnd = [](std::string_view bytes, std::size_t i) {
        return bytes[bytes.size() - 1 - i];
    };
    for (const Text& before : texts) {
        const QString document = velmora::toAreaDocument(before);
        const velmora::DocumentIndex index(before.view());
        for (const Text& after : texts) {
            const std::size_t shorter = std::min(before.size(), after.size());
            const std::size_t prefix = sharedEnd(before.view(), after.view(), shorter, fromStart);
            for (std::size_t known = 0; known <= prefix; ++known) {
                const std::size_t suffix =
                    sharedEnd(before.view(), after.view(), shorter - known, fromEnd);
                for (std::size_t knownSuffix = 0; knownSuffix <= suffix; ++knownSuffix) {
                    const velmora::DocumentEdit edit = velmora::documentEdit(
                        before, after, viewOf(document), index, {known, knownSuffix});
                    QString result = document;
                    result.replace(edit.start, edit.end - edit.start, edit.replacement);
                    QVERIFY2(shows(result, after),
                             (hex(before) + " -> " + hex(after) + ", ends " +
                              std::to_string(known) + " and " + std::to_string(knownSuffix))
                                 .c_str());
                }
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
            const velmora::DocumentEdit edit =
                velmora::documentEdit(before, after, viewOf(document));
            QString result = document;
            result.replace(edit.start, edit.end - edit.start, edit.replacement);
            QVERIFY(shows(result, after));
            // Lines of 40 bytes have a block each: the edit takes in at most the two lines
            // around it.
            QVERIFY2(edit.end - edit.start <= 84 && edit.replacement.size() <= 86,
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
            QVERIFY2(shows(edited(document, before, after), after),
                     qPrintable(QStringLiteral("at %1, %2 bytes put").arg(at).arg(put.size())));
        }
    }
}

// Lines of one character, as a width of 1 cuts a text into, edited again and again where they
// share blocks: every document stays exact, and no block grows past its bound.
void DocumentEditTest::blocksOfShortLinesStayBounded() {
    QRandomGenerator random(1251);
    std::string text;
    for (int line = 0; line < 1000; ++line) {
        text += static_cast<char>('a' + line % 26);
        text += "\r\n";
    }
    QString document = velmora::toAreaDocument(bytes(text));
    QCOMPARE(mostLinesInABlock(document), velmora::LinesPerBlock);
    const std::vector<std::string> puts{
        "",   "#",  "#\r\n",      "\r\n",
        "\n", "\r", "#\r\n#\r\n", std::string(velmora::ShortLineLength + 1, '#')};
    for (int step = 0; step < 2000; ++step) {
        const auto at = static_cast<std::size_t>(random.bounded(static_cast<int>(text.size()) + 1));
        const auto length = std::min<std::size_t>(random.bounded(8), text.size() - at);
        std::string changed = text;
        changed.replace(at, length, puts.at(random.bounded(static_cast<int>(puts.size()))));
        const QString result = edited(document, bytes(text), bytes(changed));
        QVERIFY2(shows(result, bytes(changed)), qPrintable(QStringLiteral("step %1").arg(step)));
        QVERIFY2(mostLinesInABlock(result) <= velmora::LinesPerBlock,
                 qPrintable(QStringLiteral("step %1").arg(step)));
        text = std::move(changed);
        document = result;
    }
}

QTEST_GUILESS_MAIN(DocumentEditTest)
#include "documentedit_test.moc"
