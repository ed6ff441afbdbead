// SPDX-License-Identifier: GPL-3.0-or-later
#include "charset/charsetfile.h"
#include "charsettestsupport.h"
#include "core/memorycontrols.h"
#include "core/presets.h"
#include "core/textprimitives.h"
#include "support/cellchecks.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <initializer_list>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace velmora;
using namespace std::string_view_literals;

namespace {

// The table and the cells as the Simple preset leaves them, with a folder for files.
class CharsetFileTest : public testing::Test {
protected:
    // Two equal pairs again: the tests change table and cells, while the simple pair stays as the
    // starting point that expectSimpleExcept builds on.
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        applyPreset(table, cells, PresetMode::Simple);
        applyPreset(simpleTable, simpleCells, PresetMode::Simple);
    }

    QString pathOf(const QString& name) const { return folder.filePath(name); }

    // Every slot as the Simple preset left it, except those named in `changed`.
    void expectSimpleExcept(const std::vector<std::pair<int, Text>>& changed) const {
        // Starts from a copy of the untouched table and lays the changes over it, so every slot
        // not named is checked for having stayed the same. The cells are then checked against the
        // table, which covers both with one list.
        SubstitutionTable expected = simpleTable;
        for (const auto& [index, text] : changed) {
            expected.setSlot(static_cast<std::size_t>(index), text);
        }
        // Compared slot by slot so that a failure names the slot.
        for (std::size_t i = 0; i < SubstitutionTable::SlotCount; ++i) {
            EXPECT_EQ(table.slot(i), expected.slot(i)) << "slot " << i;
        }
        EXPECT_EQ(firstCellNotMirroringSlot(table, cells), -1);
    }
    void expectUntouched() const { expectSimpleExcept({}); }

    QTemporaryDir folder;
    SubstitutionTable table;
    MemoryControls cells;
    SubstitutionTable simpleTable;
    MemoryControls simpleCells;
};

// Reads pairs of hex digits parted by one character, hence the step of 3. The last pair needs no
// separator: "0D 0A" has 5 characters, so i takes the values 0 and 3 and gives 2 bytes. Empty
// input gives an empty string, and std::stoi throws on a pair that does not begin with a number.
std::string hexBytes(std::string_view hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 3) {
        bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    }
    return bytes;
}

// Every line has 6 fixed bytes: three digits, "=", CR and LF. 256 lines make 1536. Of the entries,
// 253 are one byte long and the other three have 3, 4 and 4 bytes, which adds 264 and gives 1800.
TEST_F(CharsetFileTest, SimpleTableGivesItsExact1800Bytes) {
    std::string expected;
    for (int i = 0; i < 256; ++i) {
        // Three digits and the terminating NUL; i stays below 256, so nothing is cut.
        char index[4];
        std::snprintf(index, sizeof index, "%03d", i);
        // The preset gives slot 0 the text "{0}". Slots 10 and 13 hold a bare LF and CR, which
        // would break the line they stand on and are written as escapes instead. Every other slot
        // holds its own byte.
        const std::string entry = i == 0    ? "{0}"
                                  : i == 10 ? "[10]"
                                  : i == 13 ? "[13]"
                                            : std::string(1, static_cast<char>(i));
        expected += std::string(index) + "=" + entry + "\r\n";
    }
    const std::string bytes = charsetFileBytes(table);
    EXPECT_EQ(bytes.size(), 1800U);
    EXPECT_EQ(bytes, expected);
}

// Empty slots are written too, as bare "nnn=" lines: 256 times 6 bytes is 1536, and the last line
// begins at 255 times 6, which is 1530.
TEST_F(CharsetFileTest, EmptyTableGives1536BytesOfBareLines) {
    const std::string bytes = charsetFileBytes(SubstitutionTable{});
    EXPECT_EQ(bytes.size(), 1536U);
    EXPECT_EQ(bytes.substr(0, 12), "000=\r\n001=\r\n");
    EXPECT_EQ(bytes.substr(1530), "255=\r\n");
}

// A slot and its complete line in hex, CR LF included.
struct HexLineCase {
    int slot;
    std::string_view hex;
};

class SimpleTableLineTest : public CharsetFileTest,
                            public testing::WithParamInterface<HexLineCase> {};

TEST_P(SimpleTableLineTest, LineHasItsBytes) {
    const std::string bytes = charsetFileBytes(table);
    const std::string line = hexBytes(GetParam().hex);
    // Each line starts at the start of the file or right after the LF ending the one before.
    const std::string anchored = GetParam().slot == 0 ? line : "\n" + line;
    const auto found = bytes.find(anchored);
    ASSERT_NE(found, std::string::npos);
    // The first line has no LF before it to anchor the search, so its position is checked instead.
    if (GetParam().slot == 0) {
        EXPECT_EQ(found, 0U);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, SimpleTableLineTest,
                         testing::Values(HexLineCase{0, "30 30 30 3D 7B 30 7D 0D 0A"},
                                         HexLineCase{9, "30 30 39 3D 09 0D 0A"},
                                         HexLineCase{10, "30 31 30 3D 5B 31 30 5D 0D 0A"},
                                         HexLineCase{13, "30 31 33 3D 5B 31 33 5D 0D 0A"},
                                         HexLineCase{32, "30 33 32 3D 20 0D 0A"},
                                         HexLineCase{65, "30 36 35 3D 41 0D 0A"},
                                         HexLineCase{192, "31 39 32 3D C0 0D 0A"}));

// The bytes given to the reader and the slots that must then differ from the Simple preset. The
// name becomes the last part of the test's name, so it may hold only letters, digits and
// underscores. The bytes are string views made with the sv suffix because a plain C string would
// end at its first zero byte.
struct LinesCase {
    const char* name;
    std::string_view bytes;
    std::vector<std::pair<int, Text>> changed;
};

// GoogleTest finds this by the type of its argument, so it must stay in the same namespace as
// LinesCase. It keeps raw bytes out of the test output.
void PrintTo(const LinesCase& lines, std::ostream* os) {
    *os << lines.name;
}

class ApplyCharsetBytesTest : public CharsetFileTest,
                              public testing::WithParamInterface<LinesCase> {};

// A line ends at CR LF, a lone CR, a lone LF or a zero byte. A line without a readable index
// counts as slot 0 with empty text, so a blank line clears slot 0. Lines apply in order, so a
// later line for the same slot wins.
TEST_P(ApplyCharsetBytesTest, SetsTheNamedSlotsAndTheirCells) {
    applyCharsetBytes(GetParam().bytes, table, cells);
    expectSimpleExcept(GetParam().changed);
}

const Text Z("Z");
const Text Y("Y");

// In "065=Z\n\r066=Y\n\r" each LF ends a line and the CR after it ends an empty one, which clears
// slot 0. In "065=A\0B" the rest, "B", is a line of its own and does the same. "$41" is
// hexadecimal 65 and "%11" is binary 3; 256, 999 and -01 are out of range and skipped. "[10]"
// becomes LF only in slot 10 and stays text in slot 65. Blanks around an entry go and those inside
// stay. The zero byte literals are split so that "\0" does not swallow the digits after it.
INSTANTIATE_TEST_SUITE_P(
    Lines, ApplyCharsetBytesTest,
    testing::Values(
        LinesCase{"EmptyFile", ""sv, {}}, LinesCase{"OneLineWithoutEnding", "065=Z"sv, {{65, Z}}},
        LinesCase{"CrLf", "065=Z\r\n066=Y\r\n"sv, {{65, Z}, {66, Y}}},
        LinesCase{"LfOnly", "065=Z\n066=Y\n"sv, {{65, Z}, {66, Y}}},
        LinesCase{"CrOnly", "065=Z\r066=Y\r"sv, {{65, Z}, {66, Y}}},
        LinesCase{"LfCrLeavesEmptyLines", "065=Z\n\r066=Y\n\r"sv, {{65, Z}, {66, Y}, {0, Text()}}},
        LinesCase{"LoneCrLf", "\r\n"sv, {{0, Text()}}},
        LinesCase{"TwoCrs", "\r\r"sv, {{0, Text()}}},
        LinesCase{"BlankLineThenSlotZero", "\r\n000=Q\r\n"sv, {{0, Text("Q")}}},
        LinesCase{"ZeroBytesEndLines",
                  "065=Z\0"
                  "066=Y\0"sv,
                  {{65, Z}, {66, Y}}},
        LinesCase{"ZeroByteInsideEntry", "065=A\0B"sv, {{65, Text("A")}, {0, Text()}}},
        LinesCase{"LastLineWins", "065=Z\r\n066=Y\r\n065=Y\r\n"sv, {{65, Y}, {66, Y}}},
        LinesCase{"OutOfRangeSkipped", "256=Z\r\n999=Z\r\n-01=Z\r\n"sv, {}},
        LinesCase{"OtherBases", "$41=Z\r\n%11=Z\r\n"sv, {{65, Z}, {3, Z}}},
        LinesCase{"Escapes",
                  "010=[10]\r\n013=[13]\r\n065=[10]\r\n"sv,
                  {{10, Text("\n")}, {13, Text("\r")}, {65, Text("[10]")}}},
        LinesCase{"InnerBlanksKept", "065= a\tb = c  \r\n"sv, {{65, Text("a\tb = c")}}}),
    [](const testing::TestParamInfo<LinesCase>& info) { return info.param.name; });

// Cells that check, at each write, that the slot of the same index already holds the text.
class SlotFirstCells : public MemoryControls {
public:
    // Keeps a reference, so the table must outlive these cells and must be the very one that
    // applyCharsetBytes changes.
    explicit SlotFirstCells(const SubstitutionTable& table) : table_(table) {}
    // The check runs before the write is passed on, at the moment when anything listening to the
    // cell would look at the slot.
    void setControlText(ControlId id, const Text& text) override {
        EXPECT_EQ(table_.slot(id.cellIndex()), text) << "cell " << id.cellIndex();
        MemoryControls::setControlText(id, text);
    }

private:
    const SubstitutionTable& table_;
};

// The real check is inside SlotFirstCells. The lines cover the first and the last index, a slot
// being emptied and bytes above 0x7F.
TEST_F(CharsetFileTest, SlotIsSetBeforeItsCell) {
    SlotFirstCells orderedCells(table);
    applyCharsetBytes("065=Z\r\n000=\r\n255=\xFF\xFF\r\n"sv, table, orderedCells);
    // Proves that writes went through the checking override; if no cell were written, the test
    // would pass without having checked anything.
    EXPECT_EQ(orderedCells.controlText(ControlId::cell(255)), Text("\xFF\xFF"));
}

// Cells that run out of memory once `writesLeft` more writes have gone through.
class CellsThatRunOut : public MemoryControls {
public:
    // Throws once and then sets the counter to -1, from where it only goes further down and does
    // not meet 0 again. The writes that put the old texts back after the failure therefore
    // succeed.
    void setControlText(ControlId id, const Text& text) override {
        if (writesLeft == 0) {
            writesLeft = -1;
            throw std::bad_alloc();
        }
        --writesLeft;
        MemoryControls::setControlText(id, text);
    }

    // Negative means no limit, which lets a test fill the cells with a preset before it sets a
    // count.
    int writesLeft = -1;
};

TEST_F(CharsetFileTest, MemoryRunningOutHalfWayAppliesNothing) {
    CellsThatRunOut runningOut;
    // These cells start empty, so they need the preset as well before they can be compared with
    // the table.
    applyPreset(table, runningOut, PresetMode::Simple);
    const SubstitutionTable before = table;
    // The first cell write goes through and the second throws, which leaves one change to be taken
    // back in both the slot and its cell.
    runningOut.writesLeft = 1;
    EXPECT_THROW(applyCharsetBytes("065=Z\r\n066=Y\r\n"sv, table, runningOut), std::bad_alloc);
    EXPECT_EQ(table, before);
    EXPECT_EQ(firstCellNotMirroringSlot(table, runningOut), -1);
}

// An entry of 8 MiB, handed over directly and not through a file. It must not be cut, and the line
// after it must still be found.
TEST_F(CharsetFileTest, MultiMegabyteLineIsReadWhole) {
    const std::string entry(8 * 1024 * 1024, 'x');
    applyCharsetBytes("065=" + entry + "\r\n066=Y", table, cells);
    expectSimpleExcept({{65, Text(entry)}, {66, Y}});
}

TEST_F(CharsetFileTest, WrittenFileHoldsTheTableBytes) {
    const QString path = pathOf(QStringLiteral("simple.charset"));
    ASSERT_TRUE(writeCharsetFile(path, table));
    EXPECT_EQ(readBytes(path), charsetFileBytes(table));
}

TEST_F(CharsetFileTest, WritingReplacesALongerFileWhole) {
    const QString path = pathOf(QStringLiteral("old.charset"));
    // Longer than the 1800 bytes of the table, so a write that did not shorten the file would
    // leave a tail of "o" behind.
    writeBytes(path, std::string(5000, 'o'));
    ASSERT_TRUE(writeCharsetFile(path, table));
    EXPECT_EQ(readBytes(path), charsetFileBytes(table));
}

// The text put into a slot and the text expected there after writing and reading. Both are C
// strings, so neither can hold a zero byte.
struct RoundTripCase {
    int slot;
    const char* written;
    const char* readBack;
};

// Spaces around text are lost, so "  x y  " comes back as "x y", but an entry of nothing but
// spaces is kept, as slot 31 shows. A lone LF or CR is written as "[10]" or "[13]" in any slot,
// yet only slots 10 and 13 turn that back into the byte. An LF in slot 65 therefore returns as the
// four characters "[10]".
TEST_F(CharsetFileTest, RoundTripKeepsSlotsButTrimsSpacesAroundTextAndEscapesLoneBreaks) {
    const std::vector<RoundTripCase> cases{
        {9, "\t", "\t"},
        {10, "\n", "\n"},
        {13, "\r", "\r"},
        {32, " ", " "},
        {31, "   ", "   "},
        {33, "  x y  ", "x y"},
        {34, "a=b\tc", "a=b\tc"},
        {65, "\n", "[10]"},
        {66, "\r", "[13]"},
        {67, "[10]", "[10]"},
        {192, "\xC0\xFF", "\xC0\xFF"},
        {255, "", ""},
    };
    for (const auto& c : cases) {
        table.setSlot(static_cast<std::size_t>(c.slot), Text(c.written));
    }
    const QString path = pathOf(QStringLiteral("round.charset"));
    ASSERT_TRUE(writeCharsetFile(path, table));

    SubstitutionTable readTable;
    MemoryControls readCells;
    ASSERT_TRUE(readCharsetFile(path, readTable, readCells));
    // Begins as a copy of what was written, so slots without a case of their own must come back
    // unchanged.
    SubstitutionTable expected = table;
    for (const auto& c : cases) {
        expected.setSlot(static_cast<std::size_t>(c.slot), Text(c.readBack));
    }
    for (std::size_t i = 0; i < SubstitutionTable::SlotCount; ++i) {
        EXPECT_EQ(readTable.slot(i), expected.slot(i)) << "slot " << i;
    }
    EXPECT_EQ(firstCellNotMirroringSlot(readTable, readCells), -1);
}

// The file form cannot tell the two apart: slot 10 holding the characters "[10]" and slot 10
// holding an LF both give the line "010=[10]", and reading takes it as LF.
TEST_F(CharsetFileTest, SlotTenHoldingItsEscapeComesBackAsLineFeed) {
    table.setSlot(10, Text("[10]"));
    applyCharsetBytes(charsetFileBytes(table), table, cells);
    EXPECT_EQ(table.slot(10), Text("\n"));
}

// A file naming one slot changes that slot alone. Reading does not clear the other 255 first.
TEST_F(CharsetFileTest, ReadingMergesIntoTheTable) {
    const QString path = pathOf(QStringLiteral("one.charset"));
    writeBytes(path, "065=Z\r\n");
    EXPECT_TRUE(readCharsetFile(path, table, cells));
    expectSimpleExcept({{65, Z}});
}

TEST_F(CharsetFileTest, MissingFileOrFolderCannotBeOpened) {
    const QString missing = pathOf(QStringLiteral("none.charset"));
    const Result missingRead = readCharsetFile(missing, table, cells);
    ASSERT_FALSE(missingRead);
    // Compares the whole failure, so the file's name and the errno are checked together with the
    // kind.
    EXPECT_EQ(missingRead.failure(),
              Failure(FailureKind::CannotOpen, QFile::encodeName(missing).toStdString(), ENOENT));
    const Result folderRead = readCharsetFile(folder.path(), table, cells);
    ASSERT_FALSE(folderRead);
    EXPECT_EQ(folderRead.failure(),
              Failure(FailureKind::CannotOpen, QFile::encodeName(folder.path()).toStdString()));
    expectUntouched();
}

TEST_F(CharsetFileTest, FileThatOpensButCannotBeReadChangesNothing) {
    // Offset 0 of a process's memory is never mapped: it opens, and every read fails.
    const QString memory = QStringLiteral("/proc/self/mem");
    // The path exists only where a proc file system is mounted, so the test is skipped elsewhere.
    if (!QFile::exists(memory)) {
        GTEST_SKIP() << "no /proc";
    }
    const Result read = readCharsetFile(memory, table, cells);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.failure(), Failure(FailureKind::ReadFailed, "/proc/self/mem", EIO));
    expectUntouched();
}

// A file at or beyond one of the reading's bounds: its bytes, and the size a sparse tail
// (zero bytes that take no disk) stretches it to, when that is larger.
struct BoundCase {
    const char* name;
    std::string bytes;
    // 0 leaves the file at the length of its bytes.
    std::size_t sparseSize;
    // Nothing for a file that is read.
    std::optional<FailureKind> failure;
    // Empty for a refused file, since a refusal must leave every slot alone, those of its good
    // lines included.
    std::vector<std::pair<int, Text>> changed;
};

void PrintTo(const BoundCase& bound, std::ostream* os) {
    *os << bound.name;
}

class ReadBoundsTest : public CharsetFileTest, public testing::WithParamInterface<BoundCase> {};

// Accepted and refused files end in the same slot check, so a refusal is tested for having no
// effect and not just for its kind.
TEST_P(ReadBoundsTest, AFileBeyondABoundChangesNothing) {
    const QString path = pathOf(QStringLiteral("bounds.charset"));
    writeBytes(path, GetParam().bytes);
    // Only ever lengthens the file: resizing to a smaller value, such as the 0 of most cases,
    // would cut off the bytes just written.
    if (GetParam().sparseSize > GetParam().bytes.size()) {
        ASSERT_TRUE(QFile::resize(path, static_cast<qint64>(GetParam().sparseSize)));
    }
    const Result read = readCharsetFile(path, table, cells);
    if (GetParam().failure) {
        ASSERT_FALSE(read);
        EXPECT_EQ(read.failure(),
                  Failure(*GetParam().failure, QFile::encodeName(path).toStdString()));
    } else {
        EXPECT_TRUE(read);
    }
    expectSimpleExcept(GetParam().changed);
}

// The longest entry that is accepted, and below it one that is a single byte too long.
const std::string cellFull(MaxCellTextSize, 'x');
const std::string cellOver(MaxCellTextSize + 1, 'x');

// The entry bound counts the text after its outer spaces are trimmed, and only for an index that
// names a slot: the overlong line of index 256 is skipped like any other. With "065=Z" ahead of an
// overlong entry for 66, slot 65 must not change either. The last case holds only 7 bytes of text
// and is refused for its stretched size alone.
INSTANTIATE_TEST_SUITE_P(Bounds, ReadBoundsTest,
                         testing::Values(BoundCase{"EntryAtTheCellBound",
                                                   "065=" + cellFull + "\r\n066=Y",
                                                   0,
                                                   std::nullopt,
                                                   {{65, Text(cellFull)}, {66, Y}}},
                                         BoundCase{"SpacesAroundAnEntryDoNotCount",
                                                   "065=  " + cellFull + "   \r\n",
                                                   0,
                                                   std::nullopt,
                                                   {{65, Text(cellFull)}}},
                                         BoundCase{"EntryOneByteOverAfterGoodLines",
                                                   "065=Z\r\n066=" + cellOver + "\r\n067=Y",
                                                   0,
                                                   FailureKind::EntryTooLong,
                                                   {}},
                                         BoundCase{"OverlongLineOfASkippedIndex",
                                                   "256=" + cellOver + "\r\n065=Z",
                                                   0,
                                                   std::nullopt,
                                                   {{65, Z}}},
                                         BoundCase{"FileOneByteOverItsBound",
                                                   "065=Z\r\n",
                                                   MaxCharsetFileSize + 1,
                                                   FailureKind::FileTooLarge,
                                                   {}}),
                         [](const testing::TestParamInfo<BoundCase>& info) {
                             return info.param.name;
                         });

TEST_F(CharsetFileTest, CannotCreateInAMissingFolder) {
    const QString path = pathOf(QStringLiteral("gone/set.charset"));
    const Result written = writeCharsetFile(path, table);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.failure().kind, FailureKind::CannotCreate);
    EXPECT_EQ(written.failure().subject, QFile::encodeName(path).toStdString());
    // Only checks that there is a reason, not its wording, which comes from the system.
    EXPECT_NE(written.failure().reason, "");
    EXPECT_FALSE(QFile::exists(path));
}

// The parent in the path is a regular file. The write must fail without replacing or emptying it.
TEST_F(CharsetFileTest, CannotCreateBelowARegularFile) {
    const QString notAFolder = pathOf(QStringLiteral("plain"));
    writeBytes(notAFolder, "keep");
    EXPECT_FALSE(writeCharsetFile(notAFolder + QStringLiteral("/set.charset"), table));
    EXPECT_EQ(readBytes(notAFolder), "keep");
}

// Caps the size of any file this process writes, as a nearly full disk does; root too.
class FileSizeCap {
public:
    // Going over the limit raises SIGXFSZ, which by default ends the process, so the signal is
    // ignored before the limit is set. The write then fails with an error instead. Only the soft
    // limit is lowered, because a process without privileges could not raise the hard one again.
    explicit FileSizeCap(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit capped = saved_;
        capped.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &capped);
    }
    // Lifts the limit before it restores the handler, so the cap is never in force while the
    // signal could end the process.
    ~FileSizeCap() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    // A copy would restore the limit and the handler a second time when destroyed.
    FileSizeCap(const FileSizeCap&) = delete;
    FileSizeCap& operator=(const FileSizeCap&) = delete;

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

// A failed write must leave the old file whole, which means the new content cannot go straight
// into it.
TEST_F(CharsetFileTest, WriteFailureLeavesTheOldFileAndNoLeftovers) {
    const QString path = pathOf(QStringLiteral("kept.charset"));
    writeBytes(path, "065=old\r\n");
    SubstitutionTable large = table;
    large.setSlot(65, Text(std::string(100'000, 'x')));
    // A small file fails when its buffer is flushed, a large one while it is written.
    for (const SubstitutionTable* written : {&table, &large}) {
        // Lives for one round of the loop, so the limit is lifted before the next round and before
        // the checks below. 1000 bytes is less than either table needs: the small one takes 1800
        // and the large one 101799.
        const FileSizeCap cap(1000);
        const Result failed = writeCharsetFile(path, *written);
        ASSERT_FALSE(failed);
        EXPECT_NE(failed.failure().reason, "") << "the reason of the failed write";
    }
    EXPECT_EQ(readBytes(path), "065=old\r\n");
    // Lists hidden files as well, so that a temporary file left by the failed write would be found
    // under a dotted name too.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("kept.charset")});
}

class CharsetPathTest : public CharsetFileTest, public testing::WithParamInterface<QString> {};

TEST_P(CharsetPathTest, WritesAndReadsUnderThePathAsGiven) {
    const QString path = pathOf(GetParam());
    // Writing does not create folders, so the ones in the path have to be made first.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    ASSERT_TRUE(writeCharsetFile(path, table));
    EXPECT_EQ(readBytes(path), charsetFileBytes(table));

    SubstitutionTable readTable;
    MemoryControls readCells;
    ASSERT_TRUE(readCharsetFile(path, readTable, readCells));
    // The table read into starts empty, so this byte can only have come from the file.
    EXPECT_EQ(readTable.slot(192), Text("\xC0"));
}

// Used three times in one path, which makes its part below the temporary folder 320 characters
// long, while each single name stays under the 255 bytes that common file systems allow.
const QString longFolder(100, QLatin1Char('d'));

// One path has Cyrillic letters and spaces in both folder and file name; the other is long as a
// whole.
INSTANTIATE_TEST_SUITE_P(Names, CharsetPathTest,
                         testing::Values(QString::fromUtf8("Мои наборы/КОИ 7 набор.charset"),
                                         longFolder + QStringLiteral("/") + longFolder +
                                             QStringLiteral("/") + longFolder +
                                             QStringLiteral("/long name.charset")));

} // namespace
