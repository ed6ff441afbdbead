// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/controlids.h"
#include "core/memorycontrols.h"
#include "core/outcome.h"
#include "core/presets.h"
#include "core/textprimitives.h"
#include "core/texttoolarge.h"
#include "reshape/splitinputlines.h"
#include "support/scriptedcommanddialogs.h"
#include "support/textprinter.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

using namespace velmora;

namespace {

// Runs splitInputLines against in-memory controls and a scripted length answer, so no window is
// needed. A test fills the input area, calls split() with the text the user would have typed, and
// then looks at the returned result, the recorded questions and both text areas. The output area
// starts as "stale", which tells a split that converted its text from one that was refused before
// touching anything. The parameterized suites build on the same fixture: one varies the answer,
// the other the input text and the slider width.
class SplitInputLinesTest : public testing::Test {
protected:
    void SetUp() override {
        applyPreset(table_, controls_, PresetMode::Simple);
        // Written after the preset, so the marker is what the output holds whatever the preset did
        // to it.
        controls_.setControlText(ControlId::OutputArea, Text("stale"));
    }

    void setInput(const Text& text) { controls_.setControlText(ControlId::InputArea, text); }
    Text input() const { return controls_.controlText(ControlId::InputArea); }
    Text output() const { return controls_.controlText(ControlId::OutputArea); }

    // The dialogs as the split left them, and what it reported.
    struct Split {
        ScriptedCommandDialogs dialogs;
        Result result;
    };

    Split split(const char* answer) {
        Split done;
        // The script holds a single answer. A second question would find the list empty and get an
        // empty Text, the same as a cancelled dialog.
        done.dialogs.lineLengths = {Text(answer)};
        done.result = splitInputLines(table_, controls_, done.dialogs);
        return done;
    }

    SubstitutionTable table_;
    MemoryControls controls_;
};

// Forty distinct characters, so that every accepted length cuts them differently.
const Text FortyCharacters("0123456789abcdefghijklmnopqrstuvwxyzABCD");

struct AnswerCase {
    const char* name;
    const char* answer;
    std::int32_t length; // 0 for a refused answer

    // GoogleTest finds this through argument-dependent lookup and prints the case's name instead
    // of the raw bytes of the struct.
    friend void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }
};

class SplitAnswerTest : public SplitInputLinesTest,
                        public testing::WithParamInterface<AnswerCase> {};

TEST_P(SplitAnswerTest, SplitsOrRefuses) {
    const AnswerCase& c = GetParam();
    setInput(FortyCharacters);
    const Split done = split(c.answer);
    // A refused answer is not asked for again: the count stays at one on both branches.
    EXPECT_EQ(done.dialogs.lineLengthQuestions, 1);
    if (c.length > 0) {
        EXPECT_TRUE(done.result);
        // For a length of 32 the forty characters become a line of 32 and a line of 8, each
        // followed by CR LF.
        EXPECT_EQ(input(), chunkLines(FortyCharacters, c.length));
        EXPECT_EQ(output(), input());
    } else {
        // Asserted rather than expected, because the next line reads the failure, which a
        // successful result does not have.
        ASSERT_FALSE(done.result);
        EXPECT_EQ(done.result.failure(), Failure(FailureKind::InvalidAnswer, c.answer));
        EXPECT_EQ(input(), FortyCharacters);
        EXPECT_EQ(output(), Text("stale")) << "a refused answer converts nothing";
    }
}

// The number is read up to the first character that does not fit, so "12abc" gives 12, while "$20"
// is 2 * 16 and "%100000" is 2^5. Values wrap at 32 bits: 4294967328 is 2^32 + 32 and gives 32,
// and 2147483648 is 2^31 and turns into the most negative value. Whatever ends below 1 is refused,
// as is text without a number.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitAnswerTest,
    testing::Values(AnswerCase{"InitialText", "0032", 32}, AnswerCase{"Plain", "32", 32},
                    AnswerCase{"PlusSign", "+32", 32}, AnswerCase{"Hexadecimal", "$20", 32},
                    AnswerCase{"Binary", "%100000", 32}, AnswerCase{"LeadingSpace", " 32", 32},
                    AnswerCase{"LeadingTab", "\t32", 32},
                    AnswerCase{"TrailingLetters", "12abc", 12}, AnswerCase{"One", "1", 1},
                    AnswerCase{"WrapsToThirtyTwo", "4294967328", 32}, AnswerCase{"Zero", "0", 0},
                    AnswerCase{"Letters", "abc", 0}, AnswerCase{"SingleSpace", " ", 0},
                    AnswerCase{"SpaceAfterSign", "- 5", 0}, AnswerCase{"Negative", "-5", 0},
                    AnswerCase{"MostNegative", "2147483648", 0},
                    AnswerCase{"EmptyOrCancelled", "", 0}),
    [](const testing::TestParamInfo<AnswerCase>& info) { return info.param.name; });

// The refusal must quote the answer as typed: the spaces on both sides stay, and the bytes above
// 0x7F are not converted.
TEST_F(SplitInputLinesTest, RefusalKeepsCyrillicAnswerByteForByte) {
    setInput(Text("abc"));
    const Split done = split(" \xE4\xEB\xE8\xED\xE0 ");
    ASSERT_FALSE(done.result);
    EXPECT_EQ(done.result.failure(), Failure(FailureKind::InvalidAnswer, " \xE4\xEB\xE8\xED\xE0 "));
    EXPECT_EQ(input(), Text("abc"));
}

struct EdgeCase {
    const char* name;
    const char* input;
    const char* answer;
    int width;
    const char* expectedInput;
    const char* expectedOutput;

    friend void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }
};

class SplitEdgeTest : public SplitInputLinesTest, public testing::WithParamInterface<EdgeCase> {};

TEST_P(SplitEdgeTest, CutsInputAndConverts) {
    const EdgeCase& c = GetParam();
    // Of the inputs below only "abcd" contains an 'a', so the replacement shows there that the
    // output is converted while the input area keeps the original letter.
    table_.setSlot('a', Text("X"));
    controls_.setSliderPosition(c.width);
    setInput(Text(c.input));
    EXPECT_TRUE(split(c.answer).result);
    EXPECT_EQ(input(), Text(c.expectedInput));
    EXPECT_EQ(output(), Text(c.expectedOutput));
}

// Line breaks in the input count as ordinary characters. "bc\r\nde" cut at 3 gives "bc\r" and
// "\nde", each with its own CR LF added. In the slider case the converted text "Xb\r\ncd\r\n" is
// cut at 3 into "Xb\r", "\ncd" and "\r\n", and each piece again gains a CR LF.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitEdgeTest,
    testing::Values(
        EdgeCase{"EmptyInputConverts", "", "5", 0, "", ""},
        EdgeCase{"TwoNPlusOne", "bcdefgh", "3", 0, "bcd\r\nefg\r\nh\r\n", "bcd\r\nefg\r\nh\r\n"},
        EdgeCase{"LengthBeyondText", "bcd", "32", 0, "bcd\r\n", "bcd\r\n"},
        EdgeCase{"BreakAsOwnPiece", "bc\r\nde", "2", 0, "bc\r\n\r\n\r\nde\r\n",
                 "bc\r\n\r\n\r\nde\r\n"},
        EdgeCase{"BreakCutThrough", "bc\r\nde", "3", 0, "bc\r\r\n\nde\r\n", "bc\r\r\n\nde\r\n"},
        // The output is the converted split text, cut again at the slider's width.
        EdgeCase{"OutputAtSliderWidth", "abcd", "2", 3, "ab\r\ncd\r\n",
                 "Xb\r\r\n\ncd\r\n\r\n\r\n"}),
    [](const testing::TestParamInfo<EdgeCase>& info) { return info.param.name; });

// Lines of one character triple the text: past what a text area takes, nothing is cut.
TEST_F(SplitInputLinesTest, ResultTooLargeIsRefusedBeforeItIsBuilt) {
    // The extra character carries the tripled size past the limit despite the rounding of the
    // division: with a limit of 10 this would be 4 characters, which split into 12.
    const Text large(std::string(MaxShownTextSize / 3 + 1, 'a'));
    setInput(large);
    const Split done = split("1");
    ASSERT_FALSE(done.result);
    EXPECT_EQ(done.result.failure().kind, FailureKind::TextTooLarge);
    EXPECT_EQ(input(), large);
    EXPECT_EQ(output(), Text("stale"));
}

} // namespace
