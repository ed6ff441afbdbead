// SPDX-License-Identifier: GPL-3.0-or-later
#include "guess/unicodetext.h"

#include "core/cp1251.h"
#include "core/unicode.h"

#include <array>
#include <cstddef>

namespace velmora {

namespace {

constexpr char32_t LastCodePoint = 0x10FFFF;

bool isSurrogate(char32_t ch) {
    return ch >= 0xD800 && ch <= 0xDFFF;
}

// The smallest code point of each sequence length, to refuse overlong forms.
constexpr std::array<char32_t, 5> SmallestOfLength{0, 0, 0x80, 0x800, 0x10000};

} // namespace

std::optional<std::u32string> decodeUtf8(std::string_view bytes, Utf8Ending ending) {
    // One pass into memory sized beforehand: a whole file's restored text goes through here.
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
        const std::size_t length = utf8SequenceLength(*in);
        if (length == 0) {
            return std::nullopt;
        }
        if (static_cast<std::size_t>(end - in) < length) {
            break;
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
    if (in < end) {
        // The last sequence is cut: valid only where the caller allows it and every byte
        // present continues the lead byte.
        if (ending == Utf8Ending::Complete) {
            return std::nullopt;
        }
        for (const unsigned char* next = in + 1; next < end; ++next) {
            if ((*next & 0xC0) != 0x80) {
                return std::nullopt;
            }
        }
    }
    text.resize(static_cast<std::size_t>(out - text.data()));
    return text;
}

std::string encodeUtf8(std::u32string_view text) {
    return utf8Of(text);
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
