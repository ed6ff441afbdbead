// SPDX-License-Identifier: GPL-3.0-or-later
#include "texttesting.h"
#include "widgets/documentindex.h"
#include "widgets/textmapping.h"

#include <QRandomGenerator>
#include <QTest>

#include <string>
#include <string_view>

using velmora::DocumentIndex;

namespace {

// Stretches this short cut a text of a few kilobytes into dozens, whose edges the edits meet.
constexpr std::size_t ShortStretch = 64;

// `count` lines of `line`, each ended by `ending`.
std::string lines(const std::string& line, const std::string& ending, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += line + ending;
    }
    return text;
}

// Whether `index` gives every position that a walk of `text` gives, for the bytes and document
// positions that `random` picks and those at both ends.
bool agreesWithWalk(const DocumentIndex& index, std::string_view text, QRandomGenerator& random,
                    QString& fault) {
    const std::size_t length = velmora::areaDocumentLength(text);
    for (int probe = 0; probe < 40; ++probe) {
        const std::size_t position =
            probe == 0 ? 0 : random.bounded(static_cast<quint32>(length + 2));
        if (index.byteAt(text, position) != velmora::byteAtPosition(text, position)) {
            fault = QStringLiteral("byte at position %1").arg(position);
            return false;
        }
        std::size_t at =
            probe == 0 ? text.size() : random.bounded(static_cast<quint32>(text.size() + 1));
        // The LF of a pair has no position of its own.
        if (at > 0 && at < text.size() && text[at] == '\n' && text[at - 1] == '\r') {
            --at;
        }
        if (index.positionOf(text, at) != velmora::areaDocumentLength(text.substr(0, at))) {
            fault = QStringLiteral("position of byte %1").arg(at);
            return false;
        }
    }
    return true;
}

} // namespace

class DocumentIndexTest : public QObject {
    Q_OBJECT

private slots:
    void editsKeepTheIndexOfAWalk_data();
    void editsKeepTheIndexOfAWalk();
};

void DocumentIndexTest::editsKeepTheIndexOfAWalk_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("CR LF lines") << QByteArray::fromStdString(lines("abcdefghij", "\r\n", 300));
    QTest::newRow("LF lines") << QByteArray::fromStdString(lines("abcdefghij", "\n", 300));
    QTest::newRow("lone CRs") << QByteArray::fromStdString(lines("abc", "\r", 600));
    QTest::newRow("lines longer than a block") << QByteArray::fromStdString(
        lines(std::string(velmora::DisplayBlockLength + 300, 'x'), "\r\n", 4));
    QTest::newRow("one line") << QByteArray(5000, 'y');
    QTest::newRow("empty") << QByteArray();
}

// An index that edit after edit takes in, at stretch edges, through line ends and pairs, gives
// the positions a walk of the whole text gives.
void DocumentIndexTest::editsKeepTheIndexOfAWalk() {
    QFETCH(QByteArray, text);
    std::string bytes = text.toStdString();
    QRandomGenerator random(1251);
    DocumentIndex index(bytes, ShortStretch);
    QString fault;
    QVERIFY2(agreesWithWalk(index, bytes, random, fault), qPrintable(fault));
    const std::string puts[] = {"", "#", "\r", "\n", "\r\n", "ab\ncd\re", std::string(2000, 'z')};
    for (int edit = 0; edit < 300; ++edit) {
        std::size_t start = random.bounded(static_cast<quint32>(bytes.size() + 1));
        // Half the edits go where a CR and an LF may come to form a pair: after a CR, before
        // an LF.
        if (const std::size_t lineEnd = bytes.find_first_of("\r\n", start);
            random.bounded(2U) == 0 && lineEnd != std::string::npos) {
            start = lineEnd + (bytes[lineEnd] == '\r' ? 1 : 0);
        }
        const std::size_t removed = std::min<std::size_t>(
            random.bounded(4U) == 0 ? 300 : random.bounded(3U), bytes.size() - start);
        const std::string& put = puts[random.bounded(static_cast<quint32>(std::size(puts)))];
        bytes.replace(start, removed, put);
        index.replace(bytes, start, removed, put.size());
        QVERIFY2(agreesWithWalk(index, bytes, random, fault),
                 qPrintable(QStringLiteral("after edit %1: %2").arg(edit).arg(fault)));
    }
}

QTEST_APPLESS_MAIN(DocumentIndexTest)
#include "documentindex_test.moc"
