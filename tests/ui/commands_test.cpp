// SPDX-License-Identifier: GPL-3.0-or-later
#include "charset/charsetfile.h"
#include "core/controlids.h"
#include "core/memorycontrols.h"
#include "core/presets.h"
#include "core/textprimitives.h"
#include "support/cellchecks.h"
#include "ui/framecentring.h"
#include "ui/linelengthdialog.h"
#include "windowfixture.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

using namespace velmora;

namespace {

// Types `name` into the real file dialog and confirms it with Enter.
void answerFileDialog(const QString& expectedTitle, const QString& name, QString* seenTitle) {
    // Armed before the command runs, since a modal dialog blocks the caller. The title and name
    // are captured by copy because the callback outlives this call; `seenTitle` is a bare pointer
    // and must stay valid until the dialog has been answered.
    whenModal<QFileDialog>([=](QFileDialog* dialog) {
        *seenTitle = dialog->windowTitle();
        // An unexpected dialog is closed rather than filled in, so the command can return and the
        // caller's comparison of the title reports the mismatch.
        if (dialog->windowTitle() != expectedTitle) {
            dialog->reject();
            return;
        }
        // This is the object name of the entry field in Qt's own file dialog; a native platform
        // dialog has no such child.
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        edit->setText(name);
        QTest::keyClick(edit, Qt::Key_Return);
    });
}

// What a real message box showed, copied while it was open. The defaults stay in place when no box
// was seen.
struct Message {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
};

// `seen` is written when the box opens, not during this call, so it must outlive the command that
// brings the box up.
void answerMessage(Message* seen) {
    whenModal<QMessageBox>([seen](QMessageBox* box) {
        *seen = {box->windowTitle(), box->text(), box->icon(),
                 static_cast<int>(box->buttons().size())};
        // The key comes after the copy because it closes the box.
        QTest::keyClick(box, Qt::Key_Return);
    });
}

// A file that cannot be opened reads as empty, so callers check the size or content and need no
// separate error path.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// WriteOnly truncates, so a test may write over a file left by an earlier row or test. The file is
// closed on return, with its bytes flushed for the command that reads it next.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A drag of `paths` as the file manager starts it, or of plain text when `paths` is empty.
std::unique_ptr<QMimeData> dragData(const QStringList& paths) {
    // The caller owns the data and must keep it alive through the drag: the events in
    // dragAndDrop() hold a plain pointer to it.
    auto mime = std::make_unique<QMimeData>();
    if (paths.isEmpty()) {
        mime->setText(QStringLiteral("dragged text"));
        return mime;
    }
    QList<QUrl> urls;
    for (const QString& path : paths) {
        urls << QUrl::fromLocalFile(path);
    }
    mime->setUrls(urls);
    return mime;
}

// The defaults describe a drag that was refused on the way, in which case no drop was delivered.
struct DragOutcome {
    bool enterAccepted = false;
    bool dropAccepted = false;
    Qt::DropAction action = Qt::IgnoreAction;
};

// Delivers a drag and its drop to the window at `where`, as the window system does: to the
// window, which hands them to the widget under the pointer that takes drops.
DragOutcome dragAndDrop(MainWindow& window, QPoint where, const QMimeData& mime,
                        Qt::DropActions actions, Qt::KeyboardModifiers modifiers) {
    QWindow* handle = window.windowHandle();
    // `where` is given in the central widget's coordinates, so whatever the window lays out above
    // or beside that widget does not shift the target.
    const QPointF position = window.centralWidget()->mapTo(&window, where);
    DragOutcome outcome;
    QDragEnterEvent enter(position.toPoint(), actions, &mime, Qt::LeftButton, modifiers);
    QApplication::sendEvent(handle, &enter);
    outcome.enterAccepted = enter.isAccepted();
    QDragMoveEvent move(position.toPoint(), actions, &mime, Qt::LeftButton, modifiers);
    QApplication::sendEvent(handle, &move);
    // A refused move ends the drag without a drop, and dropAccepted keeps its default of false.
    if (!move.isAccepted()) {
        return outcome;
    }
    // Taken from the move event, whose drop action is the one the target settled on.
    outcome.action = move.dropAction();
    QDropEvent drop(position, actions, &mime, Qt::LeftButton, modifiers);
    QApplication::sendEvent(handle, &drop);
    outcome.dropAccepted = drop.isAccepted();
    return outcome;
}

// The table and every cell, shown as well as held, as `simple` has them.
void expectSimpleTable(WindowFixture& f, const SubstitutionTable& simple) {
    // A failed check returns from this helper alone; the calling test carries on but is still
    // marked as failed.
    QVERIFY(f.table == simple);
    QCOMPARE(firstCellNotMirroringSlot(f.table, f.window), -1);
    // Asks the cell's own widget as well, since the check above goes through the window's controls
    // interface. Slot 66 is 'B' under the Simple preset.
    QCOMPARE(f.find<QLineEdit>(QStringLiteral("cell_66"))->text(), QStringLiteral("B"));
}

} // namespace

// Drives the menu commands, start-up loading and file drops against a whole window. Qt Test calls
// the private slots in the order they are declared, initTestCase() first, and runs a test once for
// each row of its `_data` slot. A test builds its own WindowFixture, arms the answers for the
// dialogs it expects, triggers the command and then compares the table, the cells and the text
// areas. With Dialogs::Real the actual Qt dialogs open and are operated by key and mouse events;
// otherwise scripted answers take their place.
class CommandsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void saveAndOpenThroughTheRealDialogs();
    void failureMessages_data();
    void failureMessages();
    void cancelledDialogsDoNothing();
    void tableFileAtStartUp();
    void missingTableFileAtStartUp();
    void tableFileBeyondABound_data();
    void tableFileBeyondABound();
    void drops_data();
    void drops();
    void folderFirstChangesNothing();
    void refusedDrags_data();
    void refusedDrags();
    void lineLengthDialogIsFixedAndStartsAt0032EachTime();
    void splitThroughTheRealDialog();
    void splitCancelledShowsMessageAndDoesNotQuit_data();
    void splitCancelledShowsMessageAndDoesNotQuit();
    void refusalBoxShowsWholeTitleAndText_data();
    void refusalBoxShowsWholeTitleAndText();

private:
    // Shared by the tests, so files written by one are still there for the next. The name "нет
    // такого.charset" must stay unused, because two tests rely on that file being absent. The
    // folder is removed with the test object.
    QTemporaryDir dir_;
};

void CommandsTest::initTestCase() {
    QVERIFY(dir_.isValid());
    // Gives the process a known current folder, which the save test compares against after saving
    // into another one.
    QDir::setCurrent(dir_.path());
}

// Saves and reopens a table under a folder whose name has spaces and Cyrillic letters, to cover
// the path's way through the dialog and the file functions.
void CommandsTest::saveAndOpenThroughTheRealDialogs() {
    WindowFixture f(WindowFixture::Dialogs::Real);
    const QString folder = dir_.filePath(QStringLiteral("папка с пробелами"));
    QVERIFY(QDir().mkpath(folder));
    QString title;
    // The name is entered without an extension; the command adds ".charset", which is why the file
    // is looked for under the longer name below.
    answerFileDialog(QStringLiteral("Сохранить файл как"), folder + "/koi7", &title);
    f.trigger(CommandId::SaveSet);
    QCOMPARE(title, QStringLiteral("Сохранить файл как"));
    // Choosing a file in another folder must not move the process there.
    QCOMPARE(QDir::currentPath(), dir_.path());
    const QString saved = folder + "/koi7.charset";
    QCOMPARE(readAll(saved).size(), 1800);

    // With this input and the Simple preset the output becomes "A". Once slot 65 holds "Z", a
    // conversion made by opening the table would turn it into "Z".
    f.window.setControlText(ControlId::InputArea, Text("A"));
    f.trigger(CommandId::SimpleSet);
    // Replaces the saved table with a single entry, so the cell checked below can get its "Z" from
    // this file alone.
    QVERIFY(writeFile(saved, "065=Z\r\n"));
    answerFileDialog(QStringLiteral("Открыть файл"), saved, &title);
    f.trigger(CommandId::OpenSet);
    QCOMPARE(title, QStringLiteral("Открыть файл"));
    QCOMPARE(f.table.slot(65), Text("Z"));
    QCOMPARE(f.window.controlText(ControlId::cell(65)), Text("Z"));
    // Opening converts nothing: the output still shows the previous table's result.
    QCOMPARE(f.window.controlText(ControlId::OutputArea), Text("A"));
}

void CommandsTest::failureMessages_data() {
    QTest::addColumn<CommandId>("command");
    QTest::addColumn<QString>("dialogTitle");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    // Saving completes the typed name, and the box quotes the completed path: "plain/table" is
    // reported as "plain/table.charset". Opening quotes the path as it was entered, hence the
    // empty suffix.
    QTest::addColumn<QString>("suffix");
    // The dialog checks nothing about the folder; the command reports the failure.
    QTest::newRow("save under a file")
        << CommandId::SaveSet << QStringLiteral("Сохранить файл как")
        << QStringLiteral("plain/table") << QStringLiteral("Ошибка создания файла\n")
        << QStringLiteral(".charset");
    QTest::newRow("open a missing file")
        << CommandId::OpenSet << QStringLiteral("Открыть файл")
        << QStringLiteral("нет такого.charset") << QStringLiteral("Ошибка чтения\n") << QString();
    // Files that open but are refused whole: the same box.
    QTest::newRow("open a file with a cell's entry too long")
        << CommandId::OpenSet << QStringLiteral("Открыть файл") << QStringLiteral("long.charset")
        << QStringLiteral("Ошибка чтения\n") << QString();
    QTest::newRow("open a file too large for a table")
        << CommandId::OpenSet << QStringLiteral("Открыть файл") << QStringLiteral("large.charset")
        << QStringLiteral("Ошибка чтения\n") << QString();
}

// The three files are prepared for each row, whichever one it uses, so a row also works when run
// alone.
void CommandsTest::failureMessages() {
    QFETCH(CommandId, command);
    QFETCH(QString, dialogTitle);
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(QString, suffix);
    WindowFixture f(WindowFixture::Dialogs::Real);
    // A regular file, so that "plain/table" names a path beneath something that is not a folder
    // and cannot be created.
    QVERIFY(writeFile(dir_.filePath(QStringLiteral("plain")), "x"));
    QVERIFY(writeFile(dir_.filePath(QStringLiteral("long.charset")),
                      "065=" + QByteArray(static_cast<qsizetype>(MaxCellTextSize) + 1, 'x')));
    // Sparse: no disk is spent on it.
    QFile large(dir_.filePath(QStringLiteral("large.charset")));
    // One byte past the limit, the smallest size that must be refused.
    QVERIFY(large.open(QIODevice::WriteOnly) &&
            large.resize(static_cast<qint64>(MaxCharsetFileSize) + 1));
    large.close();
    const QString path = dir_.filePath(name);
    QString title;
    Message seen;
    // Both answers are armed up front: the file dialog and the error box open one after the other
    // inside the same trigger() call, which returns after the box is closed.
    answerFileDialog(dialogTitle, path, &title);
    answerMessage(&seen);
    const SubstitutionTable before = f.table;
    f.trigger(command);
    QCOMPARE(title, dialogTitle);
    QCOMPARE(seen.title, QStringLiteral("Ошибка"));
    QCOMPARE(seen.text, message + path + suffix);
    QCOMPARE(seen.icon, QMessageBox::NoIcon);
    // A count of one also shows that a box was seen at all, since the default is 0.
    QCOMPARE(seen.buttons, 1);
    // A failed command must leave the table as it was, even where the file could be opened and was
    // refused for its content.
    QVERIFY(f.table == before);
}

// Escape in either file dialog must end the command there: no file appears, no cell changes, and
// the key does not reach the window as a request to quit.
void CommandsTest::cancelledDialogsDoNothing() {
    WindowFixture f(WindowFixture::Dialogs::Real);
    const QStringList before = QDir(dir_.path()).entryList(QDir::Files);
    for (const CommandId command : {CommandId::SaveSet, CommandId::OpenSet}) {
        whenModal<QFileDialog>(
            [](QFileDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
        f.trigger(command);
    }
    QCOMPARE(QDir(dir_.path()).entryList(QDir::Files), before);
    QVERIFY(!f.loop.quitRequested());
    // Cell 0 still shows the text the Simple preset gives it.
    QCOMPARE(f.window.controlText(ControlId::cell(0)), Text("{0}"));
}

void CommandsTest::tableFileAtStartUp() {
    const QString file = dir_.filePath(QStringLiteral("start.charset"));
    // Covers the three things a file can do to a slot: 65 gets a new text, 66 is cleared by an
    // entry with nothing after the sign, and 67 is not mentioned and keeps its preset "C".
    QVERIFY(writeFile(file, "065=Z\r\n066=\r\n"));
    WindowFixture f(WindowFixture::Dialogs::Scripted, file);
    QCOMPARE(f.table.slot(65), Text("Z"));
    QCOMPARE(f.table.slot(66), Text{});
    QCOMPARE(f.table.slot(67), Text("C"));
    QCOMPARE(firstCellNotMirroringSlot(f.table, f.window), -1);
    QVERIFY(f.scripted.messages.empty());
    // The path was given at start-up, so the open dialog must not appear.
    QCOMPARE(f.scripted.openQuestions, 0);
    // As after "Открыть набор...", nothing is converted until the next change.
    QCOMPARE(f.window.controlText(ControlId::OutputArea), Text{});
}

void CommandsTest::missingTableFileAtStartUp() {
    const QString file = dir_.filePath(QStringLiteral("нет такого.charset"));
    Message message;
    // Armed before the fixture exists, because the error box already opens while the fixture is
    // being constructed.
    answerMessage(&message);
    WindowFixture f(WindowFixture::Dialogs::Real, file);
    QCOMPARE(message.title, QStringLiteral("Ошибка"));
    QCOMPARE(message.text, QStringLiteral("Ошибка чтения\n") + file);
    // The failed load leaves the Simple preset in force, and the window still comes up.
    QCOMPARE(f.table.slot(65), Text("A"));
    QVERIFY(f.window.isVisible());
}

void CommandsTest::tableFileBeyondABound_data() {
    QTest::addColumn<bool>("atStartUp");
    QTest::addColumn<QByteArray>("bytes");
    // The size a sparse tail of zero bytes, which takes no disk, stretches the file to.
    QTest::addColumn<qint64>("size");
    // A valid entry stands before the overlong one. If entries were applied as they are read, slot
    // 65 would already be "Z" when the refusal comes, and the comparison with the preset would
    // fail.
    const QByteArray overlongEntry =
        "065=Z\r\n066=" + QByteArray(static_cast<qsizetype>(MaxCellTextSize) + 1, 'W') + "\r\n";
    const auto overlongFile = static_cast<qint64>(MaxCharsetFileSize) + 1;
    // Two surfaces times two kinds of file make four rows.
    for (const bool atStartUp : {true, false}) {
        const char* surface = atStartUp ? "at start-up" : "from the menu";
        QTest::addRow("file over 64 MiB %s", surface)
            << atStartUp << QByteArray("065=Z\r\n") << overlongFile;
        // A size of 0 means the file keeps the length its bytes give it.
        QTest::addRow("entry over the cell bound %s", surface)
            << atStartUp << overlongEntry << qint64{0};
    }
}

// A table file beyond a bound is refused at once with the reading message, at start-up and
// from "Открыть набор..." alike, and the table and every cell stay as the Simple preset left
// them.
void CommandsTest::tableFileBeyondABound() {
    QFETCH(bool, atStartUp);
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, size);
    const QString file = dir_.filePath(QStringLiteral("bound.charset"));
    QVERIFY(writeFile(file, bytes));
    QVERIFY(size == 0 || QFile::resize(file, size));
    // The expected table comes from applying the preset to a separate table and separate cells, so
    // nothing the window does can affect it.
    SubstitutionTable simple;
    MemoryControls simpleCells;
    applyPreset(simple, simpleCells, PresetMode::Simple);
    // At start-up the box would take the activation the fixture waits for: the scripted box
    // answers there, the real one from the menu.
    Message seen;
    if (atStartUp) {
        WindowFixture f(WindowFixture::Dialogs::Scripted, file);
        // Checked before the element is read: on a mismatch QCOMPARE returns from the test, so the
        // index below stays valid.
        QCOMPARE(f.scripted.messages.size(), std::size_t{1});
        // A scripted message has no icon or button count, so those two fields keep their defaults
        // and are not compared below.
        seen = {f.scripted.messages[0].title, f.scripted.messages[0].text};
        expectSimpleTable(f, simple);
    } else {
        WindowFixture f(WindowFixture::Dialogs::Real);
        // Not compared here. A dialog with another title would be cancelled by answerFileDialog(),
        // and the missing error box would then fail the checks on `seen`.
        QString title;
        answerFileDialog(QStringLiteral("Открыть файл"), file, &title);
        answerMessage(&seen);
        f.trigger(CommandId::OpenSet);
        expectSimpleTable(f, simple);
    }
    QCOMPARE(seen.title, QStringLiteral("Ошибка"));
    QCOMPARE(seen.text, QStringLiteral("Ошибка чтения\n") + file);
}

// The points lie over different widgets, because a drop has to work wherever it lands. The
// modifiers are the ones that commonly turn a drag into a copy, move or link; the expected action
// is a copy in each row.
void CommandsTest::drops_data() {
    QTest::addColumn<QPoint>("where");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("input area") << QPoint(250, 170) << int(Qt::NoModifier);
    QTest::newRow("output area with Ctrl") << QPoint(750, 170) << int(Qt::ControlModifier);
    QTest::newRow("cell with Shift") << QPoint(18, 390) << int(Qt::ShiftModifier);
    QTest::newRow("slider with Alt") << QPoint(750, 360) << int(Qt::AltModifier);
    QTest::newRow("empty area") << QPoint(250, 360) << int(Qt::NoModifier);
}

void CommandsTest::drops() {
    QFETCH(QPoint, where);
    QFETCH(int, modifiers);
    WindowFixture f;
    const QString first = dir_.filePath(QStringLiteral("first.bin"));
    const QString second = dir_.filePath(QStringLiteral("second.bin"));
    // The length is passed explicitly because the data contains a zero byte, at which a plain C
    // string would end.
    QVERIFY(writeFile(first, QByteArray("\x41\x00\x0D\x0A\x42\xFF", 6)));
    QVERIFY(writeFile(second, "ignored"));
    // Two files are dragged, but the text expected below comes from the first one alone.
    const auto mime = dragData({first, second});
    const DragOutcome outcome =
        dragAndDrop(f.window, where, *mime, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction,
                    Qt::KeyboardModifiers(modifiers));
    QVERIFY(outcome.enterAccepted);
    QCOMPARE(outcome.action, Qt::CopyAction);
    QVERIFY(outcome.dropAccepted);
    f.settle();
    // Byte by byte: 0x41 is "A", the zero byte is written as "{0}", CR LF stays a line break, 0x42
    // is "B", and 0xFF is kept as it is.
    const Text expected("A{0}\r\nB\xFF");
    QCOMPARE(f.window.controlText(ControlId::InputArea), expected);
    // Importing a file also converts it, unlike opening a table. The bytes used here map to
    // themselves, so both areas hold the same text.
    QCOMPARE(f.window.controlText(ControlId::OutputArea), expected);
}

// The readable file comes second on purpose: if the window skipped the folder and tried the next
// path, "readable" would appear in the input area.
void CommandsTest::folderFirstChangesNothing() {
    WindowFixture f;
    const QString file = dir_.filePath(QStringLiteral("readable.bin"));
    QVERIFY(writeFile(file, "readable"));
    f.window.setControlText(ControlId::InputArea, Text("kept"));
    f.window.setControlText(ControlId::OutputArea, Text("stale"));
    const auto mime = dragData({dir_.path(), file});
    const DragOutcome outcome =
        dragAndDrop(f.window, QPoint(250, 170), *mime, Qt::CopyAction, Qt::NoModifier);
    // Acceptance depends on files being offered for copying, not on whether the first path can be
    // read, so the drop is accepted even though nothing is imported.
    QVERIFY(outcome.dropAccepted);
    f.settle();
    // Only the first path counts, and a folder cannot be read: no import and no conversion.
    QCOMPARE(f.window.controlText(ControlId::InputArea), Text("kept"));
    QCOMPARE(f.window.controlText(ControlId::OutputArea), Text("stale"));
}

// Each row fails for a different reason: the first drag carries no files, and the second carries a
// file but does not allow copying it.
void CommandsTest::refusedDrags_data() {
    QTest::addColumn<bool>("files");
    QTest::addColumn<int>("actions");
    QTest::newRow("text") << false << int(Qt::CopyAction);
    QTest::newRow("files without copy") << true << int(Qt::MoveAction);
}

void CommandsTest::refusedDrags() {
    QFETCH(bool, files);
    QFETCH(int, actions);
    WindowFixture f;
    const QString file = dir_.filePath(QStringLiteral("moved.bin"));
    QVERIFY(writeFile(file, "moved"));
    f.window.setControlText(ControlId::InputArea, Text("kept"));
    // An empty list makes dragData() carry plain text instead of files.
    const auto mime = dragData(files ? QStringList{file} : QStringList{});
    const DragOutcome outcome =
        dragAndDrop(f.window, QPoint(250, 170), *mime, Qt::DropActions(actions), Qt::NoModifier);
    // The refusal already shows on entering, before a drop could take place.
    QVERIFY(!outcome.enterAccepted);
    QVERIFY(!outcome.dropAccepted);
    f.settle();
    QCOMPARE(f.window.controlText(ControlId::InputArea), Text("kept"));
}

namespace {

// Runs inside the modal callback while the dialog is open. A failed check returns from this
// function alone, so the caller still has to close the dialog, or the command would never return.
void checkLineLengthDialog(LineLengthDialog* dialog, const MainWindow& window) {
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Введите длину текста"));
    QCOMPARE(dialog->parentWidget(), &window);
    QCOMPARE(dialog->size(), QSize(300, 130));
    // Equal minimum and maximum sizes are what keep the user from resizing the dialog.
    QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
    QVERIFY(!(dialog->windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(dialog->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(dialog->windowFlags() & Qt::WindowCloseButtonHint);
    // QIcon has no equality operator; equal cache keys mean both share the same icon data.
    QCOMPARE(dialog->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Centred on the screen by its frame, not on the window.
    QCOMPARE(dialog->frameGeometry().topLeft(),
             FrameCentring::centredPosition(dialog->frameGeometry().size(), screen));
    auto* prompt = dialog->findChild<QLabel*>(QStringLiteral("prompt"));
    QCOMPARE(prompt->text(), QStringLiteral("длина строки"));
    QCOMPARE(prompt->geometry(), QRect(10, 10, 280, 22));
    auto* entry = dialog->findChild<QLineEdit*>(QStringLiteral("entry"));
    QCOMPARE(entry->geometry(), QRect(10, 32, 275, 21));
    QCOMPARE(entry->text(), QStringLiteral("0032"));
    // The cursor stands behind the last digit and nothing is selected, so typed digits are added
    // to "0032" instead of replacing it.
    QCOMPARE(entry->cursorPosition(), 4);
    QVERIFY(!entry->hasSelectedText());
    QVERIFY(entry->hasFocus());
    const QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
    QCOMPARE(buttons.size(), 1);
    QCOMPARE(buttons.front()->text(), QStringLiteral("OK"));
    QCOMPARE(buttons.front()->geometry(), QRect(110, 67, 80, 25));
    QVERIFY(buttons.front()->isDefault());
}

} // namespace

void CommandsTest::lineLengthDialogIsFixedAndStartsAt0032EachTime() {
    WindowFixture f(WindowFixture::Dialogs::Real);
    bool checked = false;
    whenModal<LineLengthDialog>([&checked, &f](LineLengthDialog* dialog) {
        checkLineLengthDialog(dialog, f.window);
        // Set from inside the callback, so it stays false both when a check failed and when the
        // dialog never opened.
        checked = !QTest::currentTestFailed();
        // Typing appends to the initial text.
        auto* entry = dialog->findChild<QLineEdit*>(QStringLiteral("entry"));
        // The entry becomes "00329", read as 329. That exceeds the three characters of the input,
        // which therefore stays one piece and just gains a line break.
        QTest::keyClicks(entry, QStringLiteral("9"));
        QTest::keyClick(entry, Qt::Key_Return);
    });
    f.window.setControlText(ControlId::InputArea, Text("abc"));
    f.trigger(CommandId::SplitLines);
    QVERIFY(checked);
    QCOMPARE(f.window.controlText(ControlId::InputArea), Text("abc\r\n"));
    // Every run starts from "0032" again.
    whenModal<LineLengthDialog>([&f](LineLengthDialog* dialog) {
        checkLineLengthDialog(dialog, f.window);
        // Accepted without typing, since this run is about the state in which the dialog opens.
        dialog->accept();
    });
    f.trigger(CommandId::SplitLines);
}

// Goes through the dialog as a user would, finishing with a click on the button where the other
// tests press Enter.
void CommandsTest::splitThroughTheRealDialog() {
    WindowFixture f(WindowFixture::Dialogs::Real);
    f.window.setControlText(ControlId::InputArea, Text("abcdefg"));
    whenModal<LineLengthDialog>([](LineLengthDialog* dialog) {
        auto* entry = dialog->findChild<QLineEdit*>(QStringLiteral("entry"));
        // Without clearing, the typed digit would be appended and the length would read as 323.
        entry->clear();
        QTest::keyClicks(entry, QStringLiteral("3"));
        // The dialog has a single push button, as checkLineLengthDialog() verifies, so the search
        // needs no name.
        QTest::mouseClick(dialog->findChild<QPushButton*>(), Qt::LeftButton);
    });
    f.trigger(CommandId::SplitLines);
    // Seven characters at a length of 3 give pieces of 3, 3 and 1, and the last short piece gets
    // its line break as well.
    QCOMPARE(f.window.controlText(ControlId::InputArea), Text("abc\r\ndef\r\ng\r\n"));
    QCOMPARE(f.window.controlText(ControlId::OutputArea), Text("abc\r\ndef\r\ng\r\n"));
}

// Both ways of dismissing the dialog have to end the same way.
void CommandsTest::splitCancelledShowsMessageAndDoesNotQuit_data() {
    QTest::addColumn<bool>("escape");
    QTest::newRow("escape") << true;
    QTest::newRow("close box") << false;
}

// Cancelling counts as an empty answer, which is refused like other invalid text: an error box
// appears, and the input stays as it was.
void CommandsTest::splitCancelledShowsMessageAndDoesNotQuit() {
    QFETCH(bool, escape);
    WindowFixture f(WindowFixture::Dialogs::Real);
    f.window.setControlText(ControlId::InputArea, Text("abc"));
    whenModal<LineLengthDialog>([escape](LineLengthDialog* dialog) {
        if (escape) {
            QTest::keyClick(dialog->findChild<QLineEdit*>(QStringLiteral("entry")), Qt::Key_Escape);
        } else {
            dialog->close();
        }
    });
    Message message;
    // Not answerMessage(), because this box is closed with Escape to show that the key dismisses
    // the box and goes no further.
    whenModal<QMessageBox>([&message](QMessageBox* box) {
        message = {box->windowTitle(), box->text(), box->icon(),
                   static_cast<int>(box->buttons().size())};
        QTest::keyClick(box, Qt::Key_Escape);
    });
    f.trigger(CommandId::SplitLines);
    QCOMPARE(message.title, QStringLiteral("Ошибка ввода"));
    // Nothing follows the line break, as the cancelled dialog returned no text to quote.
    QCOMPARE(message.text, QStringLiteral("Введено:\n"));
    QCOMPARE(message.icon, QMessageBox::NoIcon);
    QCOMPARE(message.buttons, 1);
    f.settle();
    // Checked after settle(), so that a quit request which arrives late would be noticed too.
    QVERIFY(!f.loop.quitRequested());
    QCOMPARE(f.window.controlText(ControlId::InputArea), Text("abc"));
}

// The rows vary how the text can be wrapped: 300 letters offer no space to break at, while the
// six-character word repeated 60 times gives 360 characters with a space after each word. The last
// row must appear with its tags as literal characters.
void CommandsTest::refusalBoxShowsWholeTitleAndText_data() {
    QTest::addColumn<QString>("answer");
    QTest::newRow("short") << QStringLiteral("abc");
    QTest::newRow("one long word") << QString(300, QLatin1Char('x'));
    QTest::newRow("long words") << QStringLiteral("слово ").repeated(60);
    QTest::newRow("looks like markup") << QStringLiteral("<b>5</b>");
}

// The box is wide enough for its title beside a title bar's buttons, and its text fits inside
// it; only line breaks were added to the text.
void CommandsTest::refusalBoxShowsWholeTitleAndText() {
    QFETCH(QString, answer);
    WindowFixture f(WindowFixture::Dialogs::Real);
    whenModal<LineLengthDialog>([answer](LineLengthDialog* dialog) {
        auto* entry = dialog->findChild<QLineEdit*>(QStringLiteral("entry"));
        // Set in one step rather than typed, which suits the long and Cyrillic answers.
        entry->setText(answer);
        QTest::keyClick(entry, Qt::Key_Return);
    });
    QString shown;
    bool fits = false;
    bool wideForTitle = false;
    whenModal<QMessageBox>([&](QMessageBox* box) {
        // Qt's message box gives the label with its main text this object name.
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        shown = label->text();
        // A wrapping label breaks between words, so there the longest word must fit.
        const QSize needed = label->wordWrap() ? label->minimumSizeHint() : label->sizeHint();
        // The plain text format keeps an answer with angle brackets from being rendered as markup.
        fits = label->textFormat() == Qt::PlainText && needed.width() <= label->width();
        QFont bold = box->font();
        bold.setBold(true);
        const QFontMetrics titleMetrics(bold);
        // The title is measured in bold, with four font heights added for the title bar's buttons:
        // a title 100 pixels wide in a font 20 high needs a box of at least 180.
        wideForTitle = box->width() >= titleMetrics.horizontalAdvance(box->windowTitle()) +
                                           4 * titleMetrics.height();
        QTest::keyClick(box, Qt::Key_Return);
    });
    f.trigger(CommandId::SplitLines);
    QVERIFY(fits);
    QVERIFY(wideForTitle);
    // Removing the line breaks drops both the one after the lead text and those added for
    // wrapping. The rest must match exactly, so a space lost at a wrap would fail the test.
    QCOMPARE(shown.remove(QLatin1Char('\n')), QStringLiteral("Введено:") + answer);
}

QTEST_MAIN(CommandsTest)
#include "commands_test.moc"
