// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/presets.h"

#include "core/textprimitives.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace velmora {

namespace {

// Fills the substitution table and its cell grid from a preset, a typed string or the layout
// pairs. The first two send each text through setCellAndSlot, while the layout operation sets
// slots first and reads the cells back from them. Slots that an operation does not reach keep
// their earlier text.
constexpr int LastSlot = 255;
constexpr int LastStrippedSlot = 32;

constexpr std::array<LayoutPair, 256> makeLayoutPairTable() {
    // Targets of rows 0x60 to 0x7E: ЮАБЦДЕФГХИЙКЛМНОПЯРСТУЖВЬЫЗШЭЩЧ.
    constexpr std::array<unsigned char, 31> cyrillicTargets{
        0xDE, 0xC0, 0xC1, 0xD6, 0xC4, 0xC5, 0xD4, 0xC3, 0xD5, 0xC8, 0xC9,
        0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF, 0xDF, 0xD0, 0xD1, 0xD2, 0xD3,
        0xC6, 0xC2, 0xDC, 0xDB, 0xC7, 0xD8, 0xDD, 0xD9, 0xD7};
    std::array<LayoutPair, 256> table{};
    for (std::size_t row = 0; row < table.size(); ++row) {
        const auto byte = static_cast<unsigned char>(row);
        table[row] = {byte, byte};
    }
    table[0].target = 0x7B;
    for (std::size_t i = 0; i < cyrillicTargets.size(); ++i) {
        // Row 0x60 gets 0xDE and row 0x7E, the last, gets 0xD7; row 0x7F stays identity.
        table[0x60 + i].target = cyrillicTargets[i];
    }
    return table;
}

void setCellAndSlot(SubstitutionTable& table, Controls& cells, int index, const Text& text) {
    cells.setControlText(ControlId::cell(index), text);
    table.setSlot(static_cast<std::size_t>(index), text);
}

// With StripControlsKeepBreaks, slot 9 stays 9 while slot 11 becomes 32, a space.
int presetCode(PresetMode mode, int slot) {
    const bool isControl = slot < 32;
    const bool isBreak = slot == 9 || slot == 10 || slot == 13;
    switch (mode) {
    case PresetMode::Simple:
        return slot;
    case PresetMode::StripControls:
        return isControl ? 32 : slot;
    case PresetMode::StripControlsKeepBreaks:
        return isControl && !isBreak ? 32 : slot;
    }
    return slot;
}

} // namespace

const std::array<LayoutPair, 256> LayoutPairTable = makeLayoutPairTable();

void applyPreset(SubstitutionTable& table, Controls& cells, PresetMode mode) {
    // The stripping modes stop at slot 32, so slots 33 to 255 keep what they held.
    const int limit = mode == PresetMode::Simple ? LastSlot : LastStrippedSlot;
    for (int slot = 0; slot <= limit; ++slot) {
        setCellAndSlot(table, cells, slot, charOf(presetCode(mode, slot)));
    }
    // Has to follow the loop, which leaves slot 0 empty in Simple mode and a space in the others.
    setCellAndSlot(table, cells, 0, Text(SlotZeroText));
}

void applySubstitutionString(SubstitutionTable& table, Controls& cells, const Text& text) {
    // Characters from position 256 on have no slot and are left out.
    const auto length = static_cast<std::int32_t>(std::min<std::size_t>(text.size(), LastSlot));
    // mid counts from 1 and raises a start of 0 to 1, so "AB" puts A in slots 0 and 1 and B in
    // slot 2. An empty text only empties slot 0.
    for (std::int32_t index = 0; index <= length; ++index) {
        setCellAndSlot(table, cells, index, mid(text, index, 1));
    }
}

void applyLayoutPairs(SubstitutionTable& table, Controls& cells, LetterCase letterCase) {
    for (int row = 0; row <= LastSlot; ++row) {
        // The pair is a copy, so lowering it leaves the shared table unchanged.
        auto [source, target] = LayoutPairTable[static_cast<std::size_t>(row)];
        if (letterCase == LetterCase::Small) {
            source = toLowerCp1251(source);
            target = toLowerCp1251(target);
        }
        table.setSlot(source, charOf(target));
        // Read back from the slot because a lowered source may differ from the row: row 0x41
        // writes slot 0x61. A lowered source is never below its row, so its cell is still
        // refreshed afterwards.
        cells.setControlText(ControlId::cell(row), table.slot(static_cast<std::size_t>(row)));
    }
}

} // namespace velmora
