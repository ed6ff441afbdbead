// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/controlids.h"
#include "core/conversion.h"
#include "core/memorycontrols.h"
#include "core/presets.h"
#include "core/textprimitives.h"
#include "support/cellchecks.h"
#include "support/guesssamples.h"
#include "windowfixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

#include <optional>
#include <string>

using namespace velmora;

// Drives a whole window with synthetic keys, mouse clicks, menu commands and directly emitted
// signals, then checks what the event loop made of them. Events are queued, and their effects are
// read after settle() has run the pending passes; several checks stand before settle() on purpose,
// to show that nothing has happened yet. The expected values concern the text of the controls, the
// substitution table, the clipboard, the focus and the quit request. A slot ending in _data
// supplies the rows that the slot of the same name fetches by column name.
Q_DECLARE_METATYPE(velmora::MixupChain)
Q_DECLARE_METATYPE(velmora::Text)
Q_DECLARE_METATYPE(std::optional<velmora::MixupChain>)

namespace {
// The ways the user ends the program.
enum class QuitGesture { EscapeKey, ExitCommand, CloseButton };
} // namespace
// The macro specialises a Qt template and must stand at global scope, so the unnamed namespace is
// closed before it and reopened after it. The type can then be a column of test data.
Q_DECLARE_METATYPE(QuitGesture)

namespace {

// Finds the field of a slot by its object name: id 65 gives "cell_65", the field of the character
// A.
QWidget* cell(WindowFixture& f, int id) {
    return f.find<QWidget>(QStringLiteral("cell_%1").arg(id));
}

// Clicks the entry `text` of the menu `title` as the user does: the title on the menu bar,
// then the entry in the popup that opens.
void chooseWithMouse(WindowFixture& f, const QString& title, const QString& text) {
    // The popup has to be on screen before its entry can be clicked, so the work goes in two steps
    // with a wait between them. A failed check leaves only this helper; the calling test goes on.
    QMenuBar* bar = f.window.menuBar();
    QMenu* menu = nullptr;
    for (QAction* action : bar->actions()) {
        if (action->text() == title) {
            menu = action->menu();
            // actionGeometry is in the coordinates of the bar, which is also the widget clicked,
            // so the centre needs no conversion.
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(action).center());
        }
    }
    // Stays null when no title matches exactly, or when the matching action has no popup; the
    // lines below would dereference it.
    QVERIFY(menu != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    for (QAction* action : menu->actions()) {
        // An entry may carry its key after a tab, as in "name\tkey"; only the part before the tab
        // is compared.
        if (action->text().section(QLatin1Char('\t'), 0, 0) == text) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        }
    }
    // Also catches an entry that was not found: nothing was clicked then, the popup stays open and
    // the wait runs out.
    QTRY_VERIFY(!menu->isVisible());
    // The click only queued the command; this runs it.
    f.settle();
}

} // namespace

// Qt Test calls the private slots in the order of their declaration. Every test builds a
// WindowFixture of its own, so table and window are not handed from one test to the next. The
// clipboard belongs to the process, which is why tests that depend on its content put something
// there, or clear it, first.
class EventLoopTest : public QObject {
    Q_OBJECT

private slots:
    void typingConverts();
    void cellEdits_data();
    void cellEdits();
    void outputAreaEditsStayUntilNextConversion();
    void everyTriggerGivesTheFullRebuild_data();
    void everyTriggerGivesTheFullRebuild();
    void substitutionFieldWaitsForCommand();
    void sliderSetsTitleAndWidth();
    void presetCommands_data();
    void presetCommands();
    void ctrlA_data();
    void ctrlA();
    void clipboardKeysRaiseNoCommand();
    void tabOrder_data();
    void tabOrder();
    void focusComesBackOnActivation();
    void clicksBesideControlsKeepFocus_data();
    void clicksBesideControlsKeepFocus();
    void editEntriesChosenWithMouse_data();
    void editEntriesChosenWithMouse();
    void escapeInMenuClosesOnlyTheMenu();
    void escapeInMenuBarKeyModeLeavesOnlyThatMode();
    void editCommands();
    void pasteCommandInCellZeroDoesNothing();
    void quitting_data();
    void quitting();
    void duplicateEventsAreQueuedOnce();
    void guessCommand_data();
    void guessCommand();
    void guessCancelledChangesNothing();
    void guessWithoutTextShowsMessage();
    void guessFailingBeyondTheSampleShowsMessage();
};

// All the keys arrive before the single settle(), so the conversion has to cope with several edits
// at once. The upper layout turns q, w, e into 0xDF, 0xC2, 0xC5 and leaves the capital A as it is.
void EventLoopTest::typingConverts() {
    WindowFixture f;
    f.trigger(CommandId::LayoutUpper);
    QWidget* input = f.find<QWidget>(QStringLiteral("inputArea"));
    input->setFocus();
    QTest::keyClicks(input, QStringLiteral("qwe"));
    QTest::keyClick(input, Qt::Key_Return);
    QTest::keyClicks(input, QStringLiteral("A"));
    f.settle();
    // The Return key shows up as CR LF in the text of the control, not as a bare LF.
    QCOMPARE(f.window.controlText(ControlId::InputArea), Text("qwe\r\nA"));
    QCOMPARE(f.window.controlText(ControlId::OutputArea), Text("\xDF\xC2\xC5\r\nA"));
}

// Each row edits one cell by keys and gives three results: what the cell shows, what its slot
// holds, and what the input becomes. Cell and slot are separate columns because they differ for
// cell 0.
void EventLoopTest::cellEdits_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("id");
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<QByteArray>("cellText");
    QTest::addColumn<QByteArray>("slotText");
    QTest::addColumn<QByteArray>("output");
    QTestEventList append;
    // End puts the cursor behind the present text, so the result does not depend on where taking
    // the focus left it.
    append.addKeyClick(Qt::Key_End);
    append.addKeyClicks(QStringLiteral("yz"));
    // The cell held "A" and becomes "Ayz". Both A's of "ABA" are replaced and B is kept, hence
    // "AyzBAyz".
    QTest::newRow("typed into a cell") << QByteArray("ABA") << 65 << append << QByteArray("Ayz")
                                       << QByteArray("Ayz") << QByteArray("AyzBAyz");
    QTestEventList erase;
    erase.addKeyClick(Qt::Key_End);
    erase.addKeyClick(Qt::Key_Backspace);
    // An empty slot deletes its character: "ABAC" loses both A's and leaves "BC".
    QTest::newRow("cell emptied") << QByteArray("ABAC") << 65 << erase << QByteArray()
                                  << QByteArray() << QByteArray("BC");
    // Cell 0 never reaches slot 0, but its focus change and its edit still convert.
    QTestEventList zero;
    zero.addKeyClick(Qt::Key_End);
    zero.addKeyClicks(QStringLiteral("X"));
    QTest::newRow("cell 0") << QByteArray("AB") << 0 << zero << QByteArray("{0}X")
                            << QByteArray("{0}") << QByteArray("AB");
}

void EventLoopTest::cellEdits() {
    QFETCH(QByteArray, input);
    QFETCH(int, id);
    QFETCH(QTestEventList, keys);
    QFETCH(QByteArray, cellText);
    QFETCH(QByteArray, slotText);
    QFETCH(QByteArray, output);
    WindowFixture f;
    // Writing the text from the program converts nothing by itself. The output checked below comes
    // from the events of the cell.
    f.window.setControlText(ControlId::InputArea, Text(input.toStdString()));
    QWidget* edited = cell(f, id);
    edited->setFocus();
    // The keys are replayed without a pass between them, so focus change and edits are handled
    // together by the settle() that follows.
    keys.simulate(edited);
    f.settle();
    QCOMPARE(f.window.controlText(ControlId::cell(id)), Text(cellText.toStdString()));
    QCOMPARE(f.table.slot(id), Text(slotText.toStdString()));
    QCOMPARE(f.window.controlText(ControlId::OutputArea), Text(output.toStdString()));
}

// The output is an ordinary editable field: typing into it touches neither the input nor the
// table, and the text typed there lasts until something converts again.
void EventLoopTest::outputAreaEditsStayUntilNextConversion() {
    WindowFixture f;
    QWidget* input = f.find<QWidget>(QStringLiteral("inputArea"));
    input->setFocus();
    QTest::keyClicks(input, QStringLiteral("ab"));
    QWidget* output = f.find<QWidget>(QStringLiteral("outputArea"));
    output->setFocus();
    // Runs the conversion still pending from the typing and the focus change. Without it the "zz"
    // typed next would be overwritten by that pass.
    f.settle();
    QTest::keyClick(output, Qt::Key_End);
    QTest::keyClicks(output, QStringLiteral("zz"));
    f.settle();
    QCOMPARE(f.window.controlText(ControlId::OutputArea), Text("abzz"));
    QCOMPARE(f.window.controlText(ControlId::InputArea), Text("ab"));
    input->setFocus(); // gaining the focus converts
    f.settle();
    QCOMPARE(f.window.controlText(ControlId::OutputArea), Text("ab"));
}

// The rows combine wrapping with slots whose text is not one character long. Both shift positions,
// so an offset in the input no longer equals the offset in the output, which is where a partial
// conversion could go wrong.
void EventLoopTest::everyTriggerGivesTheFullRebuild_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("otherLengths");
    QTest::newRow("width 0") << 0 << false;
    QTest::newRow("width 0, slots of other lengths") << 0 << true;
    QTest::newRow("width 1") << 1 << false;
    QTest::newRow("width 3, slots of other lengths") << 3 << true;
}

// A trigger that finds the input, the table and the width as the last conversion left them, and
// the output untouched since, keeps the output, and an edit of the input converts only what it
// changed; every other trigger rebuilds it. Either way the output is what a rebuild from scratch
// gives.
void EventLoopTest::everyTriggerGivesTheFullRebuild() {
    QFETCH(int, width);
    QFETCH(bool, otherLengths);
    WindowFixture f;
    if (otherLengths) {
        // One slot grows to three characters and one shrinks to none: "axy" converts to "aXYZ".
        // They are set before the first conversion, so every pass below works with them.
        f.table.setSlot('x', Text("XYZ"));
        f.table.setSlot('y', Text());
    }
    auto* input = f.find<QPlainTextEdit>(QStringLiteral("inputArea"));
    auto* output = f.find<QPlainTextEdit>(QStringLiteral("outputArea"));
    auto* slider = f.find<QSlider>(QStringLiteral("widthSlider"));
    // The expected text, computed anew at each call from the present input, table and slider. It
    // goes straight to convertText and so shares no remembered state with the window.
    const auto rebuilt = [&f] {
        return convertText(f.window.controlText(ControlId::InputArea), f.table,
                           f.window.sliderPosition());
    };
    // Raises focus events without changing any text. Each move is settled on its own, so the
    // conversion runs at a moment when only what the test changed beforehand can differ.
    const auto focusAndBack = [&] {
        output->setFocus();
        f.settle();
        input->setFocus();
        f.settle();
    };
    // Not settled here: the new width and the first typed text are handled together, and the
    // output must still match the final state of both.
    slider->setValue(width);
    input->setFocus();
    QTest::keyClicks(input, QStringLiteral("abc\rde"));
    f.settle();
    QCOMPARE(f.window.controlText(ControlId::OutputArea), rebuilt());

    // Keys in the input, one pass for several of them, and edits far apart in one pass.
    const auto typed = [&](QTestEventList keys) {
        // One settle() for the whole list, so that a pass meets all its edits as a single change.
        keys.simulate(input);
        f.settle();
    };
    // Inserts the letters with special slots on both sides of a new line break. The list is used
    // again further down, in the middle of the long text.
    QTestEventList lines;
    lines.addKeyClicks(QStringLiteral("xy"));
    lines.addKeyClick(Qt::Key_Return);
    lines.addKeyClicks(QStringLiteral("zx"));
    typed(lines);
    QCOMPARE(f.window.controlText(ControlId::OutputArea), rebuilt());
    QTestEventList farApart;
    // Edits at the very start and the very end leave hardly any common text at either side, so the
    // changed range spans nearly the whole input.
    farApart.addKeyClick(Qt::Key_Home, Qt::ControlModifier);
    farApart.addKeyClicks(QStringLiteral("qx"));
    farApart.addKeyClick(Qt::Key_End, Qt::ControlModifier);
    farApart.addKeyClicks(QStringLiteral("wy"));
    // The last edit, between the others, leaves more at either end than the pass does.
    farApart.addKeyClick(Qt::Key_Up);
    farApart.addKeyClicks(QStringLiteral("ex"));
    typed(farApart);
    QCOMPARE(f.window.controlText(ControlId::OutputArea), rebuilt());
    QTestEventList lineEnds;
    lineEnds.addKeyClick(Qt::Key_Up);
    lineEnds.addKeyClick(Qt::Key_End);
    // Delete at the end of a line removes the break itself, so two lines merge and wrapping has to
    // be counted across the join.
    lineEnds.addKeyClick(Qt::Key_Delete);
    typed(lineEnds);
    QCOMPARE(f.window.controlText(ControlId::OutputArea), rebuilt());
    // The same list is refilled. Return and the first Backspace cancel each other, and the second
    // Backspace removes what stood before the cursor: three keys for a small net change. The long
    // text below gets these keys too.
    lineEnds.clear();
    lineEnds.addKeyClick(Qt::Key_Return);
    lineEnds.addKeyClick(Qt::Key_Backspace);
    lineEnds.addKeyClick(Qt::Key_Backspace);
    typed(lineEnds);
    QCOMPARE(f.window.controlText(ControlId::OutputArea), rebuilt());

    // A text of many stretches of lines, typed into in its middle.
    std::string many;
    // A piece has 12 bytes, so the loop stops after 16667 of them, at 200004 bytes. It mixes CR
    // LF, a lone LF and a lone CR with the letters x and y, whose slots may have other lengths.
    while (many.size() < 200'000) {
        many += "xaybx\r\nab\nc\r";
    }
    f.window.setControlText(ControlId::InputArea, Text(many));
    // Converts the long text once as a whole, so that the typing below is an edit of an already
    // converted text.
    focusAndBack();
    QTextCursor middle = input->textCursor();
    // Half the character count is a position well inside the document, with long unchanged text
    // before and after it.
    middle.setPosition(input->document()->characterCount() / 2);
    // textCursor() returned a copy; moving that copy has no effect on the field until it is set
    // back.
    input->setTextCursor(middle);
    typed(lines);
    QCOMPARE(f.window.controlText(ControlId::OutputArea), rebuilt());
    typed(lineEnds);
    QCOMPARE(f.window.controlText(ControlId::OutputArea), rebuilt());
    QTestEventList atEitherEnd;
    // With the cursor at the start there is no unchanged text before the edit; the second half of
    // this step repeats it at the end, with none after it.
    atEitherEnd.addKeyClick(Qt::Key_Home, Qt::ControlModifier);
    atEitherEnd.addKeyClicks(QStringLiteral("q"));
    typed(atEitherEnd);
    QCOMPARE(f.window.controlText(ControlId::OutputArea), rebuilt());
    atEitherEnd.clear();
    atEitherEnd.addKeyClick(Qt::Key_End, Qt::ControlModifier);
    atEitherEnd.addKeyClicks(QStringLiteral("x"));
    typed(atEitherEnd);
    QCOMPARE(f.window.controlText(ControlId::OutputArea), rebuilt());
    f.window.setControlText(ControlId::InputArea, Text("abc\rde"));

    // The output edited by the user, then a trigger that changes nothing else.
    output->setFocus();
    QTest::keyClicks(output, QStringLiteral("zz"));
    f.settle();
    // The input gets the focus back, which converts. The "zz" must be gone although neither input,
    // table nor width was touched by it.
    input->setFocus();
    f.settle();
    QCOMPARE(f.window.controlText(ControlId::OutputArea), rebuilt());

    // The table changed with no conversion, as opening a set changes it.
    f.table.setSlot('a', Text("AAA"));
    focusAndBack();
    QCOMPARE(f.window.controlText(ControlId::OutputArea), rebuilt());

    // The input written by the program with no conversion.
    f.window.setControlText(ControlId::InputArea, Text("x\ny\rz"));
    focusAndBack();
    QCOMPARE(f.window.controlText(ControlId::OutputArea), rebuilt());

    // Only the width changes, to a wrapped layout and then back to none; both directions must
    // rebuild the lines of an unchanged input.
    slider->setValue(2);
    f.settle();
    QCOMPARE(f.window.controlText(ControlId::OutputArea), rebuilt());
    slider->setValue(0);
    f.settle();
    QCOMPARE(f.window.controlText(ControlId::OutputArea), rebuilt());

    // Scrolled and clicked with nothing changed.
    QTest::mouseClick(input->viewport(), Qt::LeftButton);
    focusAndBack();
    QCOMPARE(f.window.controlText(ControlId::OutputArea), rebuilt());

    // A drop converts by itself; the table changed after it must still be converted.
    QTemporaryDir directory;
    QFile file(directory.filePath(QStringLiteral("dropped.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("aaa\nb");
    // Closing writes the buffered bytes to disk; the window opens the file by its name while the
    // signal is handled.
    file.close();
    // Emits the signal directly, in place of a real drag and drop.
    emit f.window.filesDropped({file.fileName()});
    f.settle();
    QCOMPARE(f.window.controlText(ControlId::OutputArea), rebuilt());
    // The dropped text holds one b, so output kept from before this change would still show "b"
    // where "BB" is expected.
    f.table.setSlot('b', Text("BB"));
    focusAndBack();
    QCOMPARE(f.window.controlText(ControlId::OutputArea), rebuilt());
}

// Typing into the substitution field is no trigger: the table stays as it was until the command is
// given.
void EventLoopTest::substitutionFieldWaitsForCommand() {
    WindowFixture f;
    f.window.setControlText(ControlId::InputArea, Text("\x01\x02"));
    QWidget* field = f.find<QWidget>(QStringLiteral("substitutionField"));
    field->setFocus();
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClicks(field, QStringLiteral("X"));
    f.settle();
    // The field already reads "podstX" here, yet slot 1 still holds its own character.
    QCOMPARE(f.table.slot(1), charOf(1));
    f.trigger(CommandId::ApplySubstitution); // Подстановка with "podstX"
    // The characters fill the slots from 1 on: p in 1, o in 2, and so on to X in 6. That turns the
    // input bytes 1 and 2 into "po". Slot 0 is expected to hold p as well.
    QCOMPARE(f.table.slot(0), Text("p"));
    QCOMPARE(f.table.slot(6), Text("X"));
    QCOMPARE(f.window.controlText(ControlId::cell(6)), Text("X"));
    QCOMPARE(f.window.controlText(ControlId::OutputArea), Text("po"));
}

void EventLoopTest::sliderSetsTitleAndWidth() {
    WindowFixture f;
    f.window.setControlText(ControlId::InputArea, Text("ABC"));
    auto* slider = f.find<QSlider>(QStringLiteral("widthSlider"));
    slider->setFocus();
    f.settle();
    // The title has no width part until the slider is first moved. Back at 0 it does not return to
    // this form but shows "w:0".
    QCOMPARE(f.window.windowTitle(), QStringLiteral("Velmora 1.3"));
    QTest::keyClick(slider, Qt::Key_Right);
    QTest::keyClick(slider, Qt::Key_Right);
    f.settle();
    QCOMPARE(f.window.windowTitle(), QStringLiteral("Velmora 1.3, w:2"));
    // Width 2 splits "ABC" after two characters and also ends the shorter rest with a break. Width
    // 0, checked further down, adds no breaks at all.
    QCOMPARE(f.window.controlText(ControlId::OutputArea), Text("AB\r\nC\r\n"));
    QTest::keyClick(slider, Qt::Key_Home);
    f.settle();
    QCOMPARE(f.window.windowTitle(), QStringLiteral("Velmora 1.3, w:0"));
    QCOMPARE(f.window.controlText(ControlId::OutputArea), Text("ABC"));
    QTest::keyClick(slider, Qt::Key_End);
    f.settle();
    // The End key goes to the largest width, 80.
    QCOMPARE(f.window.windowTitle(), QStringLiteral("Velmora 1.3, w:80"));
}

// All rows convert the same input: a, CR LF, byte 1, q. Cell 0 has its own column because the two
// layouts leave "{" there, while the other presets leave "{0}".
void EventLoopTest::presetCommands_data() {
    QTest::addColumn<CommandId>("command");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QByteArray>("cellZero");
    QTest::newRow("simple") << CommandId::SimpleSet << QByteArray("a\r\n\x01q")
                            << QByteArray("{0}");
    // CR, LF and byte 1 each become one space, hence three of them. The next row keeps the break
    // and replaces only byte 1.
    QTest::newRow("strip") << CommandId::RemoveControlCodes << QByteArray("a   q")
                           << QByteArray("{0}");
    QTest::newRow("keep breaks") << CommandId::RemoveControlCodesKeepBreaks << QByteArray("a\r\n q")
                                 << QByteArray("{0}");
    QTest::newRow("upper") << CommandId::LayoutUpper << QByteArray("\xC0\r\n\x01\xDF")
                           << QByteArray("{");
    QTest::newRow("lower") << CommandId::LayoutLower << QByteArray("\xE0\r\n\x01\xFF")
                           << QByteArray("{");
}

void EventLoopTest::presetCommands() {
    QFETCH(CommandId, command);
    QFETCH(QByteArray, output);
    QFETCH(QByteArray, cellZero);
    WindowFixture f;
    f.window.setControlText(ControlId::InputArea, Text("a\r\n\x01q"));
    f.trigger(command);
    QCOMPARE(f.window.controlText(ControlId::OutputArea), Text(output.toStdString()));
    QCOMPARE(f.window.controlText(ControlId::cell(0)), Text(cellZero.toStdString()));
    // The helper gives the number of the first cell that differs from its slot, so -1 means that
    // all agree.
    QCOMPARE(firstCellNotMirroringSlot(f.table, f.window), -1);
}

void EventLoopTest::ctrlA_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("selects");
    QTest::newRow("cell 0") << "cell_0" << false;
    QTest::newRow("cell 1") << "cell_1" << true;
    QTest::newRow("substitution") << "substitutionField" << true;
    QTest::newRow("input") << "inputArea" << true;
    QTest::newRow("output") << "outputArea" << true;
}

void EventLoopTest::ctrlA() {
    QFETCH(QString, name);
    QFETCH(bool, selects);
    WindowFixture f;
    f.window.setControlText(ControlId::InputArea, Text("text"));
    // Gives the output something to select; an empty field would have no selection even after the
    // command.
    f.window.setControlText(ControlId::OutputArea, Text("text"));
    QWidget* widget = f.find<QWidget>(name);
    widget->setFocus();
    f.settle();
    QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
    // The key does not reach the field, which would select itself at once: it becomes the
    // select-all command, which selects in the next pass, and not in the first cell.
    auto* line = qobject_cast<QLineEdit*>(widget);
    auto* area = qobject_cast<QPlainTextEdit*>(widget);
    const auto selected = [&] {
        return line ? line->hasSelectedText() : area->textCursor().hasSelection();
    };
    QVERIFY(!selected());
    f.settle();
    QCOMPARE(selected(), selects);
}

void EventLoopTest::clipboardKeysRaiseNoCommand() {
    WindowFixture f;
    auto* a = qobject_cast<QLineEdit*>(cell(f, 65));
    a->setFocus();
    f.settle();
    a->selectAll();
    // The spies start after the focus change has been settled, so they record only what the
    // clipboard keys raise.
    const QSignalSpy commands(&f.window, &MainWindow::menuCommand);
    const QSignalSpy controlEvents(&f.window, &MainWindow::controlEvent);
    QTest::keyClick(a, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("A"));
    // Copying changes no text and therefore raises no event for the cell either.
    QVERIFY(controlEvents.isEmpty());
    // The field cuts and pastes by itself: each is a change of cell 65, never a command.
    QTest::keyClick(a, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(a, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(a, Qt::Key_V, Qt::ControlModifier);
    QVERIFY(commands.isEmpty());
    QVERIFY(!controlEvents.isEmpty());
    for (const QList<QVariant>& event : controlEvents) {
        QCOMPARE(event.at(0), QVariant::fromValue(ControlId::cell(65)));
        // The second argument tells an edit from a mere focus change; here each event must be an
        // edit.
        QVERIFY(event.at(1).toBool());
    }
    f.settle();
    // The cut emptied the cell and put A on the clipboard, and two pastes bring it back twice.
    QCOMPARE(f.table.slot(65), Text("AA"));
}

// The rows follow one ring: input, output, slider, substitution field, cells 0 to 255, and back to
// the input. With nothing focused, Tab enters at its first member and Shift+Tab at its last.
void EventLoopTest::tabOrder_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<QString>("to");
    QTest::newRow("nothing, Tab") << "" << false << "inputArea";
    QTest::newRow("nothing, Shift+Tab") << "" << true << "cell_255";
    QTest::newRow("input") << "inputArea" << false << "outputArea";
    QTest::newRow("output") << "outputArea" << false << "widthSlider";
    QTest::newRow("slider") << "widthSlider" << false << "substitutionField";
    QTest::newRow("substitution") << "substitutionField" << false << "cell_0";
    QTest::newRow("cell 31") << "cell_31" << false << "cell_32";
    QTest::newRow("cell 255 wraps") << "cell_255" << false << "inputArea";
    QTest::newRow("input wraps back") << "inputArea" << true << "cell_255";
    QTest::newRow("cell 0 back") << "cell_0" << true << "substitutionField";
}

void EventLoopTest::tabOrder() {
    QFETCH(QString, from);
    QFETCH(bool, backwards);
    QFETCH(QString, to);
    WindowFixture f;
    QWidget* start = from.isEmpty() ? static_cast<QWidget*>(&f.window) : f.find<QWidget>(from);
    start->setFocus();
    // Shift+Tab is sent as the Tab key with the Shift modifier, which Qt treats as a move
    // backwards.
    QTest::keyClick(start, Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(QApplication::focusWidget(), f.find<QWidget>(to));
    f.settle();
    // No TAB went into the text area it left.
    QCOMPARE(f.window.controlText(ControlId::InputArea), Text{});
}

// Cell 5 gets the focus, another window takes the activation, and the cell must have the focus
// again when the first window returns. Activation is carried out by the window system later, so
// both changes are waited for.
void EventLoopTest::focusComesBackOnActivation() {
    WindowFixture f;
    cell(f, 5)->setFocus();
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    f.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    QCOMPARE(f.window.focusedControl(), std::optional(ControlId::cell(5)));
}

void EventLoopTest::clicksBesideControlsKeepFocus_data() {
    QTest::addColumn<QString>("focused");
    QTest::addColumn<QString>("clicked");
    // The points are relative to the clicked widget and chosen for the present layout. When
    // controls are moved, a point may land on one of them and no longer test an empty place.
    QTest::addColumn<QPoint>("at");
    // The menu bar right of its titles, the strip left of the slider, and a gap of the grid.
    for (const char* focused : {"inputArea", "cell_65", "substitutionField"}) {
        QTest::addRow("%s, menu bar", focused) << focused << "menuBar" << QPoint(600, 5);
        QTest::addRow("%s, strip", focused) << focused << "controlArea" << QPoint(250, 360);
        QTest::addRow("%s, grid gap", focused) << focused << "controlArea" << QPoint(33, 390);
    }
}

void EventLoopTest::clicksBesideControlsKeepFocus() {
    QFETCH(QString, focused);
    QFETCH(QString, clicked);
    QFETCH(QPoint, at);
    WindowFixture f;
    QWidget* control = f.find<QWidget>(focused);
    control->setFocus();
    const std::optional<ControlId> before = f.window.focusedControl();
    // Without this check two empty values would compare equal at the end, and the test would pass
    // with nothing focused.
    QVERIFY(before.has_value());
    QWidget* target =
        clicked == QStringLiteral("menuBar") ? f.window.menuBar() : f.find<QWidget>(clicked);
    QTest::mouseClick(target, Qt::LeftButton, {}, at);
    f.settle();
    QCOMPARE(f.window.focusedControl(), before);
}

void EventLoopTest::editEntriesChosenWithMouse_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<ControlId>("id");
    QTest::newRow("input area") << "inputArea" << ControlId::InputArea;
    QTest::newRow("output area") << "outputArea" << ControlId::OutputArea;
    QTest::newRow("cell 65") << "cell_65" << ControlId::cell(65);
    QTest::newRow("substitution field") << "substitutionField" << ControlId::SubstitutionField;
}

// The title on the menu bar takes no focus, so each entry acts on the control that has it.
void EventLoopTest::editEntriesChosenWithMouse() {
    QFETCH(QString, control);
    QFETCH(ControlId, id);
    WindowFixture f;
    f.find<QWidget>(control)->setFocus();
    QGuiApplication::clipboard()->setText(QStringLiteral("qq"));
    const QString edit = QStringLiteral("Правка");
    // Selecting first makes the paste replace the whole content, so the same "qq" is expected in
    // all controls, whatever they held before.
    chooseWithMouse(f, edit, QStringLiteral("Выбрать все"));
    chooseWithMouse(f, edit, QStringLiteral("Вставить"));
    QCOMPARE(f.window.controlText(id), Text("qq"));
    // A different text is put on the clipboard before copying and again before cutting. If the
    // command did nothing, "zz" would still be there.
    QGuiApplication::clipboard()->setText(QStringLiteral("zz"));
    chooseWithMouse(f, edit, QStringLiteral("Выбрать все"));
    chooseWithMouse(f, edit, QStringLiteral("Копировать"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("qq"));
    QGuiApplication::clipboard()->setText(QStringLiteral("zz"));
    chooseWithMouse(f, edit, QStringLiteral("Выбрать все"));
    chooseWithMouse(f, edit, QStringLiteral("Вырезать"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("qq"));
    QCOMPARE(f.window.controlText(id), Text{});
    QCOMPARE(f.window.focusedControl(), std::optional(id));
}

// Escape closes the menu opened with the mouse and nothing else: the menu bar does not keep
// the keys, so the next key goes to the control and a second Escape quits.
void EventLoopTest::escapeInMenuClosesOnlyTheMenu() {
    WindowFixture f;
    QWidget* input = f.find<QWidget>(QStringLiteral("inputArea"));
    input->setFocus();
    QMenuBar* bar = f.window.menuBar();
    QAction* text = bar->actions().at(2);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(text).center());
    QVERIFY(QTest::qWaitForWindowExposed(text->menu()));
    // The open popup has the keys, so Escape is sent to it and not to the input.
    QTest::keyClick(text->menu(), Qt::Key_Escape);
    QTRY_VERIFY(!text->menu()->isVisible());
    f.settle();
    // Escape in the window itself asks to quit, so this shows that the popup used up the key.
    QVERIFY(!f.loop.quitRequested());
    QCOMPARE(QApplication::focusWidget(), input);
    // Sent to whatever widget has the focus now, as a real key would be, and not to the input by
    // name.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("y"));
    f.settle();
    QCOMPARE(f.window.controlText(ControlId::InputArea), Text("y"));
}

// Alt alone puts the menu bar into its key mode; Escape there only leaves that mode and gives
// the keys back to the control.
void EventLoopTest::escapeInMenuBarKeyModeLeavesOnlyThatMode() {
    WindowFixture f;
    QWidget* input = f.find<QWidget>(QStringLiteral("inputArea"));
    input->setFocus();
    QTest::keyClick(input, Qt::Key_Alt, Qt::AltModifier);
    QMenuBar* bar = f.window.menuBar();
    // The bar takes the focus only once Alt has been released, possibly a little later, so the
    // state is waited for. The return of the focus below is waited for in the same way.
    QTRY_VERIFY(bar->hasFocus());
    QTest::keyClick(bar, Qt::Key_Escape);
    f.settle();
    QVERIFY(!f.loop.quitRequested());
    QTRY_COMPARE(QApplication::focusWidget(), input);
    QTest::keyClicks(input, QStringLiteral("y"));
    f.settle();
    QCOMPARE(f.window.controlText(ControlId::InputArea), Text("y"));
}

void EventLoopTest::editCommands() {
    WindowFixture f;
    f.window.setControlText(ControlId::InputArea, Text("A\r\nB"));
    QWidget* input = f.find<QWidget>(QStringLiteral("inputArea"));
    input->setFocus();
    f.trigger(CommandId::SelectAllCommand);
    f.trigger(CommandId::CopyCommand);
    // The clipboard holds the break as a lone LF, although the control reports CR LF. Pasting into
    // the cell below gives CR LF again.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("A\nB"));
    QWidget* one = cell(f, 1);
    one->setFocus();
    f.trigger(CommandId::SelectAllCommand);
    f.trigger(CommandId::PasteCommand); // paste replaces the selection and is the user's edit
    f.settle();
    QCOMPARE(f.window.controlText(ControlId::cell(1)), Text("A\r\nB"));
    QCOMPARE(f.table.slot(1), Text("A\r\nB"));
    f.trigger(CommandId::SelectAllCommand);
    f.trigger(CommandId::CutCommand); // cut empties the cell and its slot
    f.settle();
    QCOMPARE(f.table.slot(1), Text{});
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("A\nB"));
    // With the slider focused the commands do nothing visible.
    auto* slider = f.find<QSlider>(QStringLiteral("widthSlider"));
    slider->setFocus();
    // The slider has no text, so the four commands have nothing to act on. The value and the input
    // are checked for side effects.
    for (const CommandId command : {CommandId::PasteCommand, CommandId::CutCommand,
                                    CommandId::CopyCommand, CommandId::SelectAllCommand}) {
        f.trigger(command);
    }
    QCOMPARE(slider->value(), 0);
    QCOMPARE(f.window.controlText(ControlId::InputArea), Text("A\r\nB"));
}

void EventLoopTest::pasteCommandInCellZeroDoesNothing() {
    WindowFixture f;
    QGuiApplication::clipboard()->setText(QStringLiteral("Z"));
    QWidget* zero = cell(f, 0);
    zero->setFocus();
    f.trigger(CommandId::PasteCommand);
    // Select-all skips cell 0 as well; the command leaves its "{0}" untouched although the
    // clipboard has text.
    QCOMPARE(f.window.controlText(ControlId::cell(0)), Text("{0}"));
    // The field's own key still pastes, and slot 0 stays.
    QTest::keyClick(zero, Qt::Key_End);
    // Ctrl+V is handled by the field itself and raises no menu command, so the rule for the
    // command does not apply to it.
    QTest::keyClick(zero, Qt::Key_V, Qt::ControlModifier);
    f.settle();
    QCOMPARE(f.window.controlText(ControlId::cell(0)), Text("{0}Z"));
    QCOMPARE(f.table.slot(0), Text("{0}"));
}

void EventLoopTest::quitting_data() {
    QTest::addColumn<QuitGesture>("gesture");
    // For the Escape key: the control with the focus, by name; the window itself when empty.
    QTest::addColumn<QString>("focused");
    QTest::newRow("escape in a cell") << QuitGesture::EscapeKey << "cell_7";
    QTest::newRow("escape in the input") << QuitGesture::EscapeKey << "inputArea";
    QTest::newRow("escape, nothing focused") << QuitGesture::EscapeKey << QString();
    QTest::newRow("exit") << QuitGesture::ExitCommand << QString();
    QTest::newRow("close") << QuitGesture::CloseButton << QString();
}

void EventLoopTest::quitting() {
    QFETCH(QuitGesture, gesture);
    QFETCH(QString, focused);
    WindowFixture f;
    // Each gesture ends the program by another route, but all must meet the same four checks
    // below.
    switch (gesture) {
    case QuitGesture::EscapeKey: {
        QWidget* target =
            focused.isEmpty() ? static_cast<QWidget*>(&f.window) : f.find<QWidget>(focused);
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Escape);
        break;
    }
    case QuitGesture::ExitCommand:
        // The action is triggered directly because f.trigger() also carries the command out, and
        // the first check below needs the moment before that.
        f.window.findChild<QAction*>(actionName(CommandId::ExitCommand))->trigger();
        break;
    case QuitGesture::CloseButton:
        f.window.close();
        break;
    }
    // The gesture has only been queued; the request to quit appears when the pass has run.
    QVERIFY(!f.loop.quitRequested());
    f.settle();
    QVERIFY(f.loop.quitRequested());
    QVERIFY(f.window.isVisible()); // the window goes only at shut-down
}

// A command chosen again before its pass has run is carried out once: its dialog asks once.
// Another event between the two keeps both.
void EventLoopTest::duplicateEventsAreQueuedOnce() {
    // The signals are emitted directly, with no pass in between. The second OpenSet repeats the
    // one just queued and is dropped; the third follows the event of cell 65 and is kept. Three
    // emits therefore ask two questions.
    WindowFixture f;
    emit f.window.menuCommand(CommandId::OpenSet);
    emit f.window.menuCommand(CommandId::OpenSet);
    emit f.window.controlEvent(ControlId::cell(65), false);
    emit f.window.menuCommand(CommandId::OpenSet);
    f.settle();
    QCOMPARE(f.scripted.openQuestions, 2);
}

// The rows differ in where the damaged text lies and in how it can be repaired. A mix-up of
// one-byte code pages can be undone by the table, while UTF-8 uses several bytes for a letter and
// needs the input itself rewritten.
void EventLoopTest::guessCommand_data() {
    QTest::addColumn<Text>("input");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("chain");
    QTest::addColumn<Text>("inputAfter");
    // The chain whose charset file the table is filled from; the Simple preset when none.
    QTest::addColumn<std::optional<MixupChain>>("tableChain");
    const Text koi8 = writtenIn(CodePage::Koi8R, withCrLf(RestoredText));
    const std::string utf8 = encodeUtf8(withCrLf(RestoredText).toStdU32String());
    // The restored text as it looks when its Windows-1251 bytes are read as Windows-1252.
    const QString garble = readAs(CodePage::Windows1252, windowText(RestoredText).view());
    // The input stays as it was and the table does the whole repair, so the text after the command
    // is the same koi8.
    QTest::newRow("KOI8-R in the input")
        << koi8 << QString() << "KOI8-R прочитан как Windows-1251" << koi8
        << std::optional(MixupChain(Mixup{CodePage::Koi8R, CodePage::Windows1251}));
    // Here the input is replaced by the restored text, and the table goes to the Simple preset,
    // which passes letters through unchanged.
    QTest::newRow("UTF-8 in the input")
        << Text(utf8) << QString() << "UTF-8 прочитан как Windows-1251" << windowText(RestoredText)
        << std::optional<MixupChain>();
    // The input holds what pasting the garble made of it.
    QTest::newRow("garble in the clipboard")
        << windowText(garble) << garble << "Windows-1251 прочитан как Windows-1252"
        << windowText(RestoredText)
        << std::optional(MixupChain(Mixup{CodePage::Windows1251, CodePage::Windows1251}));
    // The input is empty, so the clipboard is the only source of text.
    QTest::newRow("UTF-8 garble in the clipboard")
        << Text{} << readAs(CodePage::Windows1252, utf8) << "UTF-8 прочитан как Windows-1252"
        << windowText(RestoredText) << std::optional<MixupChain>();
}

void EventLoopTest::guessCommand() {
    QFETCH(Text, input);
    QFETCH(QString, clipboard);
    QFETCH(QString, chain);
    QFETCH(Text, inputAfter);
    QFETCH(std::optional<MixupChain>, tableChain);
    WindowFixture f;
    // Starts from a table other than Simple. Otherwise the rows that expect Simple could pass
    // without the command having set anything.
    f.trigger(CommandId::RemoveControlCodes);
    f.window.setControlText(ControlId::InputArea, input);
    QGuiApplication::clipboard()->setText(clipboard);
    SubstitutionTable expected;
    if (tableChain) {
        // Computed before the command runs, because it starts from the table as it is now.
        expected = openedChainTable(f.table, *tableChain);
    } else {
        // Memory controls take the place of the window's cells, so the expected table is built
        // without touching the fixture.
        MemoryControls cells;
        applyPreset(expected, cells, PresetMode::Simple);
    }
    // The answer must be ready before the command, which asks within the trigger; with no answer
    // the dialog counts as cancelled.
    f.scripted.guessChoices = {GuessChoice{0, 0}};
    f.trigger(CommandId::GuessTable);
    QCOMPARE(f.scripted.guessQuestions, 1);
    QCOMPARE(f.scripted.guessOffersOfFirstSource.at(0).description, chain);
    QCOMPARE(f.table, expected);
    QCOMPARE(firstCellNotMirroringSlot(f.table, f.window), -1);
    QCOMPARE(f.window.controlText(ControlId::InputArea), inputAfter);
    // The same in every row: whether the input or the table was changed, the output is the
    // restored text.
    QCOMPARE(f.window.controlText(ControlId::OutputArea), windowText(RestoredText));
    QVERIFY(f.scripted.messages.empty());
    QVERIFY(!f.loop.quitRequested());
}

void EventLoopTest::guessCancelledChangesNothing() {
    WindowFixture f;
    const Text input = writtenIn(CodePage::Koi8R, withCrLf(RestoredText));
    f.window.setControlText(ControlId::InputArea, input);
    // Gives the table and the output a content that differs from the starting state, so that a
    // reset by the cancelled command would be noticed.
    f.trigger(CommandId::LayoutLower);
    const SubstitutionTable before = f.table;
    const Text output = f.window.controlText(ControlId::OutputArea);
    f.trigger(CommandId::GuessTable); // no answer: the dialog is cancelled
    QCOMPARE(f.scripted.guessQuestions, 1);
    QCOMPARE(f.table, before);
    QCOMPARE(firstCellNotMirroringSlot(f.table, f.window), -1);
    QCOMPARE(f.window.controlText(ControlId::InputArea), input);
    QCOMPARE(f.window.controlText(ControlId::OutputArea), output);
    QVERIFY(!f.loop.quitRequested());
}

void EventLoopTest::guessWithoutTextShowsMessage() {
    WindowFixture f;
    // The fresh window has an empty input, and with the clipboard cleared there is no source left.
    // The dialog is then not opened at all and one message takes its place.
    QGuiApplication::clipboard()->clear();
    f.trigger(CommandId::GuessTable);
    QCOMPARE(f.scripted.guessQuestions, 0);
    QCOMPARE(f.scripted.messages.size(), std::size_t{1});
    QCOMPARE(f.scripted.messages.front().title, QStringLiteral("Подбор таблицы"));
    QCOMPARE(f.scripted.messages.front().text, QStringLiteral("Нет текста для подбора"));
    QVERIFY(!f.loop.quitRequested());
}

void EventLoopTest::guessFailingBeyondTheSampleShowsMessage() {
    WindowFixture f;
    QGuiApplication::clipboard()->clear();
    std::string utf8;
    // Whole copies are added until the text is at least three samples long, so the byte appended
    // below lies far outside what the guess looks at.
    while (utf8.size() < 3 * MixupGuesser::SampleLength) {
        utf8 += encodeUtf8(withCrLf(RestoredText + '\n').toStdU32String());
    }
    // Beyond the sample, byte 0xC0 starts a UTF-8 sequence that never ends.
    const Text input(utf8 + "\xC0");
    f.window.setControlText(ControlId::InputArea, input);
    // A table other than the initial one, so that the comparison at the end shows it was kept.
    f.trigger(CommandId::LayoutUpper);
    const SubstitutionTable before = f.table;
    f.scripted.guessChoices = {GuessChoice{0, 0}};
    f.trigger(CommandId::GuessTable);
    // The guess itself succeeds, since the sample is valid UTF-8. The failure comes only when the
    // chosen chain is applied to the whole text.
    QCOMPARE(f.scripted.guessOffersOfFirstSource.at(0).description,
             QStringLiteral("UTF-8 прочитан как Windows-1251"));
    QCOMPARE(f.scripted.messages.size(), std::size_t{1});
    QCOMPARE(f.scripted.messages.front().title, QStringLiteral("Ошибка"));
    QCOMPARE(f.scripted.messages.front().text,
             QStringLiteral("Эта цепочка не подходит ко всему тексту"));
    // A chain that fails part of the way changes nothing: both table and input are as before, with
    // no partly restored text.
    QCOMPARE(f.table, before);
    QCOMPARE(f.window.controlText(ControlId::InputArea), input);
}

// Creates the QApplication that the widgets need and runs the test slots. The moc file is included
// below because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(EventLoopTest)
#include "eventloop_test.moc"
