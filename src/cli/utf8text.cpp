// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/utf8text.h"

#include "core/cp1251.h"

#include <array>
#include <cstddef>

namespace velmora {

namespace {

// The UTF-8 form of one byte's character: one to three bytes.
struct Utf8Sequence {
    std::array<char, 3> bytes{};
    std::size_t length = 0;
};

Utf8Sequence utf8SequenceOf(char16_t ch) {
    if (ch < 0x80) {
        return {{static_cast<char>(ch)}, 1};
    }
    if (ch < 0x800) {
        return {{static_cast<char>(0xC0 | (ch >> 6)), static_cast<char>(0x80 | (ch & 0x3F))}, 2};
    }
    return {{static_cast<char>(0xE0 | (ch >> 12)), static_cast<char>(0x80 | ((ch >> 6) & 0x3F)),
             static_cast<char>(0x80 | (ch & 0x3F))},
            3};
}

std::array<Utf8Sequence, 256> makeSequences() {
    std::array<Utf8Sequence, 256> sequences{};
    for (std::size_t code = 0; code < sequences.size(); ++code) {
        sequences[code] = utf8SequenceOf(unicodeOfCp1251(static_cast<unsigned char>(code)));
    }
    return sequences;
}

} // namespace

std::string utf8Of(const Text& text) {
    const std::array<Utf8Sequence, 256> sequences = makeSequences();
    std::size_t length = 0;
    for (const char ch : text.view()) {
        length += sequences[static_cast<unsigned char>(ch)].length;
    }
    // Each sequence is copied as a whole block of three bytes; the slack at the end is cut.
    std::string utf8(length + 3, '\0');
    char* out = utf8.data();
    for (const char ch : text.view()) {
        const Utf8Sequence& sequence = sequences[static_cast<unsigned char>(ch)];
        out[0] = sequence.bytes[0];
        out[1] = sequence.bytes[1];
        out[2] = sequence.bytes[2];
        out += sequence.length;
    }
    utf8.resize(length);
    return utf8;
}

} // namespace velmora
