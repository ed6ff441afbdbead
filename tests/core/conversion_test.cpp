// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/controlids.h"
#include "core/conversion.h"
#include "core/memorycontrols.h"
#include "core/presets.h"
#include "core/textprimitives.h"
#include "core/texttoolarge.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>

using namespace velmora;

namespace {

// One conversion from start to end: the preset goes over the Simple table, slotEdits replace
// single slots by number, and the input is converted at the width, where 0 means no cutting. The
// texts are C strings, so no case can hold a zero byte.
struct ConversionCase {
    const char* name;
    PresetMode preset;
    std::vector<std::pair<int, const char*>> slotEdits;
    const char* input;
    int width;
    const char* expected;
};

class ConversionTest : public testing::TestWithParam<ConversionCase> {};

TEST_P(ConversionTest, ThroughTheControls) {
    const ConversionCase& c = GetParam();
    SubstitutionTable table;
    MemoryControls controls;
    // The strip presets leave the slots above 32 alone, so Simple has to fill those first;
    // otherwise the letters of a strip case would depend on what a new table holds.
    applyPreset(table, controls, PresetMode::Simple);
    applyPreset(table, controls, c.preset);
    for (const auto& [index, text] : c.slotEdits) {
        // The edit goes to the table alone and not to its cell, so a case with edits passes only
        // if the conversion takes its slots from the table.
        table.setSlot(index, Text(text));
    }
    controls.setControlText(ControlId::InputArea, Text(c.input));
    controls.setSliderPosition(c.width);
    // Old text in the output area makes the empty cases count: an empty result must still replace
    // it.
    controls.setControlText(ControlId::OutputArea, Text("stale"));
    convertText(table, controls);
    EXPECT_EQ(controls.controlText(ControlId::OutputArea), Text(c.expected));
    EXPECT_EQ(controls.controlText(ControlId::InputArea), Text(c.input)) << "input is only read";
}

// The cut counts characters after the slots are joined, and existing breaks count too. In
// MixedLengths "ABCD" becomes "" + "bb" + "ccc" + "D", and "bbcccD" at width 2 gives bb, cc, cD,
// each with a break. In WidthThreeExistingBreak the first three characters are A, B and \r, so the
// new break falls inside the old one. A short last line gets its break as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConversionTest,
    testing::Values(
        ConversionCase{"EmptyInput", PresetMode::Simple, {}, "", 0, ""},
        ConversionCase{"EmptyInputWide", PresetMode::Simple, {}, "", 80, ""},
        ConversionCase{"SimpleIsIdentity",
                       PresetMode::Simple,
                       {},
                       "A\r\nB\t\xFF\x98\xA0",
                       0,
                       "A\r\nB\t\xFF\x98\xA0"},
        ConversionCase{"StripControlsBreaks", PresetMode::StripControls, {}, "A\r\nB", 0, "A  B"},
        ConversionCase{
            "KeepBreaks", PresetMode::StripControlsKeepBreaks, {}, "A\r\n\x01", 0, "A\r\n "},
        ConversionCase{"WidthOne", PresetMode::Simple, {}, "ABC", 1, "A\r\nB\r\nC\r\n"},
        ConversionCase{"WidthOneSingle", PresetMode::Simple, {}, "A", 1, "A\r\n"},
        ConversionCase{
            "WidthTwoWideSlot", PresetMode::Simple, {{65, "xyz"}}, "A", 2, "xy\r\nz\r\n"},
        ConversionCase{
            "WidthThreeExistingBreak", PresetMode::Simple, {}, "AB\r\nCD", 3, "AB\r\r\n\nCD\r\n"},
        ConversionCase{"EmptySlotVanishes", PresetMode::Simple, {{65, ""}}, "ABAB", 0, "BB"},
        ConversionCase{"LongSlot",
                       PresetMode::Simple,
                       {{66, "0123456789abcdef"}},
                       "ABA",
                       0,
                       "A0123456789abcdefA"},
        ConversionCase{"MixedLengths",
                       PresetMode::Simple,
                       {{65, ""}, {66, "bb"}, {67, "ccc"}},
                       "ABCD",
                       2,
                       "bb\r\ncc\r\ncD\r\n"},
        ConversionCase{"SlotZeroNeverUsed", PresetMode::Simple, {{0, "zero"}}, "A", 0, "A"}),
    [](const testing::TestParamInfo<ConversionCase>& info) { return info.param.name; });

// Every path of the conversion against the plain definition: join the slots, then cut. The
// conversion into a reused buffer is built over the previous round's result, longer or shorter.
TEST(Conversion, MatchesTheDefinitionOnRandomTables) {
    // The seed is fixed, so every run builds the same tables and a failing round can be repeated.
    std::mt19937 random(1251);
    // Not empty at the start, so even the first round builds over older text.
    Text reused(std::string(700, 'r'));
    for (int round = 0; round < 50; ++round) {
        SubstitutionTable table;
        for (int slot = 0; slot < 256; ++slot) {
            // Rounds 0, 3, 6 and so on have one character in every slot; the others mix lengths
            // from 0 to 11, empty slots among them.
            const int length = round % 3 == 0 ? 1 : static_cast<int>(random() % 12);
            std::string text;
            for (int i = 0; i < length; ++i) {
                // Gives 1 to 255, so neither slots nor input ever hold a zero byte.
                text += static_cast<char>(1 + random() % 255);
            }
            table.setSlot(slot, Text(text));
        }
        std::string input;
        const int inputLength = 1 + static_cast<int>(random() % 500);
        for (int i = 0; i < inputLength; ++i) {
            input += static_cast<char>(1 + random() % 255);
        }
        // From 0 to 80; 0 means uncut, which is why chunkLines is called only for other widths.
        const int width = static_cast<int>(random() % 81);
        Text expected;
        for (const char ch : input) {
            // Where char is signed, byte 0xFF would be -1 without the cast and index outside the
            // table.
            expected += table.slot(static_cast<unsigned char>(ch));
        }
        if (width != 0) {
            expected = chunkLines(expected, width);
        }
        EXPECT_EQ(convertText(Text(input), table, width), expected) << "round " << round;
        // The buffer is not cleared between rounds: anything left of a longer earlier result would
        // show in the comparison.
        shownConversionInto(reused, Text(input), table, width);
        EXPECT_EQ(reused, expected) << "round " << round;
    }
}

// The window's conversion refuses, before building it, an output longer than a text area takes,
// whichever of the joined slots or the cut lines makes it so; the output area keeps its text.
struct BoundCase {
    const char* name;
    std::size_t inputLength;
    std::size_t slotALength;
    int width;
    // True rows have to land on MaxShownTextSize exactly, since the test compares the size for
    // equality.
    bool shown;
};

class ShownConversionBoundTest : public testing::TestWithParam<BoundCase> {};

TEST_P(ShownConversionBoundTest, RefusesPastTheBound) {
    const BoundCase& c = GetParam();
    SubstitutionTable table;
    MemoryControls controls;
    applyPreset(table, controls, PresetMode::Simple);
    // The input is nothing but A's, so the joined length is inputLength times slotALength, before
    // any breaks.
    table.setSlot('A', Text(std::string(c.slotALength, 'a')));
    controls.setControlText(ControlId::InputArea, Text(std::string(c.inputLength, 'A')));
    controls.setSliderPosition(c.width);
    controls.setControlText(ControlId::OutputArea, Text("stale"));
    if (c.shown) {
        convertText(table, controls);
        EXPECT_EQ(controls.controlText(ControlId::OutputArea).size(), MaxShownTextSize);
    } else {
        EXPECT_THROW(convertText(table, controls), TextTooLarge);
        // The stale text proves that the exception came before anything was put in the output
        // area.
        EXPECT_EQ(controls.controlText(ControlId::OutputArea), Text("stale"));
    }
}

constexpr std::size_t MaxSize = MaxShownTextSize;

// One more A adds a whole slot, so LongSlotPastIt is 1024 characters over. In CutLinesPastIt the
// joined text is about a third of the bound, but at width 1 each character takes a break of two
// more, and (MaxSize / 3 + 1) * 3 exceeds MaxSize: only the cut takes it over.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShownConversionBoundTest,
    testing::Values(BoundCase{"OneCharacterSlotsAtTheBound", MaxSize, 1, 0, true},
                    BoundCase{"OneCharacterSlotsPastIt", MaxSize + 1, 1, 0, false},
                    BoundCase{"LongSlotAtTheBound", MaxSize / 1024, 1024, 0, true},
                    BoundCase{"LongSlotPastIt", MaxSize / 1024 + 1, 1024, 0, false},
                    // 100,000 characters through a slot of 100,000: ten thousand million.
                    BoundCase{"PasteIntoACell", 100'000, 100'000, 0, false},
                    BoundCase{"CutLinesPastIt", MaxSize / 3 + 1, 1, 1, false}),
    [](const testing::TestParamInfo<BoundCase>& info) { return info.param.name; });

TEST(Conversion, SizeBoundIsOnlyWhereAsked) {
    std::array<std::string_view, 256> pieces{};
    const std::string huge(1024, 'x');
    // All 256 views share one string, which has to outlive both calls.
    pieces.fill(huge);
    const std::string input(4096, 'A');
    // The full result would be 4096 * 1024 = 4,194,304 bytes. With a limit of 1 it is refused; the
    // same call without a limit builds it whole.
    EXPECT_THROW((void)substituteBytes(input, pieces, 1), TextTooLarge);
    EXPECT_EQ(substituteBytes(input, pieces).size(), input.size() * huge.size());
}

} // namespace
