// SPDX-License-Identifier: GPL-3.0-or-later
#include "charset/charsetcommands.h"
#include "charset/charsetfile.h"
#include "charsettestsupport.h"
#include "core/memorycontrols.h"
#include "core/presets.h"
#include "support/cellchecks.h"
#include "support/fifo.h"
#include "support/scriptedcommanddialogs.h"
#include "support/textprinter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

using namespace velmora;

namespace {

// The Simple table and its cells, the fake dialogs, and a folder that is also the working
// directory, so that nothing written by mistake to a relative name goes unseen.
class CharsetCommandsTest : public testing::Test {
protected:
    // Both pairs start from the same preset. The tests work on table and cells and leave the
    // simple pair alone, so that it can serve as the picture of the state before.
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QDir::setCurrent(folder.path()));
        applyPreset(table, cells, PresetMode::Simple);
        applyPreset(simpleTable, simpleCells, PresetMode::Simple);
    }
    // Leaves the temporary folder before the fixture's members are destroyed, so that it is not
    // the working directory when QTemporaryDir removes it.
    void TearDown() override { QDir::setCurrent(startFolder); }

    QString pathOf(const QString& name) const { return folder.filePath(name); }
    // Takes in folders and hidden entries too, so a leftover under a dotted name shows up when a
    // test compares the whole list.
    QStringList filesInFolder() const {
        return QDir(folder.path())
            .entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    // The table is compared with its starting state and the cells with the table. The second check
    // is needed because a cell changed without its slot would leave the tables equal; -1 means
    // that no cell differs from its slot.
    void expectTableAndCellsUntouched() const {
        EXPECT_EQ(table, simpleTable);
        EXPECT_EQ(firstCellNotMirroringSlot(table, cells), -1);
    }
    // A failure of `kind` that names `name` and gives the system's reason `systemError`.
    static void expectFailure(const Result& result, FailureKind kind, const QString& name,
                              int systemError) {
        // A fatal assertion leaves only this helper, not the test that called it. It has to come
        // first because the lines below read failure(), which a successful result does not have.
        ASSERT_FALSE(result) << name.toStdString();
        EXPECT_EQ(result.failure().kind, kind);
        EXPECT_EQ(result.failure().subject, QFile::encodeName(name).toStdString());
        EXPECT_EQ(result.failure().systemError, systemError);
    }

    // Read while the fixture is constructed, which is before SetUp changes the working directory.
    const QString startFolder = QDir::currentPath();
    QTemporaryDir folder;
    SubstitutionTable table;
    MemoryControls cells;
    SubstitutionTable simpleTable;
    MemoryControls simpleCells;
    ScriptedCommandDialogs dialogs;
};

// No file name is scripted, so the dialog answers as if cancelled. Cancelling counts as success:
// the command returns a true result after asking exactly once.
TEST_F(CharsetCommandsTest, CancelledSaveWritesAndShowsNothing) {
    EXPECT_TRUE(saveSet(table, dialogs));
    EXPECT_EQ(dialogs.saveQuestions, 1);
    EXPECT_TRUE(filesInFolder().isEmpty());
}

// The name the dialog answers with, and the name of the one file that must then exist. Both are
// UTF-8.
struct SaveNameCase {
    const char* answer;
    const char* written;
};

class SaveNameTest : public CharsetCommandsTest,
                     public testing::WithParamInterface<SaveNameCase> {};

TEST_P(SaveNameTest, WritesTheTableUnderTheExtendedName) {
    dialogs.fileNames = {pathOf(QString::fromUtf8(GetParam().answer))};
    EXPECT_TRUE(saveSet(table, dialogs));
    // Comparing the whole listing checks the name and also that no second file, such as one
    // without the extension, was left beside it.
    EXPECT_EQ(filesInFolder(), QStringList{QString::fromUtf8(GetParam().written)});
    EXPECT_EQ(readBytes(pathOf(QString::fromUtf8(GetParam().written))), charsetFileBytes(table));
}

// The extension is added to the end and replaces nothing, so koi7.txt becomes koi7.txt.charset. A
// name that already ends in it is kept, whatever the case of its letters: koi7.CHARSET stays as it
// is.
INSTANTIATE_TEST_SUITE_P(Names, SaveNameTest,
                         testing::Values(SaveNameCase{"koi7", "koi7.charset"},
                                         SaveNameCase{"koi7.txt", "koi7.txt.charset"},
                                         SaveNameCase{"koi7.CHARSET", "koi7.CHARSET"},
                                         SaveNameCase{"мой набор", "мой набор.charset"}));

TEST_F(CharsetCommandsTest, SaveReplacesAnExistingFileWithoutAQuestion) {
    writeBytes(pathOf(QStringLiteral("koi7.charset")), "old");
    dialogs.fileNames = {pathOf(QStringLiteral("koi7"))};
    EXPECT_TRUE(saveSet(table, dialogs));
    EXPECT_EQ(readBytes(pathOf(QStringLiteral("koi7.charset"))), charsetFileBytes(table));
}

TEST_F(CharsetCommandsTest, SaveThatCannotCreateNamesTheExtendedName) {
    writeBytes(pathOf(QStringLiteral("plain")), "keep");
    // Two ways for the parent folder to be unusable: "gone" does not exist, and "plain" is a
    // regular file standing where a folder is needed.
    const QString answers[] = {pathOf(QStringLiteral("gone/koi7")),
                               pathOf(QStringLiteral("plain/koi7"))};
    for (const QString& answer : answers) {
        dialogs.fileNames = {answer};
        const Result saved = saveSet(table, dialogs);
        expectFailure(saved, FailureKind::CannotCreate, answer + QStringLiteral(".charset"), 0);
        // The file gives no errno, only its reason in words.
        EXPECT_NE(saved ? "" : saved.failure().reason, "");
    }
    // The file used as a folder must keep its content, and a failed save must not touch the table
    // either.
    EXPECT_EQ(readBytes(pathOf(QStringLiteral("plain"))), "keep");
    expectTableAndCellsUntouched();
}

TEST_F(CharsetCommandsTest, CancelledOpenChangesAndShowsNothing) {
    EXPECT_TRUE(openSet(table, cells, dialogs));
    EXPECT_EQ(dialogs.openQuestions, 1);
    expectTableAndCellsUntouched();
}

TEST_F(CharsetCommandsTest, OpenReadsTheNameAsChosenIntoSlotsAndCells) {
    writeBytes(pathOf(QStringLiteral("set.txt")), "065=Z\r\n");
    // A decoy: if opening added the extension as saving does, this file would be read and slot 66
    // would become "Y" while slot 65 kept its preset text.
    writeBytes(pathOf(QStringLiteral("set.txt.charset")), "066=Y\r\n");
    dialogs.fileNames = {pathOf(QStringLiteral("set.txt"))};
    EXPECT_TRUE(openSet(table, cells, dialogs));
    SubstitutionTable expected = simpleTable;
    expected.setSlot(65, Text("Z"));
    EXPECT_EQ(table, expected);
    EXPECT_EQ(firstCellNotMirroringSlot(table, cells), -1);
}

// An empty file holds no line at all. That differs from a file holding one blank line, which
// clears slot 0.
TEST_F(CharsetCommandsTest, OpeningAnEmptyFileChangesAndShowsNothing) {
    writeBytes(pathOf(QStringLiteral("empty.charset")), "");
    dialogs.fileNames = {pathOf(QStringLiteral("empty.charset"))};
    EXPECT_TRUE(openSet(table, cells, dialogs));
    expectTableAndCellsUntouched();
}

TEST_F(CharsetCommandsTest, OpenThatCannotReadNamesTheNameAsChosen) {
    struct Unreadable {
        QString answer;
        FailureKind kind;
        int systemError;
    };
    // Missing, a folder (no reason: it opens, but is no file), and a file that opens but fails
    // every read.
    const Unreadable answers[] = {{pathOf(QStringLiteral("none")), FailureKind::CannotOpen, ENOENT},
                                  {folder.path(), FailureKind::CannotOpen, 0},
                                  {QStringLiteral("/proc/self/mem"), FailureKind::ReadFailed, EIO}};
    for (const Unreadable& unreadable : answers) {
        dialogs.fileNames = {unreadable.answer};
        expectFailure(openSet(table, cells, dialogs), unreadable.kind, unreadable.answer,
                      unreadable.systemError);
    }
    expectTableAndCellsUntouched();
}

TEST_F(CharsetCommandsTest, SavedSetOpensIntoAnotherTable) {
    // Two bytes above 0x7F, to show that the text is stored as raw bytes and not converted on the
    // way.
    table.setSlot(65, Text("\xC0\xC1"));
    const QString name = pathOf(QString::fromUtf8("Мои наборы КОИ 7"));
    dialogs.fileNames = {name};
    ASSERT_TRUE(saveSet(table, dialogs));

    SubstitutionTable opened;
    MemoryControls openedCells;
    // Saving added the extension to the name, but opening takes names as they are, so it has to be
    // spelled out here.
    dialogs.fileNames = {name + QStringLiteral(".charset")};
    EXPECT_TRUE(openSet(opened, openedCells, dialogs));
    EXPECT_EQ(opened.slot(65), Text("\xC0\xC1"));
    // A slot holding a single space keeps it, although spaces around other text are trimmed on
    // reading.
    EXPECT_EQ(opened.slot(32), Text(" "));
    EXPECT_EQ(firstCellNotMirroringSlot(opened, openedCells), -1);
}

// Every preset's table comes back whole: the slots that hold a space keep it.
TEST_F(CharsetCommandsTest, PresetTablesComeBackWhole) {
    for (const PresetMode mode :
         {PresetMode::Simple, PresetMode::StripControls, PresetMode::StripControlsKeepBreaks}) {
        applyPreset(table, cells, mode);
        // The answers are used up in order: the first goes to the save question, the second to the
        // open question.
        dialogs.fileNames = {pathOf(QStringLiteral("preset")),
                             pathOf(QStringLiteral("preset.charset"))};
        ASSERT_TRUE(saveSet(table, dialogs));

        // A fresh table for every preset, so that nothing left over from the one before can stand
        // in for a slot the file failed to bring.
        SubstitutionTable opened;
        MemoryControls openedCells;
        EXPECT_TRUE(openSet(opened, openedCells, dialogs));
        for (std::size_t i = 0; i < SubstitutionTable::SlotCount; ++i) {
            EXPECT_EQ(opened.slot(i), table.slot(i))
                << "preset " << static_cast<int>(mode) << ", slot " << i;
        }
        EXPECT_EQ(firstCellNotMirroringSlot(opened, openedCells), -1);
    }
}

// A FIFO would block the open until a writer comes: it is refused like a missing file.
TEST_F(CharsetCommandsTest, OpeningAFifoFailsAsCannotOpen) {
    const QString fifo = pathOf(QStringLiteral("fifo.charset"));
    const Fifo made(QFile::encodeName(fifo).toStdString());
    // Without this check, a FIFO that could not be made would look like a missing file, and the
    // test would fail for the wrong reason.
    ASSERT_TRUE(made.made());
    dialogs.fileNames = {fifo};
    // The expected system error is 0, as for a folder, while a missing file gives ENOENT.
    expectFailure(openSet(table, cells, dialogs), FailureKind::CannotOpen, fifo, 0);
    expectTableAndCellsUntouched();
}

} // namespace
