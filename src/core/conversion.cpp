// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/conversion.h"

#include "core/controlids.h"
#include "core/textprimitives.h"
#include "core/texttoolarge.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>

namespace velmora {

namespace {

// Pieces of up to this many bytes are copied as one fixed-size block.
constexpr std::size_t BlockSize = 8;

struct PieceLayout {
    std::array<std::size_t, 256> lengths{};
    std::array<std::array<char, BlockSize>, 256> blocks{};
};

PieceLayout layoutOf(const std::array<std::string_view, 256>& pieces) {
    PieceLayout layout;
    for (std::size_t code = 0; code < pieces.size(); ++code) {
        layout.lengths[code] = pieces[code].size();
        std::memcpy(layout.blocks[code].data(), pieces[code].data(),
                    std::min(pieces[code].size(), BlockSize));
    }
    return layout;
}

bool everyPieceOneCharacter(const PieceLayout& layout) {
    return std::all_of(layout.lengths.begin(), layout.lengths.end(),
                       [](std::size_t length) { return length == 1; });
}

// Every byte of `input` as its one-character piece, through a byte map, written to `out`.
void mapEachByte(std::string_view input, const PieceLayout& layout, char* out) {
    std::array<char, 256> map{};
    for (std::size_t code = 0; code < map.size(); ++code) {
        map[code] = layout.blocks[code][0];
    }
    const char* in = input.data();
    // Eight bytes are mapped into a word and stored at once: a plain byte loop is turned by
    // the compiler into emulated vector gathers that run at half the speed.
    constexpr std::size_t WordSize = 8;
    std::size_t i = 0;
    for (; i + WordSize <= input.size(); i += WordSize) {
        std::array<char, WordSize> word{};
        for (std::size_t k = 0; k < WordSize; ++k) {
            word[k] = map[static_cast<unsigned char>(in[i + k])];
        }
        std::memcpy(out + i, word.data(), WordSize);
    }
    for (; i < input.size(); ++i) {
        out[i] = map[static_cast<unsigned char>(in[i])];
    }
}

// The pieces of the bytes of `input` one after another, written to [out, end).
void joinPieces(std::string_view input, const std::array<std::string_view, 256>& pieces,
                const PieceLayout& layout, char* out, const char* end) {
    for (const char ch : input) {
        const auto code = static_cast<unsigned char>(ch);
        const std::size_t length = layout.lengths[code];
        // A short piece is copied as a whole block, with no length-dependent call, wherever a
        // block still fits before the end; the bytes past the piece are overwritten next.
        if (length <= BlockSize && static_cast<std::size_t>(end - out) >= BlockSize) {
            std::memcpy(out, layout.blocks[code].data(), BlockSize);
        } else {
            std::memcpy(out, pieces[code].data(), length);
        }
        out += length;
    }
}

std::array<std::string_view, 256> slotPieces(const SubstitutionTable& table) {
    // No Text holds byte 0, so slot 0 is never looked up. One character in its place lets a
    // table of one-character slots go straight to the byte map, with no pass to measure.
    std::array<std::string_view, 256> slots{};
    slots[0] = "?";
    for (std::size_t code = 1; code < slots.size(); ++code) {
        slots[code] = table.slot(code).view();
    }
    return slots;
}

} // namespace

void substituteBytesInto(Text& result, std::string_view input,
                         const std::array<std::string_view, 256>& pieces, std::size_t maxSize) {
    const PieceLayout layout = layoutOf(pieces);
    const auto mapInto = [&](char* out) { mapEachByte(input, layout, out); };
    // The pieces are Texts, which hold no byte 0: neither does the result.
    if (everyPieceOneCharacter(layout)) {
        requireSizeWithin(input.size(), maxSize);
        result.refill(input.size(), mapInto);
        return;
    }
    // How often each byte occurs gives the result's size and whether the byte map serves;
    // counting is quicker than adding up the lengths byte by byte.
    std::array<std::size_t, 256> occurrences{};
    for (const char ch : input) {
        ++occurrences[static_cast<unsigned char>(ch)];
    }
    std::size_t resultSize = 0;
    bool everyUsedPieceOneCharacter = true;
    for (std::size_t code = 0; code < occurrences.size(); ++code) {
        const std::size_t length = layout.lengths[code];
        // Compared before it is added, so that the sum cannot wrap around.
        if (length != 0 && occurrences[code] > (maxSize - resultSize) / length) {
            throw TextTooLarge();
        }
        resultSize += occurrences[code] * length;
        everyUsedPieceOneCharacter &= occurrences[code] == 0 || length == 1;
    }
    if (everyUsedPieceOneCharacter) {
        result.refill(input.size(), mapInto);
    } else {
        result.refill(resultSize,
                      [&](char* out) { joinPieces(input, pieces, layout, out, out + resultSize); });
    }
}

Text substituteBytes(std::string_view input, const std::array<std::string_view, 256>& pieces,
                     std::size_t maxSize) {
    Text result;
    substituteBytesInto(result, input, pieces, maxSize);
    return result;
}

Text convertText(const Text& input, const SubstitutionTable& table, int width) {
    Text joined = substituteBytes(input.view(), slotPieces(table));
    // Returned by name, not through ?:, which would copy the whole text.
    if (width == 0) {
        return joined;
    }
    return chunkLines(joined, width);
}

Text shownConversion(const Text& input, const SubstitutionTable& table, int width) {
    Text result;
    shownConversionInto(result, input, table, width);
    return result;
}

void shownConversionInto(Text& result, const Text& input, const SubstitutionTable& table,
                         int width) {
    if (width == 0) {
        substituteBytesInto(result, input.view(), slotPieces(table), MaxShownTextSize);
        return;
    }
    const Text joined = substituteBytes(input.view(), slotPieces(table), MaxShownTextSize);
    requireSizeWithin(chunkedSize(joined.size(), width), MaxShownTextSize);
    chunkLinesInto(result, joined, width);
}

void convertText(const SubstitutionTable& table, Controls& controls) {
    const Text output = shownConversion(controls.controlText(ControlId::InputArea), table,
                                        controls.sliderPosition());
    controls.setControlText(ControlId::OutputArea, output);
}

void showInputText(const Text& input, const SubstitutionTable& table, Controls& controls) {
    const Text output = shownConversion(input, table, controls.sliderPosition());
    controls.setControlText(ControlId::InputArea, input);
    controls.setControlText(ControlId::OutputArea, output);
}

} // namespace velmora
