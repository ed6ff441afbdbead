// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/controlids.h"
#include "core/texttoolarge.h"
#include "support/fifo.h"
#include "widgets/textarea.h"
#include "windowfixture.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTimer>

#include <string>

using namespace velmora;

namespace {

// The box of a text refused by a text area's bound; memory that runs out has a box of its own.
const QString BoundMessage = QStringLiteral("Текст больше 64 МБ");

// The input and output areas as a test left them before an item that must change neither.
struct AreaTexts {
    Text input;
    Text output;

    static AreaTexts of(const MainWindow& window) {
        return {window.controlText(ControlId::InputArea),
                window.controlText(ControlId::OutputArea)};
    }
    friend bool operator==(const AreaTexts&, const AreaTexts&) = default;
};

void dropOn(WindowFixture& f, const QStringList& paths) {
    emit f.window.filesDropped(paths);
    f.settle();
}

// Answers every message box the window shows while it lives, and keeps their texts: a test can
// count them, and a box more than expected does not block it.
class BoxAnswerer {
public:
    BoxAnswerer() {
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts.append(box->text());
                QTest::keyClick(box, Qt::Key_Return);
            }
        });
        poll_.start(10);
    }

    QStringList texts;

private:
    QTimer poll_;
};

// How a test brings text into a text area as the user does.
enum class Insertion { CtrlV, PasteCommand, InputMethod };

// `text` into the area with id `area`, at its caret or in place of its selection.
void insert(WindowFixture& f, ControlId area, Insertion insertion, const QString& text) {
    TextArea* const target = f.window.textArea(area);
    switch (insertion) {
    case Insertion::CtrlV:
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
        break;
    case Insertion::PasteCommand:
        QGuiApplication::clipboard()->setText(text);
        f.trigger(CommandId::PasteCommand);
        break;
    case Insertion::InputMethod: {
        QInputMethodEvent committing;
        committing.setCommitString(text);
        QApplication::sendEvent(target, &committing);
        break;
    }
    }
    f.settle();
}

} // namespace

Q_DECLARE_METATYPE(Insertion)

// What the window does with files that are no regular files and with texts too large to hold:
// it neither waits nor dies, and it keeps the texts and the table it had.
class NothingLostTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }
    void fifoDropChangesNothing();
    void fifoOpenShowsTheReadingMessage();
    void oversizedDropShowsTheBoundBox();
    void pasteIntoACellThatCannotBeConvertedGoesBack();
    void insertionPastTheBoundIsRefused_data();
    void insertionPastTheBoundIsRefused();

private:
    QString pathOf(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir_;
};

void NothingLostTest::fifoDropChangesNothing() {
    WindowFixture f;
    const Fifo fifo(QFile::encodeName(pathOf("drop.fifo")).toStdString());
    QVERIFY(fifo.made());
    f.window.setControlText(ControlId::InputArea, Text("kept"));
    f.window.setControlText(ControlId::OutputArea, Text("stale"));
    dropOn(f, {pathOf("drop.fifo")});
    QCOMPARE(f.window.controlText(ControlId::InputArea), Text("kept"));
    QCOMPARE(f.window.controlText(ControlId::OutputArea), Text("stale"));
    QVERIFY(f.scripted.messages.empty());
}

void NothingLostTest::fifoOpenShowsTheReadingMessage() {
    WindowFixture f;
    const QString name = pathOf("open.fifo");
    const Fifo fifo(QFile::encodeName(name).toStdString());
    QVERIFY(fifo.made());
    const SubstitutionTable before = f.table;
    f.scripted.fileNames = {name};
    f.trigger(CommandId::OpenSet);
    QCOMPARE(f.scripted.messages.size(), std::size_t{1});
    QCOMPARE(f.scripted.messages[0].title, QStringLiteral("Ошибка"));
    QCOMPARE(f.scripted.messages[0].text, QStringLiteral("Ошибка чтения\n") + name);
    QVERIFY(f.table == before);
}

void NothingLostTest::oversizedDropShowsTheBoundBox() {
    WindowFixture f(WindowFixture::Dialogs::Real);
    QFile large(pathOf("large.bin"));
    // Sparse: no disk is spent on it.
    QVERIFY(large.open(QIODevice::WriteOnly) &&
            large.resize(static_cast<qint64>(MaxShownTextSize) + 1));
    large.close();
    f.window.setControlText(ControlId::InputArea, Text("kept"));
    f.window.setControlText(ControlId::OutputArea, Text("stale"));
    const AreaTexts before = AreaTexts::of(f.window);
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::Warning;
    qsizetype buttons = 0;
    whenModal<QMessageBox>([&](QMessageBox* box) {
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = box->buttons().size();
        QTest::keyClick(box, Qt::Key_Return);
    });
    dropOn(f, {large.fileName()});
    QCOMPARE(title, QStringLiteral("Ошибка"));
    QCOMPARE(text, BoundMessage);
    QCOMPARE(icon, QMessageBox::NoIcon);
    QCOMPARE(buttons, qsizetype{1});
    QVERIFY(AreaTexts::of(f.window) == before);
}

// 100,000 characters pasted into cell 65 while the input holds 100,000 "A"s would convert into
// ten thousand million characters: the paste goes back, and the slot with it.
void NothingLostTest::pasteIntoACellThatCannotBeConvertedGoesBack() {
    WindowFixture f;
    f.window.setControlText(ControlId::InputArea, Text(std::string(100'000, 'A')));
    QGuiApplication::clipboard()->setText(QString(100'000, u'x'));
    auto* cell = f.find<QLineEdit>(QStringLiteral("cell_65"));
    QVERIFY(cell != nullptr);
    cell->setFocus();
    QTest::keyClick(cell, Qt::Key_End);
    QTest::keyClick(cell, Qt::Key_Home, Qt::ShiftModifier);
    f.settle();
    const AreaTexts before = AreaTexts::of(f.window);
    f.trigger(CommandId::PasteCommand);
    QCOMPARE(f.scripted.messages.size(), std::size_t{1});
    QCOMPARE(f.scripted.messages[0].text, BoundMessage);
    QCOMPARE(before.output, before.input);
    QCOMPARE(f.window.controlText(ControlId::cell(65)), Text("A"));
    QCOMPARE(f.table.slot(65), Text("A"));
    QVERIFY(AreaTexts::of(f.window) == before);
}

void NothingLostTest::insertionPastTheBoundIsRefused_data() {
    QTest::addColumn<ControlId>("area");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<Insertion>("insertion");
    // How many letters the insertion brings.
    QTest::addColumn<qsizetype>("length");
    // Each makes the text a byte longer than the bound.
    const auto bound = static_cast<qsizetype>(MaxShownTextSize);
    QTest::newRow("Ctrl+V over everything")
        << ControlId::InputArea << 4 << 0 << Insertion::CtrlV << bound + 1;
    QTest::newRow("\"Вставить\" at the caret")
        << ControlId::InputArea << 1 << 1 << Insertion::PasteCommand << bound - 3;
    QTest::newRow("Ctrl+V into the output area")
        << ControlId::OutputArea << 4 << 4 << Insertion::CtrlV << bound - 3;
    QTest::newRow("an input method's text")
        << ControlId::InputArea << 2 << 2 << Insertion::InputMethod << bound - 3;
}

// Neither text area takes a text past 64 MiB from the user: the window keeps its texts, shows
// "Текст больше 64 МБ" once, and the copies, keystrokes and drops after it work and raise no
// box.
void NothingLostTest::insertionPastTheBoundIsRefused() {
    QFETCH(ControlId, area);
    QFETCH(int, caret);
    QFETCH(int, anchor);
    QFETCH(Insertion, insertion);
    QFETCH(qsizetype, length);
    WindowFixture f(WindowFixture::Dialogs::Real);
    const BoxAnswerer boxes;
    TextArea* const input = f.window.textArea(ControlId::InputArea);
    TextArea* const target = f.window.textArea(area);
    QTest::keyClicks(input, QStringLiteral("[xy]"));
    f.settle();
    target->setFocus();
    QTextCursor cursor = target->textCursor();
    cursor.setPosition(anchor);
    cursor.setPosition(caret, QTextCursor::KeepAnchor);
    target->setTextCursor(cursor);
    const AreaTexts before = AreaTexts::of(f.window);
    QCOMPARE(before.output, Text("[xy]"));

    insert(f, area, insertion, QString(length, u'p'));
    QCOMPARE(boxes.texts, QStringList{BoundMessage});
    QVERIFY(AreaTexts::of(f.window) == before);

    // What the user does next works and raises no box.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(target, Qt::Key_C, Qt::ControlModifier);
    input->setFocus();
    QTest::keyClick(input, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(input, QStringLiteral("z"));
    f.settle();
    QCOMPARE(f.window.controlText(ControlId::OutputArea), Text("[xy]z"));
    QFile small(pathOf("small.txt"));
    QVERIFY(small.open(QIODevice::WriteOnly) && small.write("dropped") == 7);
    small.close();
    dropOn(f, {small.fileName()});
    QCOMPARE(f.window.controlText(ControlId::OutputArea), Text("dropped"));
    QCOMPARE(boxes.texts, QStringList{BoundMessage});
}

QTEST_MAIN(NothingLostTest)
#include "nothinglost_test.moc"
