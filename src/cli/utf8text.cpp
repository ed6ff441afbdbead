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

constexpr char32_t LastCodePoint = 0x10FFFF;
constexpr char32_t Replacement = 0xFFFD;
// The smallest code point of each sequence length, to refuse overlong forms.
constexpr std::array<char32_t, 5> SmallestOfLength{0, 0, 0x80, 0x800, 0x10000};

bool isSurrogate(char32_t ch) {
    return ch >= 0xD800 && ch <= 0xDFFF;
}

// The length of the sequence a lead byte opens, or 0 for a byte that opens none.
std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if (lead < 0xC2) {
        return 0;
    }
    if (lead < 0xE0) {
        return 2;
    }
    if (lead < 0xF0) {
        return 3;
    }
    return lead < 0xF5 ? 4 : 0;
}

std::size_t utf8Length(char32_t ch) {
    return ch < 0x80 ? 1 : ch < 0x800 ? 2 : ch < 0x10000 ? 3 : 4;
}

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

std::optional<std::u32string> unicodeOfUtf8(std::string_view bytes) {
    std::u32string text(bytes.size(), U'\0');
    char32_t* out = text.data();
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned char* const end = in + bytes.size();
    while (in < end) {
        if (*in < 0x80) {
            *out++ = *in++;
            continue;
        }
        // Two bytes, the length of Cyrillic, Greek and Latin letters, decoded at once: a lead
        // from 0xC2 on is no overlong form.
        if (*in >= 0xC2 && *in < 0xE0 && end - in >= 2 && (in[1] & 0xC0) == 0x80) {
            *out++ = (char32_t{*in & 0x1Fu} << 6) | (in[1] & 0x3Fu);
            in += 2;
            continue;
        }
        const std::size_t length = sequenceLength(*in);
        if (length == 0 || static_cast<std::size_t>(end - in) < length) {
            return std::nullopt;
        }
        char32_t ch = *in & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            if ((in[k] & 0xC0) != 0x80) {
                return std::nullopt;
            }
            ch = (ch << 6) | (in[k] & 0x3F);
        }
        if (ch < SmallestOfLength[length] || ch > LastCodePoint || isSurrogate(ch)) {
            return std::nullopt;
        }
        *out++ = ch;
        in += length;
    }
    text.resize(static_cast<std::size_t>(out - text.data()));
    return text;
}

std::string utf8OfUnicode(std::u32string_view text) {
    std::size_t length = 0;
    for (char32_t ch : text) {
        length += ch > LastCodePoint || isSurrogate(ch) ? 3 : utf8Length(ch);
    }
    std::string utf8(length, '\0');
    char* out = utf8.data();
    for (char32_t ch : text) {
        if (ch > LastCodePoint || isSurrogate(ch)) {
            ch = Replacement;
        }
        if (ch < 0x80) {
            *out++ = static_cast<char>(ch);
        } else if (ch < 0x800) {
            *out++ = static_cast<char>(0xC0 | (ch >> 6));
            *out++ = static_cast<char>(0x80 | (ch & 0x3F));
        } else if (ch < 0x10000) {
            *out++ = static_cast<char>(0xE0 | (ch >> 12));
            *out++ = static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (ch & 0x3F));
        } else {
            *out++ = static_cast<char>(0xF0 | (ch >> 18));
            *out++ = static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
            *out++ = static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (ch & 0x3F));
        }
    }
    return utf8;
}

} // namespace velmora
