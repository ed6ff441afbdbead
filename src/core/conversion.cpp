#include "conversion.h"

#include "controlids.h"
#include "textprimitives.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace velmora {

namespace {

// Slots of up to this many bytes are copied as one fixed-size block.
constexpr std::size_t BlockSize = 8;

struct SlotLayout {
    std::array<std::size_t, 256> lengths{};
    std::array<std::array<char, BlockSize>, 256> blocks{};
};

SlotLayout layoutOf(const SubstitutionTable& table) {
    SlotLayout layout;
    for (std::size_t code = 1; code < SubstitutionTable::SlotCount; ++code) {
        const std::string& bytes = table.slot(code).bytes();
        layout.lengths[code] = bytes.size();
        std::memcpy(layout.blocks[code].data(), bytes.data(), std::min(bytes.size(), BlockSize));
    }
    return layout;
}

// Every byte of `input` whose slot holds one character, mapped through `layout`.
std::string mapOneToOne(std::string_view input, const SlotLayout& layout) {
    std::array<char, 256> map{};
    for (std::size_t code = 1; code < 256; ++code) {
        map[code] = layout.blocks[code][0];
    }
    std::string result(input.size(), '\0');
    for (std::size_t i = 0; i < input.size(); ++i) {
        result[i] = map[static_cast<unsigned char>(input[i])];
    }
    return result;
}

std::string joinSlots(std::string_view input, const SubstitutionTable& table,
                      const SlotLayout& layout, std::size_t resultSize) {
    // Room for one whole block past the end, so that short slots are copied without a
    // length-dependent call; the extra bytes are cut off at the end.
    std::string result(resultSize + BlockSize, '\0');
    char* out = result.data();
    for (const char ch : input) {
        const auto code = static_cast<unsigned char>(ch);
        const std::size_t length = layout.lengths[code];
        if (length <= BlockSize) {
            std::memcpy(out, layout.blocks[code].data(), BlockSize);
        } else {
            std::memcpy(out, table.slot(code).bytes().data(), length);
        }
        out += length;
    }
    result.resize(resultSize);
    return result;
}

} // namespace

Text convertText(const Text& input, const SubstitutionTable& table, int width) {
    const SlotLayout layout = layoutOf(table);
    const std::string_view bytes = input.view();
    std::size_t resultSize = 0;
    bool everyUsedSlotOneCharacter = true;
    for (const char ch : bytes) {
        const std::size_t length = layout.lengths[static_cast<unsigned char>(ch)];
        resultSize += length;
        everyUsedSlotOneCharacter &= length == 1;
    }
    Text joined = Text::fromTrustedBytes(everyUsedSlotOneCharacter
                                             ? mapOneToOne(bytes, layout)
                                             : joinSlots(bytes, table, layout, resultSize));
    return width == 0 ? joined : chunkLines(joined, width);
}

void convertText(const SubstitutionTable& table, Controls& controls) {
    const Text input = controls.controlText(ControlId::InputArea);
    const Text joined = convertText(input, table, 0);
    const int width = controls.sliderPosition();
    controls.setControlText(ControlId::OutputArea, width == 0 ? joined : chunkLines(joined, width));
}

} // namespace velmora
