// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/messagetext.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace velmora;

namespace {

struct QuotedRow {
    const char* name;
    std::string bytes;
    std::string quoted;
};

void PrintTo(const QuotedRow& row, std::ostream* stream) {
    *stream << row.name;
}

class QuotedForMessageTest : public testing::TestWithParam<QuotedRow> {};

// What a message echoes cannot end its line or steer the terminal: every C0 and C1 control,
// DEL and the line and paragraph separators are escaped, in UTF-8 and as single bytes, while
// the letters of a name stay as they are.
TEST_P(QuotedForMessageTest, EscapesWhatWouldBreakTheLine) {
    EXPECT_EQ(quotedForMessage(GetParam().bytes), GetParam().quoted);
}

const QuotedRow QuotedRows[] = {
    {"plain", "koi8-r", "'koi8-r'"},
    {"empty", "", "''"},
    {"C0 controls and DEL", "a\nb\x1b[1m\x7f\t", "'a\\nb\\x1b[1m\\x7f\\t'"},
    {"quote and backslash", "it's\\", "'it\\'s\\\\'"},
    {"CSI, a C1 control in UTF-8",
     "\xc2\x9b"
     "31mRED",
     "'\\xc2\\x9b31mRED'"},
    {"next line, a C1 control in UTF-8",
     "a\xc2\x85"
     "b",
     "'a\\xc2\\x85b'"},
    {"line separator",
     "a\xe2\x80\xa8"
     "b",
     "'a\\xe2\\x80\\xa8b'"},
    {"paragraph separator", "\xe2\x80\xa9", "'\\xe2\\x80\\xa9'"},
    {"Cyrillic in UTF-8, bytes of the C1 range among them", "Привет, Русь", "'Привет, Русь'"},
    {"other UTF-8", "\xc2\xa0≤\U0001F600", "'\xc2\xa0≤\U0001F600'"},
    {"Windows-1251 letters", "\xcf\xf0\xe8\xe2\xe5\xf2", "'\xcf\xf0\xe8\xe2\xe5\xf2'"},
    {"a CSI byte outside UTF-8",
     "\x9b"
     "31m",
     "'\\x9b31m'"},
    {"Windows-1251 with bytes of the C1 range", "\xcf\x96\xe8", "'\xcf\\x96\xe8'"},
    {"a C1 control in UTF-8 among bytes that are no UTF-8", "\xff\xc2\x9b", "'\xff\xc2\\x9b'"},
};

INSTANTIATE_TEST_SUITE_P(Rows, QuotedForMessageTest, testing::ValuesIn(QuotedRows));

} // namespace
