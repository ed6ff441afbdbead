// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/unicodeencoder.h"

#include "guess/codepage.h"
#include "guess/unicodetext.h"

#include <algorithm>

namespace velmora {

namespace {

constexpr std::u32string_view ZeroByteText = U"{0}";
constexpr std::size_t PlaneSize = 0x10000;

char windows1251Of(char32_t ch) {
    return static_cast<char>(windows1251ByteShowing(ch));
}

} // namespace

std::string encodeUnicode(std::u32string_view text, bool utf8) {
    if (utf8) {
        return encodeUtf8(text);
    }
    std::string bytes(text.size(), '\0');
    std::transform(text.begin(), text.end(), bytes.begin(), windows1251Of);
    return bytes;
}

UnicodeEncoder::UnicodeEncoder(bool utf8, int width) : utf8_(utf8), width_(width) {
    if (!utf8_) {
        windows1251Bytes_.resize(PlaneSize);
        for (std::size_t ch = 0; ch < PlaneSize; ++ch) {
            windows1251Bytes_[ch] = windows1251Of(static_cast<char32_t>(ch));
        }
        return;
    }
    utf8Sequences_.resize(PlaneSize);
    for (std::size_t ch = 0; ch < PlaneSize; ++ch) {
        const std::string bytes = encodeUtf8(std::u32string(1, static_cast<char32_t>(ch)));
        Utf8Sequence& sequence = utf8Sequences_[ch];
        std::copy(bytes.begin(), bytes.end(), sequence.bytes.begin());
        sequence.length = static_cast<std::uint8_t>(bytes.size());
    }
}

std::string UnicodeEncoder::utf8Of(std::u32string_view text) const {
    std::size_t length = 0;
    for (const char32_t ch : text) {
        length += ch < PlaneSize ? utf8Sequences_[ch].length : encodeUtf8({&ch, 1}).size();
    }
    // Each sequence of the plane is copied as a whole block of three bytes; the slack at the
    // end is cut.
    std::string utf8(length + 3, '\0');
    char* out = utf8.data();
    for (const char32_t ch : text) {
        if (ch < PlaneSize) {
            const Utf8Sequence& sequence = utf8Sequences_[ch];
            out[0] = sequence.bytes[0];
            out[1] = sequence.bytes[1];
            out[2] = sequence.bytes[2];
            out += sequence.length;
        } else {
            const std::string bytes = encodeUtf8({&ch, 1});
            out = std::copy(bytes.begin(), bytes.end(), out);
        }
    }
    utf8.resize(length);
    return utf8;
}

std::string UnicodeEncoder::encodeCut(std::u32string_view text) const {
    if (utf8_) {
        return utf8Of(text);
    }
    std::string bytes(text.size(), '\0');
    std::transform(text.begin(), text.end(), bytes.begin(), [&](char32_t ch) {
        return ch < PlaneSize ? windows1251Bytes_[ch] : windows1251Of(ch);
    });
    return bytes;
}

std::string UnicodeEncoder::encode(std::u32string_view part) {
    if (width_ == 0 && part.find(U'\0') == std::u32string_view::npos) {
        return encodeCut(part);
    }
    std::u32string text;
    text.reserve(part.size() + part.size() / 16);
    const auto width = static_cast<std::size_t>(width_);
    const auto append = [&](char32_t ch) {
        text.push_back(ch);
        if (width > 0 && ++column_ == width) {
            text.append(U"\r\n");
            column_ = 0;
        }
    };
    for (const char32_t ch : part) {
        if (ch == U'\0') {
            std::for_each(ZeroByteText.begin(), ZeroByteText.end(), append);
        } else {
            append(ch);
        }
    }
    return encodeCut(text);
}

std::string UnicodeEncoder::finish() {
    if (column_ == 0) {
        return {};
    }
    column_ = 0;
    return "\r\n";
}

} // namespace velmora
