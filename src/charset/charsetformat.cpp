// SPDX-License-Identifier: GPL-3.0-or-later
#include "charset/charsetformat.h"

#include "core/asciicase.h"
#include "core/textprimitives.h"

#include <QStringView>

#include <cstdint>
#include <string_view>

namespace velmora {

namespace {

// Converts between a slot and its line in a charset file, and completes file names for saving. A
// line holds three index digits, "=" and the entry, with positions counted from 1, so "065=A" has
// its index at 1 to 3 and its entry at 5.
constexpr std::int64_t LastSlot = 255;
constexpr std::int32_t IndexWidth = 3;
constexpr std::int32_t EntryStart = 5;
constexpr int LineFeedSlot = 10;
constexpr int CarriageReturnSlot = 13;
constexpr std::string_view CharsetExtension = ".charset";

constexpr std::string_view LineFeed = "\n";
constexpr std::string_view CarriageReturn = "\r";
constexpr std::string_view EscapedLineFeed = "[10]";
constexpr std::string_view EscapedCarriageReturn = "[13]";

// A bare line feed or carriage return would end the line when read back, leaving the entry empty.
Text escapedEntry(const Text& slotText) {
    if (slotText.view() == LineFeed) {
        return Text(EscapedLineFeed);
    }
    if (slotText.view() == CarriageReturn) {
        return Text(EscapedCarriageReturn);
    }
    return slotText;
}

// Only slots 10 and 13 turn their escape back into the one character.
Text unescapedEntry(int index, Text entry) {
    if (index == LineFeedSlot && entry.view() == EscapedLineFeed) {
        return Text(LineFeed);
    }
    if (index == CarriageReturnSlot && entry.view() == EscapedCarriageReturn) {
        return Text(CarriageReturn);
    }
    return entry;
}

// Spaces around an entry are not part of it, but an entry of nothing but spaces (slot 32 as
// every preset leaves it) is kept whole: trimmed it would empty the slot.
Text entryOf(const Text& rawEntry) {
    const Text trimmed = trimSpaces(rawEntry);
    return trimmed.empty() ? rawEntry : trimmed;
}

bool endsWithCharsetExtension(QStringView name) {
    if (name.size() < static_cast<qsizetype>(CharsetExtension.size())) {
        return false;
    }
    const QStringView tail = name.right(static_cast<qsizetype>(CharsetExtension.size()));
    for (qsizetype i = 0; i < tail.size(); ++i) {
        // Only the name's side is lowered, so CharsetExtension must stay lowercase for "A.CHARSET"
        // to match.
        if (asciiLower(tail[i].unicode()) != static_cast<char16_t>(CharsetExtension[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

Text formatCharsetLine(int index, const Text& slotText) {
    return padLeft(formatDecimal(index), IndexWidth, '0') + Text("=") + escapedEntry(slotText);
}

std::optional<CharsetEntry> parseCharsetLine(const Text& line) {
    const std::int64_t index = parseInteger(mid(line, 1, IndexWidth));
    // Three digits reach 999, and the file reader uses the index as a slot number without another
    // check; it skips lines refused here.
    if (index < 0 || index > LastSlot) {
        return std::nullopt;
    }
    const int slot = static_cast<int>(index);
    // Trimming comes before unescaping, so "010= [10] " still yields a line feed for slot 10.
    return CharsetEntry{slot, unescapedEntry(slot, entryOf(midToEnd(line, EntryStart)))};
}

QString withCharsetExtension(const QString& fileName) {
    if (endsWithCharsetExtension(fileName)) {
        return fileName;
    }
    return fileName + QLatin1StringView(CharsetExtension.data(), CharsetExtension.size());
}

} // namespace velmora
