// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/blockconverter.h"

#include "core/conversion.h"
#include "reshape/droppedfileimport.h"

#include <algorithm>

namespace velmora {

// Both the import and the conversion replace each byte on its own, so the two together
// replace each byte of the file by what they make of that one byte. Working that out once
// per byte value, with the import and the conversion themselves, gives one pass over the
// file in place of two, with the same result.
BlockConverter::BlockConverter(const SubstitutionTable& table, const MemoryControls& cells,
                               int width, bool importOnly)
    : cutter_(width) {
    const std::array<Text, 256> cellTexts = cellTextsOf(cells);
    for (std::size_t code = 0; code < results_.size(); ++code) {
        const char byte = static_cast<char>(code);
        const Text imported = importBytes(std::string_view(&byte, 1), cellTexts);
        results_[code] = importOnly ? imported : convertText(imported, table, 0);
        resultViews_[code] = results_[code].view();
    }
}

Text BlockConverter::convert(std::string_view bytes) {
    // Byte 0 is rare in text, and what it becomes ("{0}" after any preset) is often the only
    // piece longer than one character. A block without it never looks that piece up, so a
    // one-character piece in its place changes nothing and lets the substitution use its
    // byte map when every other piece is one character.
    const bool hasZeroByte = bytes.find('\0') != std::string_view::npos;
    resultViews_[0] = hasZeroByte ? results_[0].view() : std::string_view("?");
    return cutter_.cut(substituteBytes(bytes, resultViews_));
}

std::size_t BlockConverter::longestResult() const {
    std::size_t longest = 0;
    for (const Text& result : results_) {
        longest = std::max(longest, result.size());
    }
    return longest;
}

} // namespace velmora
