// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/controls.h"
#include "core/substitutiontable.h"
#include "core/text.h"

#include <array>
#include <string_view>

namespace velmora {

enum class PresetMode { Simple = 0, StripControls = 1, StripControlsKeepBreaks = 2 };

// What slot 0 and its cell hold after every preset; velmora-convert writes a zero character of a
// restored text so too.
inline constexpr std::string_view SlotZeroText = "{0}";

// Which letters the layout table puts in place: its capitals, or their small letters.
enum class LetterCase { Capital, Small };

struct LayoutPair {
    unsigned char source;
    unsigned char target;
};

// 256 rows, the source of row i being i: the Cyrillic capitals of the 7-bit KOI-7 N2 code on
// the Latin positions 0x60 to 0x7E, "{" for byte 0, identity elsewhere.
extern const std::array<LayoutPair, 256> LayoutPairTable;

// Each operation sets a slot and its cell to the same text, so that the cell grid always shows
// the table. None of them converts.

// Identity for slots 0 to 255 (Simple), or control codes as spaces in slots 0 to 32;
// then slot 0 becomes "{0}". Each cell is set before its slot.
void applyPreset(SubstitutionTable& table, Controls& cells, PresetMode mode);
// Slot i gets character i of `text` for i from 0 to its length (slot 0 the first one), each
// cell before its slot.
void applySubstitutionString(SubstitutionTable& table, Controls& cells, const Text& text);
// The layout table's targets, capitals or small letters, into the slots; then every cell is
// refreshed from its slot.
void applyLayoutPairs(SubstitutionTable& table, Controls& cells, LetterCase letterCase);

} // namespace velmora
