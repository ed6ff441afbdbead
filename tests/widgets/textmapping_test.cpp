// SPDX-License-Identifier: GPL-3.0-or-later
#include "texttesting.h"
#include "widgets/textmapping.h"

#include "core/cp1251.h"

#include <QTest>

#include <string>
#include <string_view>

using velmora::Text;
using velmora::testing::bytes;
using velmora::testing::everyByte;

namespace {

// Checks how byte texts become what text controls show, and how shown, typed and copied text is
// converted. Most tests are tables: Qt Test runs a method once per row added by its _data partner,
// and QFETCH picks the row's columns by name. Expected strings are spelled out where the exact
// form matters, while the round-trip and position tests hold the functions against one another.
Text repeated(std::string_view piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return bytes(text);
}

// Lines of every length from 0 to 40 with each kind of line end: a line end is looked for a word
// at a time near the start of a line and by memchr after it.
Text linesOfEveryLength() {
    std::string text;
    // The order keeps the line ends apart. Each group starts with an empty line, so its first byte
    // may follow the last line end of the group before. With CR placed right before LF, the two
    // would join into one CR LF pair.
    for (const char* const lineEnd : {"\r\n", "\n", "\r"}) {
        for (std::size_t length = 0; length <= 40; ++length) {
            text += std::string(length, 'x') + lineEnd;
        }
    }
    return bytes(text);
}

} // namespace

// Qt Test pairs slots by name, so a test and its _data slot must be renamed together.
class TextMappingTest : public QObject {
    Q_OBJECT

private slots:
    void fieldShowsEachByte_data();
    void fieldShowsEachByte();
    void everyTextReadsBack_data();
    void everyTextReadsBack();
    void areaDocumentOfBreaks_data();
    void areaDocumentOfBreaks();
    void finalBreakEndsTheBlock();
    void byteAtPositionFindsEveryByte_data();
    void byteAtPositionFindsEveryByte();
    void documentsUsersMakeReadAsBytes_data();
    void documentsUsersMakeReadAsBytes();
    void typedText_data();
    void typedText();
    void clipboardText_data();
    void clipboardText();
    void plainUnicodeKeepsEveryByte();
};

// A field has no lines, so LF and CR become pictures like other controls: the code plus 0x2400, as
// 0x1F gives U+241F. DEL breaks that sum and gives U+2421. 0x98, which Windows-1251 leaves
// undefined, gives U+0098.
void TextMappingTest::fieldShowsEachByte_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("shown");
    QTest::newRow("1") << 0x01 << QStringLiteral("\u2401");
    QTest::newRow("TAB") << 0x09 << QStringLiteral("\u2409");
    QTest::newRow("LF") << 0x0A << QStringLiteral("\u240A");
    QTest::newRow("CR") << 0x0D << QStringLiteral("\u240D");
    QTest::newRow("31") << 0x1F << QStringLiteral("\u241F");
    QTest::newRow("space") << 0x20 << QStringLiteral(" ");
    QTest::newRow("DEL") << 0x7F << QStringLiteral("\u2421");
    QTest::newRow("0x98") << 0x98 << QStringLiteral("\u0098");
    QTest::newRow("no-break space") << 0xA0 << QStringLiteral("\u00A0");
    QTest::newRow("0x88 euro") << 0x88 << QStringLiteral("\u20AC");
    QTest::newRow("0xC0") << 0xC0 << QStringLiteral("\u0410");
    QTest::newRow("0xFF") << 0xFF << QStringLiteral("\u044F");
}

void TextMappingTest::fieldShowsEachByte() {
    QFETCH(int, code);
    QFETCH(QString, shown);
    const Text text = bytes(std::string(1, static_cast<char>(code)));
    QCOMPARE(velmora::toFieldDisplay(text), shown);
    QCOMPARE(velmora::fromFieldDisplay(shown), text);
}

// A CR pairs only with the LF right after it, so CR CR LF is a lone CR and a pair, while LF CR is
// two lone breaks. In everyByte the codes ascend, so its LF and CR are both lone.
void TextMappingTest::everyTextReadsBack_data() {
    QTest::addColumn<Text>("text");
    QTest::newRow("empty") << Text{};
    QTest::newRow("every byte 1 to 255") << everyByte();
    QTest::newRow("CR LF") << bytes("a\r\nb");
    QTest::newRow("lone LF") << bytes("a\nb");
    QTest::newRow("lone CR") << bytes("a\rb");
    QTest::newRow("CR CR LF") << bytes("\r\r\n");
    QTest::newRow("LF CR") << bytes("\n\r");
    QTest::newRow("CR LF LF") << bytes("\r\n\n");
    QTest::newRow("LF CR LF CR") << bytes("\n\r\n\r");
    QTest::newRow("ends in CR") << bytes("a\r");
    QTest::newRow("starts with LF") << bytes("\na");
    QTest::newRow("question mark") << bytes("?");
    QTest::newRow("TAB, 0x98, 0xA0, DEL") << bytes("\t\x98\xA0\x7F");
    QTest::newRow("nothing but line breaks") << repeated("\r\n", 1000);
    // The long line starts at byte 5 of the text, so block ends counted from the line's start
    // differ from those counted from the text's start.
    QTest::newRow("line one byte past a display block, not aligned")
        << bytes("abc\r\n") + repeated("x", 1025) + bytes("\nyz") + repeated("w", 1024);
    QTest::newRow("line of three display blocks and a bit")
        << repeated("ab", 1537) + bytes("\n") + repeated("c", 2048) + bytes("\r");
    QTest::newRow("lines of every length to 40") << linesOfEveryLength();
}

void TextMappingTest::everyTextReadsBack() {
    QFETCH(Text, text);
    QCOMPARE(velmora::fromFieldDisplay(velmora::toFieldDisplay(text)), text);
    const velmora::DocumentReading reading =
        velmora::fromAreaDocument(velmora::toAreaDocument(text));
    QCOMPARE(reading.text, text);
    QVERIFY(reading.exact);
    // byteAtPositionFindsEveryByte works out its positions with areaDocumentLength, so that length
    // is tied to the real document here.
    QCOMPARE(velmora::areaDocumentLength(text.view()),
             static_cast<std::size_t>(velmora::toAreaDocument(text).size()));
    // A field shows every byte as one printable character.
    const QString shown = velmora::toFieldDisplay(text);
    QCOMPARE(static_cast<std::size_t>(shown.size()), text.size());
    // U+0098 and U+00A0 pass this check; it rules out only real C0 controls and DEL.
    for (const QChar ch : shown) {
        QVERIFY2(ch.unicode() >= 0x20 && ch.unicode() != 0x7F, qPrintable(shown));
    }
}

// A CR LF pair shows as a separator alone, and a lone LF or CR as its picture and a separator,
// which lets the reading tell them apart. CR CR LF thus gives U+240D and U+2028 for the first CR,
// then a bare U+2028 for the pair.
void TextMappingTest::areaDocumentOfBreaks_data() {
    QTest::addColumn<Text>("text");
    QTest::addColumn<QString>("document");
    // Short lines share a display block: their line ends are line separators.
    QTest::newRow("CR LF") << bytes("a\r\nb") << QStringLiteral("a\u2028b");
    QTest::newRow("lone LF") << bytes("a\nb") << QStringLiteral("a\u240A\u2028b");
    QTest::newRow("lone CR") << bytes("a\rb") << QStringLiteral("a\u240D\u2028b");
    QTest::newRow("CR CR LF") << bytes("\r\r\n") << QStringLiteral("\u240D\u2028\u2028");
    QTest::newRow("LF CR") << bytes("\n\r") << QStringLiteral("\u240A\u2028\u240D\u2028");
    QTest::newRow("CR LF LF") << bytes("\r\n\n") << QStringLiteral("\u2028\u240A\u2028");
    QTest::newRow("two breaks") << bytes("\r\n\r\n") << QStringLiteral("\u2028\u2028");
    QTest::newRow("TAB stays") << bytes("\t") << QStringLiteral("\t");
    QTest::newRow("other controls")
        << bytes("\x01\x1B\x7F") << QStringLiteral("\u2401\u241B\u2421");
    QTest::newRow("0x98 and 0xA0") << bytes("\x98\xA0") << QStringLiteral("\u0098\u00A0");
    // A line longer than a short line has a block of its own, and so does the line after it.
    const std::string longer(velmora::ShortLineLength + 1, 'x');
    const QString longerShown(static_cast<qsizetype>(velmora::ShortLineLength + 1), u'x');
    // The line end after a is U+2029 because the next line is too long to share its block. Only b
    // and c share one, so U+2028 stands between them.
    QTest::newRow("longer line between short ones")
        << bytes("a\r\n" + longer + "\nb\r\nc")
        << QStringLiteral("a\u2029") + longerShown + QStringLiteral("\u240A\u2029b\u2028c");
    // The limit itself still counts as short, so the separator before this line stays U+2028.
    const std::string shortest(velmora::ShortLineLength, 'x');
    const QString shortestShown(static_cast<qsizetype>(velmora::ShortLineLength), u'x');
    QTest::newRow("line of the short length")
        << bytes("a\r\n" + shortest) << QStringLiteral("a\u2028") + shortestShown;
    QString full;
    for (std::size_t line = 0; line < velmora::LinesPerBlock; ++line) {
        full += QStringLiteral("a\u2028");
    }
    // The block has no room for another line, so its last line end is U+2029 and b opens the next
    // block. Calling back() needs a non-empty string, so LinesPerBlock must be at least 1.
    full.back() = u'\u2029';
    QTest::newRow("a full block of short lines")
        << repeated("a\r\n", static_cast<int>(velmora::LinesPerBlock)) + bytes("b")
        << full + QStringLiteral("b");
    const QString block(static_cast<qsizetype>(velmora::DisplayBlockLength), u'a');
    const Text blockBytes = repeated("a", static_cast<int>(velmora::DisplayBlockLength));
    QTest::newRow("line of one display block") << blockBytes + bytes("\r\n") << block + u'\u2029';
    // One byte too many splits the line. U+2192 and U+2029 between the pieces stand for no byte,
    // so DisplayBlockLength + 2 bytes show as DisplayBlockLength + 5 characters.
    QTest::newRow("line goes on in the next block")
        << blockBytes + bytes("b\n") << block + QStringLiteral("\u2192\u2029b\u240A\u2029");
    // The mark needs more bytes of the line after it, so the second full block has none.
    QTest::newRow("line of two full blocks")
        << blockBytes + blockBytes << block + QStringLiteral("\u2192\u2029") + block;
}

void TextMappingTest::areaDocumentOfBreaks() {
    QFETCH(Text, text);
    QFETCH(QString, document);
    QCOMPARE(velmora::toAreaDocument(text), document);
}

// A stretch written in the middle of a document ends its block at its last line end.
void TextMappingTest::finalBreakEndsTheBlock() {
    using velmora::FinalBreak;
    // Only the last line end depends on the argument; the inner CR LF is U+2028 either way.
    QCOMPARE(velmora::toAreaDocument("a\r\nb\n", FinalBreak::EndsBlock),
             QStringLiteral("a\u2028b\u240A\u2029"));
    QCOMPARE(velmora::toAreaDocument("a\r\nb\n", FinalBreak::Joinable),
             QStringLiteral("a\u2028b\u240A\u2028"));
    QCOMPARE(velmora::toAreaDocument("a\r\nb", FinalBreak::EndsBlock), QStringLiteral("a\u2028b"));
}

// Every place between the bytes of a text, but inside a CR LF pair, is found again from the
// document position it shows at.
void TextMappingTest::byteAtPositionFindsEveryByte_data() {
    QTest::addColumn<Text>("text");
    QTest::newRow("every byte 1 to 255") << everyByte();
    QTest::newRow("every kind of line end") << bytes("ab\r\ncd\nef\rgh\r\n\r\nij\n\rk\r\r\n");
    QTest::newRow("lines longer than a display block")
        << repeated("ab", 1537) + bytes("\n") + repeated("c", 2048) + bytes("\r\nd");
    QTest::newRow("lines of every length to 40") << linesOfEveryLength();
}

// The document length of the first bytes is the position where the next byte shows, and
// byteAtPosition must undo that. In ab CR LF cd, byte 4 shows at position 3, as the pair takes one
// character, so position 3 must give 4.
void TextMappingTest::byteAtPositionFindsEveryByte() {
    QFETCH(Text, text);
    const std::string_view bytes = text.view();
    for (std::size_t at = 0; at <= bytes.size(); ++at) {
        // Cut inside a pair, the prefix would end in a lone CR, which takes two characters instead
        // of one, so its length would not be a position of this place.
        if (velmora::joinsLineBreakAt(bytes, at)) {
            continue;
        }
        const std::size_t position = velmora::areaDocumentLength(bytes.substr(0, at));
        QCOMPARE(velmora::byteAtPosition(bytes, position), at);
    }
    // A position past the document's end gives the size of the text.
    QCOMPARE(velmora::byteAtPosition(bytes, velmora::toAreaDocument(text).size() + 5),
             bytes.size());
}

// A reading is exact when the text's own document would differ at most in which separator, U+2028
// or U+2029, ends a line. It is not exact once something was dropped, replaced or shown another
// way, even if the bytes are the expected ones.
void TextMappingTest::documentsUsersMakeReadAsBytes_data() {
    QTest::addColumn<QString>("document");
    QTest::addColumn<Text>("text");
    QTest::addColumn<bool>("exact");
    QTest::newRow("CR sign before line separator")
        << QStringLiteral("a\u240D\u2028b") << bytes("a\rb") << true;
    // Which line ends end a block is the document's own.
    QTest::newRow("short lines in blocks of their own")
        << QStringLiteral("a\u2029b\u2029") << bytes("a\r\nb\r\n") << true;
    QTest::newRow("long lines in one block") << QString(40, u'a') + QStringLiteral("\u2028b")
                                             << bytes(std::string(40, 'a') + "\r\nb") << true;
    // After a continuation mark the separator is not free to vary: the pieces still join, but only
    // U+2029 belongs there.
    QTest::newRow("continuation ended by a line separator")
        << QString(static_cast<qsizetype>(velmora::DisplayBlockLength), u'a') +
               QStringLiteral("\u2192\u2028b")
        << bytes(std::string(velmora::DisplayBlockLength, 'a') + "b") << false;
    QTest::newRow("TAB picture") << QStringLiteral("\u2409") << bytes("\t") << false;
    QTest::newRow("LF picture") << QStringLiteral("\u240A") << bytes("\n") << false;
    QTest::newRow("real control") << QStringLiteral("\u0001") << bytes("\x01") << false;
    QTest::newRow("not in Windows-1251") << QStringLiteral("\u00FC") << bytes("?") << false;
    QTest::newRow("pair of surrogates is one character")
        << QStringLiteral("a\U0001F600b") << bytes("a?b") << false;
    // The length is passed because fromUtf16 would otherwise stop at the NUL.
    QTest::newRow("NUL and its picture go")
        << QString::fromUtf16(u"a\u0000\u2400b", 4) << bytes("ab") << false;
    QTest::newRow("question mark itself") << QStringLiteral("?") << bytes("?") << true;
    QTest::newRow("CR sign before a break")
        << QStringLiteral("\u240D\u2029") << bytes("\r") << true;
    QTest::newRow("LF sign before a break")
        << QStringLiteral("a\u240A\u2029b") << bytes("a\nb") << true;
    QTest::newRow("LF sign with no break after it")
        << QStringLiteral("a\u240Ab") << bytes("a\nb") << false;
    // The two signs read as CR and LF, which now form a pair. That pair's own document is a single
    // separator, so the reading is not exact.
    QTest::newRow("CR sign and LF sign make a pair")
        << QStringLiteral("\u240D\u2029\u240A\u2029") << bytes("\r\n") << false;
    QTest::newRow("continuation mark inside a line")
        << QStringLiteral("a\u2192b") << bytes("ab") << false;
    QTest::newRow("continuation after a short block")
        << QStringLiteral("a\u2192\u2029b") << bytes("ab") << false;
    QTest::newRow("break alone after a CR sign's break")
        << QStringLiteral("\u240D\u2029\u2029") << bytes("\r\r\n") << true;
}

void TextMappingTest::documentsUsersMakeReadAsBytes() {
    QFETCH(QString, document);
    QFETCH(Text, text);
    QFETCH(bool, exact);
    const velmora::DocumentReading reading = velmora::fromAreaDocument(document);
    QCOMPARE(reading.text, text);
    QCOMPARE(reading.exact, exact);
}

// Typed line breaks, U+2029 included, become CR LF, but U+2028 becomes a lone LF, whereas an area
// document reads a bare U+2028 as CR LF.
void TextMappingTest::typedText_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Text>("text");
    QTest::newRow("CR LF and LF are line breaks")
        << QStringLiteral("a\r\nb\nc") << bytes("a\r\nb\r\nc");
    QTest::newRow("lone CR is a line break") << QStringLiteral("a\rb") << bytes("a\r\nb");
    QTest::newRow("CR CR LF") << QStringLiteral("\r\r\n") << bytes("\r\n\r\n");
    QTest::newRow("paragraph separator") << QStringLiteral("a\u2029b") << bytes("a\r\nb");
    QTest::newRow("line separator is LF") << QStringLiteral("a\u2028b") << bytes("a\nb");
    // Pictures give their own bytes without line break conversion, so LF and CR stay lone here.
    QTest::newRow("control pictures")
        << QStringLiteral("\u2409\u240A\u240D\u2401\u2421") << bytes("\t\n\r\x01\x7F");
    QTest::newRow("real TAB and control") << QStringLiteral("\t\u001B") << bytes("\t\x1B");
    QTest::newRow("not in Windows-1251") << QStringLiteral("\u00FC\u0101") << bytes("??");
    QTest::newRow("emoji is one question mark") << QStringLiteral("\U0001F600") << bytes("?");
    QTest::newRow("NUL goes") << QString::fromUtf16(u"a\u0000b", 3) << bytes("ab");
    QTest::newRow("Cyrillic, euro, no-break space, 0x98")
        << QStringLiteral("\u0416\u20AC\u00A0\u0098") << bytes("\xC6\x88\xA0\x98");
}

void TextMappingTest::typedText() {
    QFETCH(QString, typed);
    QFETCH(Text, text);
    QCOMPARE(velmora::fromTypedText(typed), text);
}

// A pair loses its CR and a lone LF stays, so both look the same on the clipboard. In CR CR LF the
// first CR is kept and the pair shrinks to LF, which leaves CR LF.
void TextMappingTest::clipboardText_data() {
    QTest::addColumn<Text>("text");
    QTest::addColumn<QString>("clipboard");
    QTest::newRow("CR LF") << bytes("a\r\nb") << QStringLiteral("a\nb");
    QTest::newRow("lone LF") << bytes("a\nb") << QStringLiteral("a\nb");
    QTest::newRow("lone CR") << bytes("a\rb") << QStringLiteral("a\rb");
    QTest::newRow("CR CR LF") << bytes("\r\r\n") << QStringLiteral("\r\n");
    QTest::newRow("real controls, no pictures")
        << bytes("\t\x01\x1F\x7F") << QStringLiteral("\t\u0001\u001F\u007F");
    QTest::newRow("no-break space kept") << bytes("a\xA0z") << QStringLiteral("a\u00A0z");
    QTest::newRow("Cyrillic and 0x98") << bytes("\xC0\x98") << QStringLiteral("\u0410\u0098");
}

void TextMappingTest::clipboardText() {
    QFETCH(Text, text);
    QFETCH(QString, clipboard);
    QCOMPARE(velmora::toClipboardText(text), clipboard);
}

// The plain form must equal the core conversion, with no pictures or separators put in.
void TextMappingTest::plainUnicodeKeepsEveryByte() {
    const QString plain = velmora::toPlainUnicode(everyByte());
    QCOMPARE(plain, QString::fromStdU16String(velmora::toUnicode(everyByte())));
    QCOMPARE(velmora::toPlainUnicode(bytes("Velmora 1.3, w:80")),
             QStringLiteral("Velmora 1.3, w:80"));
}

// Starts only a QCoreApplication, so a test added here that creates a widget would need QTEST_MAIN
// instead.
QTEST_GUILESS_MAIN(TextMappingTest)
#include "textmapping_test.moc"
