// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cp1251.h"

#include <algorithm>
#include <array>
#include <utility>

namespace velmora {

namespace {

// Unicode of bytes 0x80 to 0xFF; bytes below 0x80 are ASCII.
constexpr std::array<char16_t, 128> UpperHalf{
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039,
    0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408,
    0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB,
    0x0458, 0x0405, 0x0455, 0x0457, 0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423,
    0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B,
    0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

using ReverseEntry = std::pair<char16_t, unsigned char>;

// Computed at compile time by inverting UpperHalf into pairs of character and byte, so that
// cp1251OfUnicode can search by character.
constexpr std::array<ReverseEntry, 128> makeReverseTable() {
    std::array<ReverseEntry, 128> reverse{};
    for (std::size_t i = 0; i < UpperHalf.size(); ++i) {
        // For i = 64 the character is U+0410 and the byte 0x80 + 64 = 0xC0.
        reverse[i] = {UpperHalf[i], static_cast<unsigned char>(0x80 + i)};
    }
    // Pairs compare by character first, which is the order the binary search relies on.
    std::sort(reverse.begin(), reverse.end());
    return reverse;
}

constexpr std::array<ReverseEntry, 128> ReverseTable = makeReverseTable();

} // namespace

char16_t unicodeOfCp1251(unsigned char code) {
    return code < 0x80 ? static_cast<char16_t>(code) : UpperHalf[code - 0x80];
}

// ASCII maps to itself; anything else is looked up by binary search in ReverseTable.
std::optional<unsigned char> cp1251OfUnicode(char32_t ch) {
    if (ch < 0x80) {
        return static_cast<unsigned char>(ch);
    }
    // Must come before the narrowing to char16_t: U+10410 would be cut to U+0410 and wrongly found
    // as byte 0xC0.
    if (ch > 0xFFFF) {
        return std::nullopt;
    }
    const auto found =
        std::lower_bound(ReverseTable.begin(), ReverseTable.end(), static_cast<char16_t>(ch),
                         [](const ReverseEntry& entry, char16_t key) { return entry.first < key; });
    // The search stops at the first entry not below the key, which need not be equal: U+00C0 lands
    // on U+0401 and so has no byte.
    if (found == ReverseTable.end() || found->first != ch) {
        return std::nullopt;
    }
    return found->second;
}

std::u16string toUnicode(const Text& text) {
    // One unit per byte is enough, since no byte maps above U+FFFF.
    std::u16string result(text.size(), u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        result[i] = unicodeOfCp1251(text.at(i));
    }
    return result;
}

Text fromUnicode(std::u16string_view utf16) {
    std::string bytes;
    bytes.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t ch = utf16[i];
        const bool highSurrogate = ch >= 0xD800 && ch <= 0xDBFF;
        // A surrogate without its partner is not joined; it stays as it is, has no entry in the
        // table and becomes "?".
        if (highSurrogate && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            // 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            ch = 0x10000 + ((ch - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            // Skips the low half, so that a pair yields one "?" and not two.
            ++i;
        }
        // Dropping zero here keeps the promise fromTrustedBytes asks of its caller.
        if (ch == 0) {
            continue;
        }
        bytes += static_cast<char>(cp1251OfUnicode(ch).value_or('?'));
    }
    return Text::fromTrustedBytes(std::move(bytes));
}

} // namespace velmora
