// SPDX-License-Identifier: GPL-3.0-or-later
#include "charset/charsetfile.h"
#include "core/memorycontrols.h"
#include "core/presets.h"
#include "core/substitutiontable.h"
#include "core/textprimitives.h"
#include "support/iconv.h"

#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <optional>
#include <ostream>
#include <string>

using namespace velmora;

namespace {

struct CodePage {
    const char* fileName;
    const char* iconvName;
};

void PrintTo(const CodePage& codePage, std::ostream* stream) {
    *stream << codePage.fileName;
}

// The stand-ins tables/generate.py documents for characters Windows-1251 lacks.
std::optional<std::string> standInOf(char32_t ch) {
    if (ch == 0x2500 || ch == 0x2550) {
        return "-";
    }
    if (ch == 0x2502 || ch == 0x2551) {
        return "|";
    }
    if (ch >= 0x2500 && ch <= 0x257F) {
        return "+";
    }
    if (ch >= 0x2580 && ch <= 0x25A0) {
        return "#";
    }
    if (ch >= 0x80 && ch <= 0x9F) {
        return "?";
    }
    static const std::map<char32_t, std::string> others{
        {0x2219, "\xB7"}, {0x221A, "v"}, {0x2248, "~"}, {0x2264, "<"}, {0x2265, ">"},
        {0x2260, "#"},    {0x2320, "|"}, {0x2321, "|"}, {0x00B2, "2"}, {0x00F7, "/"},
        {0x00A3, "L"},    {0x221E, "8"}, {0x0192, "f"}, {0x2206, "D"},
    };
    const auto found = others.find(ch);
    return found == others.end() ? std::nullopt : std::optional(found->second);
}

// The one byte where the table follows Python's codec and glibc's older mapping differs:
// Mac Cyrillic 0xFF is the euro sign, not the currency sign.
std::optional<std::string> knownDifference(const CodePage& codePage, unsigned char byte) {
    if (std::strcmp(codePage.iconvName, "MACCYRILLIC") == 0 && byte == 0xFF) {
        return "\x88";
    }
    return std::nullopt;
}

class ReadyTableTest : public testing::TestWithParam<CodePage> {
protected:
    void SetUp() override { applyPreset(table_, cells_, PresetMode::Simple); }

    Result openTable() {
        const QString path =
            QStringLiteral(VELMORA_TABLES_DIR "/") + QString::fromLatin1(GetParam().fileName);
        return readCharsetFile(path, table_, cells_);
    }

    // What slot `byte` must hold: the control codes and the space as the Simple preset
    // leaves them, else iconv's Windows-1251 form or the documented stand-in.
    std::optional<std::string> expectedSlot(unsigned char byte) {
        if (byte <= 32 || byte == 127) {
            return table_.slot(byte).bytes();
        }
        if (const auto difference = knownDifference(GetParam(), byte)) {
            return difference;
        }
        if (const auto converted = toCp1251_.convert(byte)) {
            return converted;
        }
        const std::optional<std::string> utf32 = toUtf32_.convert(byte);
        if (!utf32 || utf32->size() != 4) {
            return std::nullopt;
        }
        char32_t ch = 0;
        std::memcpy(&ch, utf32->data(), 4);
        return standInOf(ch);
    }

    SubstitutionTable table_;
    MemoryControls cells_;
    Iconv toCp1251_{GetParam().iconvName, "CP1251"};
    Iconv toUtf32_{GetParam().iconvName, "UTF-32LE"};
};

TEST_P(ReadyTableTest, EverySlotIsTheWindows1251FormOfTheByte) {
    ASSERT_TRUE(toCp1251_.isOpen() && toUtf32_.isOpen());
    std::array<std::optional<std::string>, 256> expected;
    for (int byte = 0; byte < 256; ++byte) {
        expected[byte] = expectedSlot(static_cast<unsigned char>(byte));
    }
    ASSERT_TRUE(openTable());
    for (int byte = 0; byte < 256; ++byte) {
        ASSERT_TRUE(expected[byte].has_value()) << "no documented stand-in for byte " << byte;
        EXPECT_EQ(table_.slot(byte).bytes(), *expected[byte]) << "byte " << byte;
    }
}

// Slot 32 is named, and opening a table gives it its space whatever it held before.
TEST_P(ReadyTableTest, SpaceSlotHoldsTheSpace) {
    table_.setSlot(32, Text("X"));
    ASSERT_TRUE(openTable());
    EXPECT_EQ(table_.slot(32), Text(" "));
}

constexpr CodePage CodePages[] = {
    {"cp866.charset", "CP866"},
    {"koi8-r.charset", "KOI8-R"},
    {"koi8-u.charset", "KOI8-U"},
    {"iso-8859-5.charset", "ISO-8859-5"},
    {"mac-cyrillic.charset", "MACCYRILLIC"},
};

// Test names take letters, digits and "_" only.
std::string testNameOf(const testing::TestParamInfo<CodePage>& info) {
    std::string name = info.param.iconvName;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(CodePages, ReadyTableTest, testing::ValuesIn(CodePages), testNameOf);

} // namespace
