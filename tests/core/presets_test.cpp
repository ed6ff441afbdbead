// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/memorycontrols.h"
#include "core/presets.h"
#include "core/substitutiontable.h"
#include "core/textprimitives.h"
#include "support/cellchecks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace velmora;

namespace {

// Presets change a table and the cells that show it together. Each test starts from the Simple
// preset, applies one or more changes in order and reads the slots back; most then check that the
// cells still agree with the table.
class PresetsTest : public testing::Test {
protected:
    void SetUp() override { applyPreset(table, cells, PresetMode::Simple); }

    // -1 stands for no mismatch; otherwise the failure prints the number of the first cell that
    // differs from its slot.
    void expectCellsMirrorSlots() const { EXPECT_EQ(firstCellNotMirroringSlot(table, cells), -1); }
    const Text& slot(int index) const { return table.slot(index); }

    SubstitutionTable table;
    MemoryControls cells;
};

TEST_F(PresetsTest, SimpleAfterStartUp) {
    // Slot 0 is the exception: it holds the three characters {0} and not its own byte, so the loop
    // starts at 1.
    EXPECT_EQ(slot(0), Text("{0}"));
    for (int i = 1; i < 256; ++i) {
        EXPECT_EQ(slot(i), charOf(i)) << i;
    }
    expectCellsMirrorSlots();
}

// Cells the user typed into, cell 0 among them, which never reaches its slot, show the table
// again after a preset.
TEST_F(PresetsTest, PresetOverEditedCellsShowsTheTable) {
    // Both ends of the table and one letter between them. Only the cells are changed, so they
    // disagree with their slots until the preset runs.
    for (const int index : {0, 65, 255}) {
        cells.setControlText(ControlId::cell(index), Text("typed"));
    }
    applyPreset(table, cells, PresetMode::Simple);
    EXPECT_EQ(cells.controlText(ControlId::cell(0)), Text("{0}"));
    EXPECT_EQ(cells.controlText(ControlId::cell(65)), Text("A"));
    expectCellsMirrorSlots();
}

struct StripCase {
    PresetMode mode;
    int slotIndex;
    const char* expected;
};

// PresetsTest is a plain fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second testing::Test base.
class StripPresetTest : public PresetsTest, public testing::WithParamInterface<StripCase> {};

TEST_P(StripPresetTest, AfterLayoutUpper) {
    // The layout comes first to leave marks: it puts "{" in slot 0, which the strip preset must
    // turn back into "{0}", and Cyrillic letters on 0x60 to 0x7E, which it must leave.
    applyLayoutPairs(table, cells, LetterCase::Capital);
    applyPreset(table, cells, GetParam().mode);
    EXPECT_EQ(slot(GetParam().slotIndex), Text(GetParam().expected));
    expectCellsMirrorSlots();
}

// Slots 9, 10 and 13 are where the two modes part: blanked by the first, kept by the second. Their
// neighbours 8, 11 and 14 show that nothing beside them is kept, and 32 and 33 mark the upper end
// of the blanked range.
INSTANTIATE_TEST_SUITE_P(Rows, StripPresetTest,
                         testing::Values(StripCase{PresetMode::StripControls, 0, "{0}"},
                                         StripCase{PresetMode::StripControls, 1, " "},
                                         StripCase{PresetMode::StripControls, 9, " "},
                                         StripCase{PresetMode::StripControls, 10, " "},
                                         StripCase{PresetMode::StripControls, 13, " "},
                                         StripCase{PresetMode::StripControls, 31, " "},
                                         StripCase{PresetMode::StripControls, 32, " "},
                                         StripCase{PresetMode::StripControls, 33, "!"},
                                         StripCase{PresetMode::StripControls, 0x61, "\xC0"},
                                         StripCase{PresetMode::StripControlsKeepBreaks, 8, " "},
                                         StripCase{PresetMode::StripControlsKeepBreaks, 9, "\t"},
                                         StripCase{PresetMode::StripControlsKeepBreaks, 10, "\n"},
                                         StripCase{PresetMode::StripControlsKeepBreaks, 11, " "},
                                         StripCase{PresetMode::StripControlsKeepBreaks, 13, "\r"},
                                         StripCase{PresetMode::StripControlsKeepBreaks, 14, " "},
                                         StripCase{PresetMode::StripControlsKeepBreaks, 32, " "},
                                         StripCase{PresetMode::StripControlsKeepBreaks, 0x7E,
                                                   "\xD7"}));

TEST_F(PresetsTest, StripLeavesSlotsAbove32Alone) {
    // The cell and its slot get the same text, so the table and what shows it agree before the
    // preset runs.
    cells.setControlText(ControlId::cell(33), Text("edited"));
    table.setSlot(33, Text("edited"));
    applyPreset(table, cells, PresetMode::StripControls);
    EXPECT_EQ(slot(33), Text("edited"));
    EXPECT_EQ(cells.controlText(ControlId::cell(33)), Text("edited"));
}

// What the cells of the Latin small letters and of byte 0 read after "Раскладка" on the Simple
// table; every other cell keeps what Simple gave it.
TEST_F(PresetsTest, LayoutUpperPutsKoi7CapitalsOnTheLatinSmallLetters) {
    // A copy, taken before the layout changes the table, for the count of changed slots below.
    const SubstitutionTable simple = table;
    applyLayoutPairs(table, cells, LetterCase::Capital);
    Text keyboardRow;
    // These 31 codes, joined in order, let one comparison cover the whole row. It reads the cells;
    // the mirror check at the end ties the slots to them.
    for (int i = 0x60; i <= 0x7E; ++i) {
        keyboardRow += cells.controlText(ControlId::cell(i));
    }
    // ЮАБЦДЕФГХИЙКЛМНОПЯРСТУЖВЬЫЗШЭЩЧ
    EXPECT_EQ(keyboardRow, Text("\xDE\xC0\xC1\xD6\xC4\xC5\xD4\xC3\xD5\xC8\xC9\xCA\xCB\xCC\xCD\xCE"
                                "\xCF\xDF\xD0\xD1\xD2\xD3\xC6\xC2\xDC\xDB\xC7\xD8\xDD\xD9\xD7"));
    EXPECT_EQ(cells.controlText(ControlId::cell(0)), Text("{"));
    int changed = 0;
    for (int i = 0; i < 256; ++i) {
        changed += slot(i) != simple.slot(i) ? 1 : 0;
    }
    EXPECT_EQ(changed, 32) << "byte 0 and the 31 letters of the keyboard row, nothing else";
    expectCellsMirrorSlots();
}

TEST_F(PresetsTest, LayoutUpperAfterStripControls) {
    applyPreset(table, cells, PresetMode::StripControls);
    applyLayoutPairs(table, cells, LetterCase::Capital);
    EXPECT_EQ(slot(0), Text("{"));
    // The layout also undoes the blanking: slot 9, a space after StripControls, holds a tab again.
    for (int i = 1; i < 32; ++i) {
        EXPECT_EQ(slot(i), charOf(i)) << i;
    }
    EXPECT_EQ(slot(0x71), Text("\xDF")); // q -> Я
    EXPECT_EQ(slot(0x41), Text("A"));
    expectCellsMirrorSlots();
}

struct LowerCase {
    int slotIndex;
    const char* expected;
};

class LayoutLowerTest : public PresetsTest, public testing::WithParamInterface<LowerCase> {};

TEST_P(LayoutLowerTest, AfterStartUp) {
    applyLayoutPairs(table, cells, LetterCase::Small);
    EXPECT_EQ(slot(GetParam().slotIndex), Text(GetParam().expected));
    expectCellsMirrorSlots();
}

// Only the row from 0x60 to 0x7E and slot 0 change. The rest are slots just outside that row or
// far from it, such as 0x7F, the Latin capitals and the Cyrillic letters, which keep their own
// characters.
INSTANTIATE_TEST_SUITE_P(Rows, LayoutLowerTest,
                         testing::Values(LowerCase{0, "{"}, LowerCase{0x61, "\xE0"},
                                         LowerCase{0x60, "\xFE"}, LowerCase{0x71, "\xFF"},
                                         LowerCase{0x7E, "\xF7"}, LowerCase{0x41, "A"},
                                         LowerCase{0x5A, "Z"}, LowerCase{0xC0, "\xC0"},
                                         LowerCase{0xE0, "\xE0"}, LowerCase{0xA8, "\xA8"},
                                         LowerCase{0xB8, "\xB8"}, LowerCase{0x80, "\x80"},
                                         LowerCase{0x90, "\x90"}, LowerCase{0x7F, "\x7F"}));

// The layout restores slots 1 to 31, as the test after StripControls shows, but must not do so for
// a Latin capital: an edited one stays.
TEST_F(PresetsTest, LayoutLowerKeepsUserEditOfUpperCaseSlot) {
    cells.setControlText(ControlId::cell(0x41), Text("Z"));
    table.setSlot(0x41, Text("Z"));
    applyLayoutPairs(table, cells, LetterCase::Small);
    EXPECT_EQ(slot(0x41), Text("Z"));
    EXPECT_EQ(cells.controlText(ControlId::cell(0x41)), Text("Z"));
}

TEST_F(PresetsTest, LayoutLowerAfterUpperChangesOnlyTheLetterRows) {
    applyLayoutPairs(table, cells, LetterCase::Capital);
    // Taken after the capital layout, so the loop compares small letters with the capitals they
    // replace.
    const SubstitutionTable before = table;
    applyLayoutPairs(table, cells, LetterCase::Small);
    for (int i = 0; i < 256; ++i) {
        if (i >= 0x60 && i <= 0x7E) {
            EXPECT_EQ(slot(i), toLowerCp1251(before.slot(i))) << i;
            // Without this the check above would also pass for a slot that has no small form and
            // never changed.
            EXPECT_NE(slot(i), before.slot(i)) << i;
        } else {
            // Slot 0 is among these: both layouts give it the same "{".
            EXPECT_EQ(slot(i), before.slot(i)) << i;
        }
    }
    expectCellsMirrorSlots();
}

// Lists only the slots the string has to change; the test takes all the others from the table as
// it was before.
struct SubstitutionCase {
    const char* text;
    std::vector<std::pair<int, const char*>> expectedSlots;
};

class SubstitutionTest : public PresetsTest,
                         public testing::WithParamInterface<SubstitutionCase> {};

TEST_P(SubstitutionTest, SetsSlotsZeroToLength) {
    const SubstitutionTable before = table;
    applySubstitutionString(table, cells, Text(GetParam().text));
    // The expected slots are laid over a copy of the old table and the whole tables are compared,
    // so a write past the string's end fails too.
    SubstitutionTable expected = before;
    for (const auto& [index, text] : GetParam().expectedSlots) {
        expected.setSlot(index, Text(text));
    }
    EXPECT_EQ(table, expected);
    expectCellsMirrorSlots();
}

// Character n of the string, counted from 1, goes to slot n, and slot 0 takes the first one as
// well: "podst" fills slots 0 to 5. The empty string only empties slot 0.
INSTANTIATE_TEST_SUITE_P(
    Rows, SubstitutionTest,
    testing::Values(SubstitutionCase{"podst",
                                     {{0, "p"}, {1, "p"}, {2, "o"}, {3, "d"}, {4, "s"}, {5, "t"}}},
                    SubstitutionCase{"X", {{0, "X"}, {1, "X"}}}, SubstitutionCase{"", {{0, ""}}}));

TEST_F(PresetsTest, SubstitutionLongerThan255IgnoresTheRest) {
    std::string text;
    for (int i = 0; i < 300; ++i) {
        // The letters repeat every 26, so a shift by one place gives a wrong letter in each slot.
        text += static_cast<char>('a' + i % 26);
    }
    applySubstitutionString(table, cells, Text(text));
    EXPECT_EQ(slot(0), Text("a"));
    for (int i = 1; i < 256; ++i) {
        // Slot 255 takes text[254]; the 45 characters after it have no slot and are dropped.
        EXPECT_EQ(slot(i), charOf(text[i - 1])) << i;
    }
    expectCellsMirrorSlots();
}

} // namespace
