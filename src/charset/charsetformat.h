// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/text.h"

#include <QString>

#include <optional>

namespace velmora {

// One line of a .charset file read back: the slot it names and the slot's new text.
struct CharsetEntry {
    int index = 0;
    Text entry;
    friend bool operator==(const CharsetEntry&, const CharsetEntry&) = default;
};

// "NNN=" and the slot text, a lone LF or CR escaped as "[10]" or "[13]"; without CR LF.
[[nodiscard]] Text formatCharsetLine(int index, const Text& slotText);
// The slot and entry of one line (without its ending), or nothing when the line is skipped.
[[nodiscard]] std::optional<CharsetEntry> parseCharsetLine(const Text& line);
// `fileName` with ".charset" appended unless it already ends so, in any letter case.
[[nodiscard]] QString withCharsetExtension(const QString& fileName);

} // namespace velmora
