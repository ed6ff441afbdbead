// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/conversion.h"

#include "core/bytepieces.h"
#include "core/controlids.h"
#include "core/textprimitives.h"
#include "core/texttoolarge.h"

#include <array>
#include <string>
#include <string_view>

namespace velmora {

namespace {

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
    const BytePieces layout(pieces);
    const auto mapInto = [&](char* out) { layout.mapEachByte(input, out); };
    // The pieces are Texts, which hold no byte 0: neither does the result.
    if (layout.oneByteEach()) {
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
        const std::size_t length = layout.length(static_cast<unsigned char>(code));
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
        result.refill(resultSize, [&](char* out) { layout.join(input, out, out + resultSize); });
    }
}

Text substituteBytes(std::string_view input, const std::array<std::string_view, 256>& pieces,
                     std::size_t maxSize) {
    Text result;
    substituteBytesInto(result, input, pieces, maxSize);
    return result;
}

Text convertText(const Text& input, const SubstitutionTable& table, int width) {
    Text result;
    convertTextInto(result, input, table, width);
    return result;
}

void convertTextInto(Text& result, const Text& input, const SubstitutionTable& table, int width) {
    if (width == 0) {
        substituteBytesInto(result, input.view(), slotPieces(table));
        return;
    }
    chunkLinesInto(result, substituteBytes(input.view(), slotPieces(table)), width);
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
