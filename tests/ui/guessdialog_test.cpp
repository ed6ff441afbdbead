// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/controlids.h"
#include "core/memorycontrols.h"
#include "core/presets.h"
#include "support/cellchecks.h"
#include "support/guesssamples.h"
#include "ui/guessdialog.h"
#include "windowfixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <optional>

using namespace velmora;

// Drives the guess dialog in a real main window with mouse and keys, and checks both what the
// dialog shows and what it leaves behind. Each test fills the input area or the clipboard, sets a
// whenModal handler, and only then gives the command that opens the dialog. The handler copies
// what it sees into local variables and closes the dialog, and the checks follow once the command
// has returned. Tests that are not about the clipboard clear it first, since its text could become
// a source of its own.
Q_DECLARE_METATYPE(velmora::Text)

namespace {

// Five lines, two more than RestoredText, so that the cut to four lines can be seen.
// FirstFourLines is built from this string and must stay below it, because objects at this level
// are initialised in the order they are written.
const QString LongerText = RestoredText + QStringLiteral("\nЧетвёртая строка\nПятая строка");
const QString FirstFourLines = LongerText.section(QLatin1Char('\n'), 0, 3);

// Opens "Подбор" on the menu bar and clicks "Подобрать таблицу...", as the user does.
void chooseGuessFromMenuBar(WindowFixture& f) {
    // A failed check in here returns from this helper only. The calling test goes on and has to
    // notice by itself that no dialog came up.
    QMenuBar* bar = f.window.menuBar();
    QAction* title = nullptr;
    for (QAction* action : bar->actions()) {
        if (action->text() == QStringLiteral("Подбор")) {
            title = action;
        }
    }
    QVERIFY(title != nullptr);
    // Clicks go to the bar and the menu widgets at the place of the action, because a QAction has
    // no area of its own to click.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
    QMenu* menu = title->menu();
    // The menu may take a moment to open, and a click on it before it is visible would not count
    // as the user's.
    QTRY_VERIFY(menu->isVisible());
    // The entry is taken by its place and then checked by its object name, so a new entry put
    // above it fails here instead of opening something else.
    QAction* entry = menu->actions().constFirst();
    QCOMPARE(entry->objectName(), QString::fromLatin1(actionName(CommandId::GuessTable)));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    f.settle();
}

// What a test saw of the dialog when it came up.
struct Seen {
    bool shown = false;
    QString title;
    bool ownedByWindow = false;
    bool modal = false;
    QStringList sources;
    QString checkedSource;
    QString original;
    int rows = 0;
    QString firstChain;
    QString firstConfidence;
    QString firstText;
    // The preview under the list, of the chosen row.
    QString preview;
    QFont textFont;
    QFont dialogFont;
};

// Copies values rather than widget pointers, so the result can be checked after the dialog has
// closed. Widgets are found by object name, which makes those names part of what the tests rely
// on.
Seen look(GuessDialog* dialog, const MainWindow& window) {
    Seen seen;
    seen.shown = true;
    seen.title = dialog->windowTitle();
    seen.ownedByWindow = dialog->parentWidget() == &window;
    seen.modal = dialog->isModal();
    // The buttons are listed in the order findChildren returns them, and offersTheClipboard
    // expects the clipboard's button before the input area's.
    for (const QRadioButton* button : dialog->findChildren<QRadioButton*>()) {
        seen.sources << button->objectName();
        if (button->isChecked()) {
            seen.checkedSource = button->objectName();
        }
    }
    seen.original =
        dialog->findChild<QPlainTextEdit*>(QStringLiteral("originalText"))->toPlainText();
    auto* list = dialog->findChild<QTreeWidget*>(QStringLiteral("candidateList"));
    seen.rows = list->topLevelItemCount();
    // With an empty list the first row's fields stay empty, and a test then fails on its
    // comparison instead of on a missing item.
    if (seen.rows > 0) {
        seen.firstChain = list->topLevelItem(0)->text(0);
        seen.firstConfidence = list->topLevelItem(0)->text(1);
        seen.firstText = list->topLevelItem(0)->text(2);
        seen.textFont = list->topLevelItem(0)->font(2);
    }
    seen.preview =
        dialog->findChild<QPlainTextEdit*>(QStringLiteral("candidatePreview"))->toPlainText();
    seen.dialogFont = dialog->font();
    return seen;
}

QTreeWidget* candidateList(GuessDialog* dialog) {
    return dialog->findChild<QTreeWidget*>(QStringLiteral("candidateList"));
}

} // namespace

class GuessDialogTest : public QObject {
    Q_OBJECT

private slots:
    void appliesTheChosenCandidate_data();
    void appliesTheChosenCandidate();
    void cancelChangesNothing_data();
    void cancelChangesNothing();
    void offersTheClipboard();
    void repairsTheGarbledLinesOnly_data();
    void repairsTheGarbledLinesOnly();
    void noTextGivesMessage();
};

void GuessDialogTest::appliesTheChosenCandidate_data() {
    QTest::addColumn<Text>("input");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("chain");
    QTest::addColumn<Text>("inputAfter");
    QTest::addColumn<bool>("fillsTable");
    // The KOI8-R rows expect the input area unchanged, as the new table does the restoring. The
    // UTF-8 row expects the input area rewritten and the simple preset in the table, since a
    // letter spread over two bytes cannot be restored by a table of single bytes.
    const Text koi8 = writtenIn(CodePage::Koi8R, withCrLf(LongerText));
    const Text utf8(encodeUtf8(withCrLf(LongerText).toStdU32String()));
    const QString koi8Chain = QStringLiteral("KOI8-R прочитан как Windows-1251\nЗаполнит таблицу");
    QTest::newRow("KOI8-R by the apply button") << koi8 << "button" << koi8Chain << koi8 << true;
    QTest::newRow("KOI8-R by a double click")
        << koi8 << "double click" << koi8Chain << koi8 << true;
    QTest::newRow("UTF-8 by Enter")
        << utf8 << "enter"
        << QStringLiteral("UTF-8 прочитан как Windows-1251\n"
                          "Не таблица: текст в поле ввода, «Простой набор»")
        << windowText(LongerText) << false;
}

void GuessDialogTest::appliesTheChosenCandidate() {
    QFETCH(Text, input);
    QFETCH(QString, how);
    QFETCH(QString, chain);
    QFETCH(Text, inputAfter);
    QFETCH(bool, fillsTable);
    WindowFixture f(WindowFixture::Dialogs::Real);
    QGuiApplication::clipboard()->clear();
    f.window.setControlText(ControlId::InputArea, input);
    // Puts the table in a known state before the guess. The expected table is built from f.table,
    // so this has to come before it, and both before the dialog opens.
    f.trigger(CommandId::RemoveControlCodes);
    SubstitutionTable expected;
    if (fillsTable) {
        expected =
            openedChainTable(f.table, MixupChain(Mixup{CodePage::Koi8R, CodePage::Windows1251}));
    } else {
        MemoryControls cells;
        applyPreset(expected, cells, PresetMode::Simple);
    }
    Seen seen;
    // The handler is set before the menu is clicked because the dialog is modal: the test cannot
    // act on it from the lines that follow the click.
    whenModal<GuessDialog>([&](GuessDialog* dialog) {
        seen = look(dialog, f.window);
        QTreeWidget* list = candidateList(dialog);
        // Neither the button nor Enter is preceded by a choice of row, so these cases also need
        // the first row to be chosen when the dialog opens.
        if (how == "button") {
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("applyButton")),
                              Qt::LeftButton);
        } else if (how == "double click") {
            // visualItemRect gives viewport coordinates, so the clicks are sent to the viewport
            // and not to the list around it.
            const QPoint row = list->visualItemRect(list->topLevelItem(0)).center();
            // The first click of a double click is a click of its own.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row);
        } else {
            QTest::keyClick(list, Qt::Key_Return);
        }
        // If the action did not close the dialog, it is rejected here so that the test goes on to
        // fail in its checks instead of waiting in the modal dialog.
        if (dialog->isVisible()) {
            dialog->reject();
        }
    });
    chooseGuessFromMenuBar(f);
    QVERIFY(seen.shown);
    QCOMPARE(seen.title, QStringLiteral("Подбор таблицы"));
    QVERIFY(seen.ownedByWindow);
    QVERIFY(seen.modal);
    // With the clipboard cleared, the input area is the only source.
    QCOMPARE(seen.sources, QStringList{QStringLiteral("sourceInput")});
    QCOMPARE(seen.original,
             readAs(CodePage::Windows1251, input.view()).replace("\r\n", "\n").section('\n', 0, 3));
    QVERIFY(seen.rows >= 1 && seen.rows <= 8);
    QCOMPARE(seen.firstChain, chain);
    QCOMPARE(seen.firstConfidence, QStringLiteral("100%"));
    QCOMPARE(seen.firstText, FirstFourLines);
    QCOMPARE(seen.preview, FirstFourLines);
    // A plain garble leaves no far-fetched chain beside the right one and the text as it is.
    QVERIFY2(seen.rows <= 2, qPrintable(QString::number(seen.rows)));
    // The output area's font, no smaller than the dialog's own.
    QCOMPARE(seen.textFont.family(),
             f.find<QWidget>(QStringLiteral("outputArea"))->font().family());
    QVERIFY(seen.textFont.pointSizeF() >= seen.dialogFont.pointSizeF());

    // The dialog's promise in the first column is checked against the window: the table, its
    // cells, the input area and the output made from them must all fit the chosen row.
    QCOMPARE(f.table, expected);
    QCOMPARE(firstCellNotMirroringSlot(f.table, f.window), -1);
    QCOMPARE(f.window.controlText(ControlId::InputArea), inputAfter);
    QCOMPARE(f.window.controlText(ControlId::OutputArea), windowText(LongerText));
}

void GuessDialogTest::cancelChangesNothing_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("escape") << "escape";
    QTest::newRow("cancel button") << "button";
    QTest::newRow("close box") << "close";
}

void GuessDialogTest::cancelChangesNothing() {
    QFETCH(QString, how);
    WindowFixture f(WindowFixture::Dialogs::Real);
    QGuiApplication::clipboard()->clear();
    const Text input = writtenIn(CodePage::Koi8R, withCrLf(RestoredText));
    f.window.setControlText(ControlId::InputArea, input);
    // Runs before the table and the output are recorded, so both are taken from the state the
    // dialog opens on.
    f.trigger(CommandId::LayoutUpper);
    const SubstitutionTable before = f.table;
    const Text output = f.window.controlText(ControlId::OutputArea);
    bool shown = false;
    whenModal<GuessDialog>([&](GuessDialog* dialog) {
        shown = true;
        if (how == "escape") {
            // The key goes to the list, as it would with the focus there, so the list must let
            // Escape through to the dialog.
            QTest::keyClick(candidateList(dialog), Qt::Key_Escape);
        } else if (how == "button") {
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cancelButton")),
                              Qt::LeftButton);
        } else {
            dialog->close();
        }
    });
    f.trigger(CommandId::GuessTable);
    f.settle();
    QVERIFY(shown);
    // Closing the dialog in any of the three ways must end it alone: no modal window stays open,
    // and the program is not asked to quit.
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(!f.loop.quitRequested());
    QCOMPARE(f.table, before);
    QCOMPARE(firstCellNotMirroringSlot(f.table, f.window), -1);
    QCOMPARE(f.window.controlText(ControlId::InputArea), input);
    QCOMPARE(f.window.controlText(ControlId::OutputArea), output);
}

void GuessDialogTest::offersTheClipboard() {
    WindowFixture f(WindowFixture::Dialogs::Real);
    // The right text's Windows-1251 bytes read as Windows-1252, so П, byte 0xCF, lies in the
    // clipboard as Ï.
    const QString garble = readAs(CodePage::Windows1252, windowText(RestoredText).view());
    QGuiApplication::clipboard()->setText(garble);
    // What pasting the garble made of it: a "?" for each character Windows-1251 lacks.
    f.window.setControlText(ControlId::InputArea, windowText(garble));
    Seen fromClipboard;
    Seen fromInput;
    whenModal<GuessDialog>([&](GuessDialog* dialog) {
        fromClipboard = look(dialog, f.window);
        // Goes to the other source and back before applying. The second look must show the input
        // area's offers, and the apply button must then use the clipboard again, not the source
        // looked at last.
        QTest::mouseClick(dialog->findChild<QRadioButton*>(QStringLiteral("sourceInput")),
                          Qt::LeftButton);
        fromInput = look(dialog, f.window);
        QTest::mouseClick(dialog->findChild<QRadioButton*>(QStringLiteral("sourceClipboard")),
                          Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("applyButton")),
                          Qt::LeftButton);
    });
    f.trigger(CommandId::GuessTable);
    QCOMPARE(fromClipboard.sources,
             (QStringList{QStringLiteral("sourceClipboard"), QStringLiteral("sourceInput")}));
    QCOMPARE(fromClipboard.checkedSource, QStringLiteral("sourceClipboard"));
    // The garble has CR LF breaks, but the text shown has LF alone, so the CRs are taken out
    // before comparing.
    QCOMPARE(fromClipboard.original, garble.section('\n', 0, 3).remove('\r'));
    QCOMPARE(
        fromClipboard.firstChain,
        QStringLiteral("Windows-1251 прочитан как Windows-1252\nЗаполнит таблицу и поле ввода"));
    QCOMPARE(fromInput.checkedSource, QStringLiteral("sourceInput"));
    // Letters such as Ï became "?" in the input area and cannot be brought back from there, which
    // is why the two sources lead to different first texts.
    QVERIFY(fromInput.original.contains(QLatin1Char('?')));
    QVERIFY(fromInput.firstText != fromClipboard.firstText);

    // The clipboard's letters went in as the bytes they came from, here Windows-1251. These are
    // already right, so the input and the output hold the same text.
    QCOMPARE(f.window.controlText(ControlId::InputArea), windowText(RestoredText));
    QCOMPARE(f.window.controlText(ControlId::OutputArea), windowText(RestoredText));
    QCOMPARE(firstCellNotMirroringSlot(f.table, f.window), -1);
}

// Text pasted in KOI8-R among Windows-1251 lines, a whole line or a phrase after right words:
// the repair by lines comes first, and choosing it by mouse restores the pasted text alone
// in the input area.
void GuessDialogTest::repairsTheGarbledLinesOnly_data() {
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("pasted");
    QTest::newRow("a whole line") << QString()
                                  << QStringLiteral(
                                         "Широкая электрификация южных губерний даст толчок.");
    QTest::newRow("a phrase inside a line")
        << QStringLiteral("Файл 2024.txt, автор: ") << QStringLiteral("Александр Пушкин");
}

void GuessDialogTest::repairsTheGarbledLinesOnly() {
    QFETCH(QString, kept);
    QFETCH(QString, pasted);
    WindowFixture f(WindowFixture::Dialogs::Real);
    QGuiApplication::clipboard()->clear();
    const QString right =
        QStringLiteral("Съешь же ещё этих мягких французских булок, да выпей чаю.");
    // Two encodings are mixed in four lines, with the second holding the KOI8-R part. No single
    // table fits: byte 0xF0 is р in the Windows-1251 lines but П in the pasted ones. The break
    // after the pasted part is written out as CR LF because it is encoded apart from the rest.
    const Text input = windowText(right + QLatin1Char('\n') + kept) +
                       writtenIn(CodePage::Koi8R, pasted + QStringLiteral("\r\n")) +
                       windowText(right + QLatin1Char('\n') + right);
    f.window.setControlText(ControlId::InputArea, input);
    Seen seen;
    whenModal<GuessDialog>([&](GuessDialog* dialog) {
        seen = look(dialog, f.window);
        QTreeWidget* list = candidateList(dialog);
        // The row is clicked before applying, so the choice is made by mouse and does not rest on
        // the row chosen at the start.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->topLevelItem(0)).center());
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("applyButton")),
                          Qt::LeftButton);
    });
    chooseGuessFromMenuBar(f);
    // Only the second of the four lines is garbled, so the count is 1 of 4, also when just a
    // phrase in it is wrong. The last line of the label says that the text is rewritten in the
    // input area.
    QCOMPARE(seen.firstChain, QStringLiteral("Только искажённые строки: 1 из 4\n"
                                             "KOI8-R прочитан как Windows-1251\n"
                                             "Не таблица: текст в поле ввода, «Простой набор»"));
    // The repair by lines shows no percentage, unlike the 100% of a whole-text guess.
    QCOMPARE(seen.firstConfidence, QString());
    const QString restored = right + QLatin1Char('\n') + kept + pasted + QLatin1Char('\n') + right +
                             QLatin1Char('\n') + right;
    // The text has exactly four lines, so the preview shows it whole and can be compared with the
    // full restored text.
    QCOMPARE(seen.preview, restored);
    QCOMPARE(f.window.controlText(ControlId::InputArea), windowText(restored));
    QCOMPARE(f.window.controlText(ControlId::OutputArea), windowText(restored));
}

// An empty input area and an empty clipboard leave no source, so a message box comes up in place
// of the dialog. If no box appeared, the strings would stay empty and the comparisons would fail.
void GuessDialogTest::noTextGivesMessage() {
    WindowFixture f(WindowFixture::Dialogs::Real);
    QGuiApplication::clipboard()->clear();
    QString title;
    QString text;
    int buttons = 0;
    whenModal<QMessageBox>([&](QMessageBox* box) {
        title = box->windowTitle();
        text = box->text();
        buttons = static_cast<int>(box->buttons().size());
        // Escape closes a message box that has a single button, so the test need not know which
        // button it is.
        QTest::keyClick(box, Qt::Key_Escape);
    });
    f.trigger(CommandId::GuessTable);
    f.settle();
    QCOMPARE(title, QStringLiteral("Подбор таблицы"));
    QCOMPARE(text, QStringLiteral("Нет текста для подбора"));
    QCOMPARE(buttons, 1);
    QVERIFY(!f.loop.quitRequested());
}

// Needs the full GUI application, unlike a test of plain data, as it opens windows and uses the
// system clipboard.
QTEST_MAIN(GuessDialogTest)
#include "guessdialog_test.moc"
