// SPDX-License-Identifier: GPL-3.0-or-later
#include "guess/unicodetext.h"

#include "core/cp1251.h"

#include <array>
#include <cstddef>

namespace velmora {

namespace {

constexpr char32_t LastCodePoint = 0x10FFFF;
constexpr char32_t Replacement = 0xFFFD;

bool isSurrogate(char32_t ch) {
    return ch >= 0xD800 && ch <= 0xDFFF;
}

// The length of the sequence a lead byte opens, or 0 for a byte that opens none.
std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 0;
}

// The smallest code point of each sequence length, to refuse overlong forms.
constexpr std::array<char32_t, 5> SmallestOfLength{0, 0, 0x80, 0x800, 0x10000};

} // namespace

std::optional<std::u32string> decodeUtf8(std::string_view bytes, Utf8Ending ending) {
    std::u32string text;
    text.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const std::size_t length = sequenceLength(lead);
        if (length == 0) {
            return std::nullopt;
        }
        if (i + length > bytes.size()) {
            break;
        }
        char32_t ch = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) {
                return std::nullopt;
            }
            ch = (ch << 6) | (next & 0x3F);
        }
        if (ch < SmallestOfLength[length] || ch > LastCodePoint || isSurrogate(ch)) {
            return std::nullopt;
        }
        text.push_back(ch);
        i += length;
    }
    if (i < bytes.size()) {
        // The last sequence is cut: valid only where the caller allows it and every byte
        // present continues the lead byte.
        if (ending == Utf8Ending::Complete) {
            return std::nullopt;
        }
        for (std::size_t k = i + 1; k < bytes.size(); ++k) {
            if ((static_cast<unsigned char>(bytes[k]) & 0xC0) != 0x80) {
                return std::nullopt;
            }
        }
    }
    return text;
}

std::string encodeUtf8(std::u32string_view text) {
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (char32_t ch : text) {
        if (ch > LastCodePoint || isSurrogate(ch)) {
            ch = Replacement;
        }
        if (ch < 0x80) {
            bytes.push_back(static_cast<char>(ch));
        } else if (ch < 0x800) {
            bytes.push_back(static_cast<char>(0xC0 | (ch >> 6)));
            bytes.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
        } else if (ch < 0x10000) {
            bytes.push_back(static_cast<char>(0xE0 | (ch >> 12)));
            bytes.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
        } else {
            bytes.push_back(static_cast<char>(0xF0 | (ch >> 18)));
            bytes.push_back(static_cast<char>(0x80 | ((ch >> 12) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
        }
    }
    return bytes;
}

std::u32string unicodeOfText(const Text& text) {
    return unicodeOfWindows1251(text.view());
}

std::u32string unicodeOfWindows1251(std::string_view bytes) {
    std::u32string text(bytes.size(), U'\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        text[i] = unicodeOfCp1251(static_cast<unsigned char>(bytes[i]));
    }
    return text;
}

} // namespace velmora
