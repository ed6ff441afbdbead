// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/controlids.h"
#include "core/memorycontrols.h"
#include "core/presets.h"
#include "core/textprimitives.h"
#include "core/texttoolarge.h"
#include "reshape/droppedfileimport.h"
#include "support/fifo.h"
#include "support/textprinter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace velmora;
using namespace std::string_view_literals;

namespace {

// Follows a dropped file through its two conversions: its bytes go through the cell texts into the
// input area, and that input goes through the table's slots into the output area. The fixture
// holds a temporary folder, the table and in-memory controls, and fills both areas beforehand so
// that a refused drop can be seen to leave them alone. Suites for content, unreadable paths and
// size limits run the whole import. The later ones call readImportText with a device that
// misreports its size, and compare importBytes with a plain reference loop.
class DroppedFileImportTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        applyPreset(table_, controls_, PresetMode::Simple);
        // The two texts differ, so converting the old input after a refused drop would show as a
        // changed output.
        controls_.setControlText(ControlId::InputArea, Text("old"));
        controls_.setControlText(ControlId::OutputArea, Text("stale"));
    }

    // As the user's edit of a cell does: cells 1 to 255 are copied into their slot.
    void editCell(std::size_t index, const char* text) {
        controls_.setControlText(ControlId::cell(index), Text(text));
        // For index 0 only the shown text changes; slot 0 keeps what the preset gave it.
        if (index != 0) {
            table_.setSlot(index, Text(text));
        }
    }

    QString pathOf(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

    // Uses EXPECT because ASSERT can't be used in a function that returns a value. The file closes
    // as the function returns, so its bytes are written out before an import reads them.
    QString writeFile(const char* name, std::string_view bytes) const {
        QFile file(pathOf(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(bytes.data(), static_cast<qint64>(bytes.size())),
                  static_cast<qint64>(bytes.size()));
        return file.fileName();
    }

    Result drop(const QStringList& paths) { return importDroppedFile(paths, table_, controls_); }

    Text input() const { return controls_.controlText(ControlId::InputArea); }
    Text output() const { return controls_.controlText(ControlId::OutputArea); }

    QTemporaryDir dir_;
    SubstitutionTable table_;
    MemoryControls controls_;
};

// The edits are pairs of cell number and text. The file's bytes are a string_view made from an sv
// literal, so zero bytes count: "\0A\0"sv has three bytes, where a plain C string would end at the
// first.
struct ImportCase {
    const char* name;
    PresetMode preset;
    std::vector<std::pair<int, const char*>> cellEdits;
    std::string_view fileBytes;
    const char* expectedInput;
    const char* expectedOutput;

    friend void PrintTo(const ImportCase& c, std::ostream* os) { *os << c.name; }
};

class ImportContentTest : public DroppedFileImportTest,
                          public testing::WithParamInterface<ImportCase> {};

TEST_P(ImportContentTest, InputThroughCellsOutputThroughTable) {
    const ImportCase& c = GetParam();
    // Replaces the Simple preset from SetUp; the edits must follow it, as they are changes to the
    // case's own preset.
    applyPreset(table_, controls_, c.preset);
    for (const auto& [id, text] : c.cellEdits) {
        editCell(id, text);
    }
    EXPECT_TRUE(drop({writeFile("dropped.bin", c.fileBytes)}));
    EXPECT_EQ(input(), Text(c.expectedInput));
    EXPECT_EQ(output(), Text(c.expectedOutput));
}

// Cells can act twice, once on the file and once on the input. With A empty and B as "AC", the
// file "ABA" gives the input "AC", whose A then vanishes, leaving "C". Line breaks skip the first
// step but not the second: with 13 as "x" and 10 as "yy", the input stays "\r\n\r" and the output
// is "xyyx".
INSTANTIATE_TEST_SUITE_P(
    Cases, ImportContentTest,
    testing::Values(ImportCase{"WorkedExample",
                               PresetMode::Simple,
                               {},
                               "\x41\x00\x0D\x0A\x42\xFF"sv,
                               "A{0}\r\nB\xFF",
                               "A{0}\r\nB\xFF"},
                    // Cell 0's edit never reaches slot 0, yet the import shows it.
                    ImportCase{"ZeroBytesEditedCellZero",
                               PresetMode::Simple,
                               {{0, "nul"}},
                               "\0A\0"sv,
                               "nulAnul",
                               "nulAnul"},
                    ImportCase{"EmptyAndSeveralCharacterCells",
                               PresetMode::Simple,
                               {{'A', ""}, {'B', "AC"}},
                               "ABA"sv,
                               "AC",
                               "C"},
                    ImportCase{"BreaksKeptUnderStripControls",
                               PresetMode::StripControls,
                               {},
                               "A\r\nB\r\n"sv,
                               "A\r\nB\r\n",
                               "A  B  "},
                    ImportCase{"BreaksKeptWhateverTheirCells",
                               PresetMode::Simple,
                               {{13, "x"}, {10, "yy"}},
                               "\r\n\r"sv,
                               "\r\n\r",
                               "xyyx"},
                    ImportCase{
                        "OneByteCarriageReturn", PresetMode::Simple, {}, "\r"sv, "\r", "\r"}),
    [](const testing::TestParamInfo<ImportCase>& info) { return info.param.name; });

// Names are relative to the temporary folder. Only the first one decides the outcome; an empty
// list is a case of its own.
struct UnreadableCase {
    const char* name;
    std::vector<const char*> dropped;
    // The system's reason the first file does not open.
    int systemError;

    friend void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }
};

class UnreadableDropTest : public DroppedFileImportTest,
                           public testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableDropTest, ChangesNothingAndConvertsNothing) {
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("folder")));
    // A readable file second in the list shows that the import does not fall back to the next path
    // when the first fails.
    writeFile("readable.txt", "R");
    QStringList paths;
    for (const char* name : GetParam().dropped) {
        paths << pathOf(name);
    }
    const Result dropped = drop(paths);
    ASSERT_FALSE(dropped);
    // The failure carries the first path in the file system's encoding, or an empty string when
    // nothing was dropped.
    const std::string first = paths.isEmpty() ? "" : QFile::encodeName(paths.first()).toStdString();
    EXPECT_EQ(dropped.failure(), Failure(FailureKind::CannotOpen, first, GetParam().systemError));
    EXPECT_EQ(input(), Text("old"));
    EXPECT_EQ(output(), Text("stale"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableDropTest,
    testing::Values(UnreadableCase{"MissingPath", {"missing.txt"}, ENOENT},
                    // A folder opens: only its kind is wrong, for which the system has no reason.
                    UnreadableCase{"FolderFirstOfSeveral", {"folder", "readable.txt"}, 0},
                    UnreadableCase{"EmptyList", {}, 0}),
    [](const testing::TestParamInfo<UnreadableCase>& info) { return info.param.name; });

// A FIFO would block the open until a writer comes, and the reads until it goes.
TEST_F(DroppedFileImportTest, FifoChangesNothingAndConvertsNothing) {
    const Fifo fifo(QFile::encodeName(pathOf("fifo")).toStdString());
    ASSERT_TRUE(fifo.made());
    // The list is built before the drop, so the readable file already exists when the FIFO is
    // refused.
    const Result dropped = drop({pathOf("fifo"), writeFile("readable.txt", "R")});
    ASSERT_FALSE(dropped);
    EXPECT_EQ(dropped.failure().kind, FailureKind::CannotOpen);
    EXPECT_EQ(input(), Text("old"));
    EXPECT_EQ(output(), Text("stale"));
}

// Files whose texts would exceed what a text area takes, made sparse so that they cost no disk.
// Their zero bytes go through cell 0 into the input, whose "A"s go through slot 65.
struct OversizedCase {
    const char* name;
    qint64 fileSize;
    const char* cellZero;
    std::size_t slotALength;
    bool imported;

    friend void PrintTo(const OversizedCase& c, std::ostream* os) { *os << c.name; }
};

class OversizedDropTest : public DroppedFileImportTest,
                          public testing::WithParamInterface<OversizedCase> {};

TEST_P(OversizedDropTest, IsRefusedBeforeItIsBuilt) {
    const OversizedCase& c = GetParam();
    QFile file(pathOf("large.bin"));
    // Growing the file with resize writes no data; the new part reads as zero bytes.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(c.fileSize));
    file.close();
    editCell(0, c.cellZero);
    editCell('A', std::string(c.slotALength, 'a').c_str());
    if (c.imported) {
        EXPECT_TRUE(drop({file.fileName()}));
        // Each zero byte becomes one copy of cell 0's text, so the length is a plain product.
        EXPECT_EQ(input().size(), static_cast<std::size_t>(c.fileSize) * std::strlen(c.cellZero));
        return;
    }
    // Too large a text is reported by an exception, not by a failed Result, and it must be thrown
    // before either area is written.
    EXPECT_THROW(static_cast<void>(drop({file.fileName()})), TextTooLarge);
    EXPECT_EQ(input(), Text("old"));
    EXPECT_EQ(output(), Text("stale"));
}

// Signed like the file sizes it is compared and combined with in the cases.
constexpr auto MaxSize = static_cast<qint64>(MaxShownTextSize);

// MaxSize itself is allowed and one byte more is not. MaxSize / 3 + 1 zero bytes shown as "{0}"
// come to one to three characters too many. In the last case 1024 copies of about a thousandth of
// the limit make roughly 1.024 times the limit, though file and input are small.
INSTANTIATE_TEST_SUITE_P(
    Cases, OversizedDropTest,
    testing::Values(OversizedCase{"FileOneByteTooLarge", MaxSize + 1, "z", 1, false},
                    OversizedCase{"FileAtTheBound", MaxSize, "z", 1, true},
                    OversizedCase{"InputTextTooLarge", MaxSize / 3 + 1, "{0}", 1, false},
                    // The file and its input fit; the conversion of that input does not.
                    OversizedCase{"OutputTextTooLarge", 1024, "A", MaxShownTextSize / 1000, false}),
    [](const testing::TestParamInfo<OversizedCase>& info) { return info.param.name; });

// The missing third path does no harm, as paths after the first have no part in the result.
TEST_F(DroppedFileImportTest, OnlyTheFirstOfSeveralFiles) {
    EXPECT_TRUE(
        drop({writeFile("first.txt", "1"), writeFile("second.txt", "2"), pathOf("missing.txt")}));
    EXPECT_EQ(input(), Text("1"));
    EXPECT_EQ(output(), Text("1"));
}

TEST_F(DroppedFileImportTest, EmptyFileKeepsInputAndBringsOutputUpToDate) {
    controls_.setControlText(ControlId::InputArea, Text("AB"));
    // Changes the slot alone, so the output is out of date until the drop. An empty file does not
    // clear the input but still has it converted: "AB" becomes "aB".
    table_.setSlot('A', Text("a"));
    EXPECT_TRUE(drop({writeFile("empty.txt", "")}));
    EXPECT_EQ(input(), Text("AB"));
    EXPECT_EQ(output(), Text("aB"));
}

// A device whose reported size is not what it delivers, as a file that shrank after its
// size was taken, or one too large for a signed 32-bit count.
class MisreportingBuffer : public QBuffer {
public:
    // The data must be set before the buffer is opened, as QBuffer ignores setData while open.
    MisreportingBuffer(std::string_view data, qint64 reportedSize) : reportedSize_(reportedSize) {
        setData(data.data(), static_cast<qsizetype>(data.size()));
        open(QIODevice::ReadOnly);
    }
    // Only the reported size is false; reads still deliver the real data.
    qint64 size() const override { return reportedSize_; }

private:
    qint64 reportedSize_;
};

// An expected value of nullopt means that readImportText must give no text at all, which is not
// the same as an empty one.
struct DeviceCase {
    const char* name;
    std::string_view data;
    qint64 reportedSize;
    std::optional<const char*> expected;

    friend void PrintTo(const DeviceCase& c, std::ostream* os) { *os << c.name; }
};

class ReadImportTextTest : public testing::TestWithParam<DeviceCase> {};

TEST_P(ReadImportTextTest, UsesOnlyTheBytesDelivered) {
    const DeviceCase& c = GetParam();
    SubstitutionTable table;
    MemoryControls cells;
    applyPreset(table, cells, PresetMode::Simple);
    MisreportingBuffer device(c.data, c.reportedSize);
    const std::optional<Text> text = readImportText(device, cellTextsOf(cells));
    // Stops here on a mismatch, so the expected text is read below only when there is one.
    ASSERT_EQ(text.has_value(), c.expected.has_value());
    if (text) {
        EXPECT_EQ(*text, Text(*c.expected));
    }
}

// ShortRead delivers 3 of the 8 bytes reported, and the text must come from those 3 alone, with no
// filler for the rest. 1 << 31 is one more than a signed 32-bit count can hold. SizeZero gives no
// text even though two bytes could be read.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadImportTextTest,
    testing::Values(DeviceCase{"ShortRead", "A\0B"sv, 8, "A{0}B"},
                    DeviceCase{"NothingDelivered", ""sv, 4, std::nullopt},
                    DeviceCase{"TwoGibibytes", "AB"sv, qint64{1} << 31, std::nullopt},
                    DeviceCase{"SizeZero", "AB"sv, 0, std::nullopt}),
    [](const testing::TestParamInfo<DeviceCase>& info) { return info.param.name; });

// Cells of every length class against the plain definition, over every byte value.
struct CellsCase {
    const char* name;
    std::function<Text(int code)> cellText;

    friend void PrintTo(const CellsCase& c, std::ostream* os) { *os << c.name; }
};

class ImportBytesTest : public testing::TestWithParam<CellsCase> {};

// The reference that importBytes is held to: bytes 13 and 10 stand for themselves whatever their
// cells say, and any other byte is replaced by its cell's text.
Text importedOneByOne(std::string_view bytes, const std::array<Text, 256>& cellTexts) {
    Text result;
    for (const char ch : bytes) {
        // Where char is signed, bytes from 128 up would be negative and index outside the array
        // without this cast.
        const auto code = static_cast<unsigned char>(ch);
        result += code == 13 || code == 10 ? charOf(code) : cellTexts[code];
    }
    return result;
}

TEST_P(ImportBytesTest, MatchesByteByByteDefinition) {
    std::array<Text, 256> cellTexts;
    for (int code = 0; code < 256; ++code) {
        cellTexts[static_cast<std::size_t>(code)] = GetParam().cellText(code);
    }
    std::string bytes;
    // Each byte value comes once in order, so none is left to chance; the 4096 random bytes then
    // set texts of different lengths side by side. The fixed seed repeats the same input on each
    // run.
    for (int code = 0; code < 256; ++code) {
        bytes += static_cast<char>(code);
    }
    std::mt19937 random(7);
    std::uniform_int_distribution<int> anyByte(0, 255);
    for (int i = 0; i < 4096; ++i) {
        bytes += static_cast<char>(anyByte(random));
    }
    EXPECT_EQ(importBytes(bytes, cellTexts), importedOneByOne(bytes, cellTexts));
    // No bytes must give an empty text, whatever the cells hold.
    EXPECT_EQ(importBytes({}, cellTexts), Text{});
}

// `count` copies of a character that differs from `code` (and is never byte 0).
Text repeated(int code, int count) {
    // The result of code % 255 + 1 lies between 1 and 255: 0 gives 1, 254 gives 255, and 255 wraps
    // to 1, so no code is given itself.
    return Text(std::string(static_cast<std::size_t>(count), static_cast<char>(code % 255 + 1)));
}

// The remainders mix empty and filled cells: with code % 4, cell 10 has two characters, cell 13
// has one and cell 12 none. With code % 20 the lengths run from 0 to 19.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImportBytesTest,
    testing::Values(
        // Cells 10 and 13 differ from their bytes, so the byte map must still keep the breaks.
        CellsCase{"OneCharacter", [](int code) { return repeated(code, 1); }},
        CellsCase{"ZeroToThreeCharacters", [](int code) { return repeated(code, code % 4); }},
        CellsCase{"UpToNineteenCharacters", [](int code) { return repeated(code, code % 20); }}),
    [](const testing::TestParamInfo<CellsCase>& info) { return info.param.name; });

} // namespace
