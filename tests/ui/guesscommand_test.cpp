// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/controlids.h"
#include "core/conversion.h"
#include "core/memorycontrols.h"
#include "core/presets.h"
#include "support/cellchecks.h"
#include "support/guesssamples.h"
#include "ui/guesscommand.h"
#include "ui/guessquestion.h"

#include <QTest>

using namespace velmora;

// Checks what the guess command does without its dialog: which texts it takes as sources, what
// offers it makes for them, and how applying a candidate changes the table, the memory cells and
// the input area. The tests that apply a guess wrap a garbled text in a source, name the chain
// themselves and start from a Window that already holds another table. Afterwards they compare the
// window with results built separately from the same sample text. A guess that fails must leave
// the table, the cells and the input area as they were.
Q_DECLARE_METATYPE(velmora::MixupChain)
Q_DECLARE_METATYPE(velmora::Text)

namespace {

// A Mixup names the page the bytes were written in, then the page they were read as. П is byte
// 0xF0 in KOI8-R, and Windows-1251 shows that byte as р.
const MixupChain Koi8AsWindows1251(Mixup{CodePage::Koi8R, CodePage::Windows1251});
// П is byte 0xCF in Windows-1251, and Windows-1252 shows it as Ï. Windows-1251 has no such letter,
// so this garble survives in the clipboard but not as text pasted into the input area.
const MixupChain Windows1251AsWindows1252(Mixup{CodePage::Windows1251, CodePage::Windows1252});

// A table that no chain makes: the table before a guess must not show through.
struct Window {
    SubstitutionTable table;
    MemoryControls controls;

    // Z goes in after the preset, and into both slot 65 and its cell, so the table and the cells
    // agree before the guess. A mismatch found afterwards then comes from applyGuess.
    explicit Window(const Text& input) {
        applyPreset(table, controls, PresetMode::StripControls);
        table.setSlot(65, Text("Z"));
        controls.setControlText(ControlId::cell(65), Text("Z"));
        controls.setControlText(ControlId::InputArea, input);
    }
    [[nodiscard]] Text input() const { return controls.controlText(ControlId::InputArea); }
    // Converts anew at each call, so the result is right only if the guess left an input text and
    // a table that fit each other.
    [[nodiscard]] Text output() const { return convertText(input(), table, 0); }
};

GuessSource inputSource(const Text& input) {
    return {GuessSourceKind::InputArea, input, {}};
}

// The input member stays empty, so a Window opened on this source starts with an empty input area,
// and whatever is found there later was put in by applyGuess.
GuessSource clipboardSource(const QString& text) {
    return {GuessSourceKind::Clipboard, Text{}, text.toStdU32String()};
}

// The reading has to match the source: clipboard text is already Unicode characters, while the
// input area's text is bytes shown as Windows-1251. The tests pick the chain themselves, so the
// last two members are left at 0 and empty.
Candidate candidateOf(const MixupChain& chain, const GuessSource& source) {
    const Reading reading =
        source.kind == GuessSourceKind::Clipboard ? Reading::Unicode : Reading::Windows1251;
    return {chain, reading, 0, {}};
}

} // namespace

class GuessCommandTest : public QObject {
    Q_OBJECT

private slots:
    void sources_data();
    void sources();
    void offersShowTheFirstLines();
    void byteTables_data();
    void byteTables();
    void clipboardLineBreaksAsAPasteMakesThem_data();
    void clipboardLineBreaksAsAPasteMakesThem();
    void throughUtf8_data();
    void throughUtf8();
    void chainFailingOnTheWholeTextChangesNothing();
};

void GuessCommandTest::sources_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("clipboard");
    // "i" for the input area, "c" for the clipboard, in the order offered.
    QTest::addColumn<QString>("sources");
    // Both words are Привет garbled. Ï and its neighbours are missing from Windows-1251, so the
    // input area could not hold them. Each letter of рТЙЧЕФ exists there, so that clipboard is
    // offered only when the input is empty.
    const QString garble = QStringLiteral("Ïðèâåò");
    const QString plain = QStringLiteral("рТЙЧЕФ");
    QTest::newRow("nothing") << QString() << QString() << "";
    QTest::newRow("input only") << "abc" << QString() << "i";
    QTest::newRow("garbled clipboard first") << "abc" << garble << "ci";
    QTest::newRow("garbled clipboard, empty input") << QString() << garble << "c";
    QTest::newRow("plain clipboard beside an input") << "abc" << plain << "i";
    QTest::newRow("plain clipboard, empty input") << QString() << plain << "c";
}

void GuessCommandTest::sources() {
    QFETCH(QString, input);
    QFETCH(QString, clipboard);
    QFETCH(QString, sources);
    // One letter is added per source, so a single comparison covers the number of sources as well
    // as their order: "ci" means two, with the clipboard first.
    QString kinds;
    for (const GuessSource& source : guessSources(windowText(input), clipboard)) {
        kinds += source.kind == GuessSourceKind::Clipboard ? QLatin1Char('c') : QLatin1Char('i');
        if (source.kind == GuessSourceKind::Clipboard) {
            QCOMPARE(QString::fromStdU32String(source.clipboard), clipboard);
        } else {
            QCOMPARE(source.input, windowText(input));
        }
    }
    QCOMPARE(kinds, sources);
}

void GuessCommandTest::offersShowTheFirstLines() {
    // RestoredText has three lines, so this text has five and a preview of four must cut the last
    // one off.
    const QString text = RestoredText + QStringLiteral("\nЧетвёртая строка\nПятая строка");
    const Text input = writtenIn(CodePage::Koi8R, withCrLf(text));
    const GuessSource source = inputSource(input);
    GuessQuestion question({source});
    const std::vector<GuessOffer>& offers = question.offers(0);
    QVERIFY(!offers.empty());
    QVERIFY(offers.size() <= GuessQuestion::MaxOffers);
    QCOMPARE(offers[0].description, QStringLiteral("KOI8-R прочитан как Windows-1251"));
    QVERIFY(offers[0].fillsTable);
    QCOMPARE(offers[0].candidate.chain, Koi8AsWindows1251);
    const QString firstFour = text.section(QLatin1Char('\n'), 0, 3);
    QCOMPARE(offers[0].preview, firstFour);
    // The original is shown as the input area reads it, garbled, with CR LF turned into LF and cut
    // to the same four lines.
    QCOMPARE(originalPreview(source),
             readAs(CodePage::Windows1251, input.view()).replace("\r\n", "\n").section('\n', 0, 3));
    // Indexes are a source and an offer within it. One past the last offer, and a second source
    // where only one was given, both yield a null pointer.
    QCOMPARE(question.offer({0, offers.size()}), nullptr);
    QCOMPARE(question.offer({1, 0}), nullptr);
}

void GuessCommandTest::byteTables_data() {
    QTest::addColumn<MixupChain>("chain");
    QTest::addColumn<bool>("fromClipboard");
    // The table that the input area's text is read through afterwards.
    QTest::addColumn<MixupChain>("tableChain");
    QTest::addColumn<Text>("inputAfter");
    // Each byte still becomes one character after two mix-ups, so one table can undo both.
    const MixupChain twice(Mixup{CodePage::Koi8R, CodePage::Windows1251},
                           Mixup{CodePage::MacCyrillic, CodePage::Windows1251});
    const MixupChain koi8As1252(Mixup{CodePage::Koi8R, CodePage::Windows1252});
    QTest::newRow("KOI8-R in the input")
        << Koi8AsWindows1251 << false << Koi8AsWindows1251
        << fromUnicode(garbled(Koi8AsWindows1251, withCrLf(RestoredText)).toStdU16String());
    QTest::newRow("two mix-ups in the input")
        << twice << false << twice
        << fromUnicode(garbled(twice, withCrLf(RestoredText)).toStdU16String());
    // The clipboard's text goes into the input area as the bytes it was read from.
    QTest::newRow("Windows-1251 read as Windows-1252 in the clipboard")
        << Windows1251AsWindows1252 << true
        << MixupChain(Mixup{CodePage::Windows1251, CodePage::Windows1251})
        << windowText(RestoredText);
    // П is byte 0xF0 in KOI8-R and stands as ð in the clipboard. Applying the guess puts byte 0xF0
    // into the input area, where Windows-1251 shows р, so the table needed afterwards is the one
    // for KOI8-R read as Windows-1251, not as Windows-1252.
    QTest::newRow("KOI8-R read as Windows-1252 in the clipboard")
        << koi8As1252 << true << Koi8AsWindows1251
        << writtenIn(CodePage::Koi8R, withCrLf(RestoredText));
}

void GuessCommandTest::byteTables() {
    QFETCH(MixupChain, chain);
    QFETCH(bool, fromClipboard);
    QFETCH(MixupChain, tableChain);
    QFETCH(Text, inputAfter);
    // Input area text has CR LF breaks from the start. Clipboard text keeps bare LF, and applying
    // the guess has to make the CR LF.
    const QString garble = garbled(chain, fromClipboard ? RestoredText : withCrLf(RestoredText));
    const GuessSource source =
        fromClipboard ? clipboardSource(garble) : inputSource(fromUnicode(garble.toStdU16String()));
    Window window(source.input);
    // Built before applyGuess, because it starts from the table the window holds now and
    // applyGuess changes that table.
    const SubstitutionTable expected = openedChainTable(window.table, tableChain);
    QVERIFY(applyGuess(source, candidateOf(chain, source), window.table, window.controls));
    QCOMPARE(window.table, expected);
    // -1 means that no cell differs from its slot.
    QCOMPARE(firstCellNotMirroringSlot(window.table, window.controls), -1);
    QCOMPARE(window.input(), inputAfter);
    QCOMPARE(window.output(), windowText(RestoredText));
}

void GuessCommandTest::clipboardLineBreaksAsAPasteMakesThem_data() {
    QTest::addColumn<QString>("clipboardBreak");
    QTest::addColumn<QString>("inputBreak");
    // Four of the breaks end as one CR LF, and a CR LF already there is not doubled. The line
    // separator is the exception and becomes a bare LF.
    QTest::newRow("LF") << QStringLiteral("\n") << QStringLiteral("\r\n");
    QTest::newRow("CR LF") << QStringLiteral("\r\n") << QStringLiteral("\r\n");
    QTest::newRow("lone CR") << QStringLiteral("\r") << QStringLiteral("\r\n");
    QTest::newRow("paragraph separator") << QStringLiteral("\u2029") << QStringLiteral("\r\n");
    QTest::newRow("line separator") << QStringLiteral("\u2028") << QStringLiteral("\n");
}

// The clipboard's text goes into the input area with its line breaks as a paste of it makes
// them.
void GuessCommandTest::clipboardLineBreaksAsAPasteMakesThem() {
    QFETCH(QString, clipboardBreak);
    QFETCH(QString, inputBreak);
    const MixupChain koi8As1252(Mixup{CodePage::Koi8R, CodePage::Windows1252});
    QString garble = garbled(koi8As1252, RestoredText);
    // The breaks are swapped after garbling, since KOI8-R has no code for U+2028 or U+2029 and
    // they could not pass through the chain.
    garble.replace(QLatin1Char('\n'), clipboardBreak);
    const GuessSource source = clipboardSource(garble);
    Window window(source.input);
    QVERIFY(applyGuess(source, candidateOf(koi8As1252, source), window.table, window.controls));
    QString restored = RestoredText;
    restored.replace(QLatin1Char('\n'), inputBreak);
    QCOMPARE(window.input(), writtenIn(CodePage::Koi8R, restored));
}

void GuessCommandTest::throughUtf8_data() {
    QTest::addColumn<bool>("fromClipboard");
    QTest::newRow("UTF-8 read as Windows-1251 in the input") << false;
    QTest::newRow("UTF-8 read as Windows-1252 in the clipboard") << true;
}

// UTF-8 writes П as two bytes, 0xD0 0x9F, which a table working byte by byte cannot join into one
// letter. The restored text itself therefore goes into the input area, and the table becomes the
// simple preset.
void GuessCommandTest::throughUtf8() {
    QFETCH(bool, fromClipboard);
    // The check mark is a character Windows-1251 lacks.
    const QString text = RestoredText + QStringLiteral(" ✓");
    const std::string utf8 = encodeUtf8(withCrLf(text).toStdU32String());
    const GuessSource source = fromClipboard ? clipboardSource(readAs(CodePage::Windows1252, utf8))
                                             : inputSource(Text(utf8));
    const MixupChain chain(
        Mixup{CodePage::Utf8, fromClipboard ? CodePage::Windows1252 : CodePage::Windows1251});
    Window window(source.input);
    QVERIFY(applyGuess(source, candidateOf(chain, source), window.table, window.controls));
    SubstitutionTable simple;
    MemoryControls cells;
    applyPreset(simple, cells, PresetMode::Simple);
    QCOMPARE(window.table, simple);
    QCOMPARE(firstCellNotMirroringSlot(window.table, window.controls), -1);
    // The check mark takes three bytes in UTF-8 but comes back as a single "?", so it was decoded
    // as one character before being replaced.
    QCOMPARE(window.input(), windowText(RestoredText + QStringLiteral(" ?")));
}

// All but the last byte decodes well, so a chain that fits the beginning of a text may still fail
// on the whole. applyGuess must find that out before it changes anything, and report it by
// returning false.
void GuessCommandTest::chainFailingOnTheWholeTextChangesNothing() {
    // Byte 0xC0 at the end starts a UTF-8 sequence that never ends.
    const Text input(encodeUtf8(RestoredText.toStdU32String()) + "\xC0");
    Window window(input);
    const SubstitutionTable before = window.table;
    const MixupChain chain(Mixup{CodePage::Utf8, CodePage::Windows1251});
    QVERIFY(!applyGuess(inputSource(input), candidateOf(chain, inputSource(input)), window.table,
                        window.controls));
    QCOMPARE(window.table, before);
    QCOMPARE(firstCellNotMirroringSlot(window.table, window.controls), -1);
    QCOMPARE(window.input(), input);
}

// Runs without a GUI application, which is enough because the clipboard's text is handed over as a
// plain string.
QTEST_GUILESS_MAIN(GuessCommandTest)
#include "guesscommand_test.moc"
