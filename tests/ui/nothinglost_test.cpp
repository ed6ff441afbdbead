// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/controlids.h"
#include "core/texttoolarge.h"
#include "support/fifo.h"
#include "windowfixture.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <string>

using namespace velmora;

namespace {

const QString MemoryMessage = QStringLiteral("Недостаточно памяти");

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

} // namespace

// What the window does with files that are no regular files and with texts too large to hold:
// it neither waits nor dies, and it keeps the texts and the table it had.
class NothingLostTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }
    void fifoDropChangesNothing();
    void fifoOpenShowsTheReadingMessage();
    void oversizedDropShowsTheMemoryBox();
    void pasteIntoACellThatCannotBeConvertedGoesBack();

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

void NothingLostTest::oversizedDropShowsTheMemoryBox() {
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
    QCOMPARE(text, MemoryMessage);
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
    QCOMPARE(f.scripted.messages[0].text, MemoryMessage);
    QCOMPARE(before.output, before.input);
    QCOMPARE(f.window.controlText(65), Text("A"));
    QCOMPARE(f.table.slot(65), Text("A"));
    QVERIFY(AreaTexts::of(f.window) == before);
}

QTEST_MAIN(NothingLostTest)
#include "nothinglost_test.moc"
