// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/unicodeencoder.h"

#include "core/presets.h"
#include "core/unicode.h"
#include "guess/codepage.h"

#include <algorithm>

namespace velmora {

namespace {

// Turns Unicode text into output bytes, either in one go or part by part with line cutting. The
// constructor fills one look-up table for the chosen encoding, and characters beyond the table are
// worked out one at a time. Each part has its zero characters spelled out and its lines cut first,
// and is encoded after that, so widths count characters. The column is carried from one call to
// the next, so parts must come in order and finish() last.
constexpr std::size_t PlaneSize = 0x10000;

char windows1251Of(char32_t ch) {
    return static_cast<char>(windows1251ByteShowing(ch));
}

} // namespace

std::string encodeUnicode(std::u32string_view text, bool utf8) {
    if (utf8) {
        return utf8Of(text);
    }
    std::string bytes(text.size(), '\0');
    std::transform(text.begin(), text.end(), bytes.begin(), windows1251Of);
    return bytes;
}

UnicodeEncoder::UnicodeEncoder(bool utf8, int width) : utf8_(utf8), width_(width) {
    if (!utf8_) {
        // Only the table of the chosen encoding is filled; the other stays empty, so every look-up
        // must depend on utf8_.
        windows1251Bytes_.resize(PlaneSize);
        for (std::size_t ch = 0; ch < PlaneSize; ++ch) {
            windows1251Bytes_[ch] = windows1251Of(static_cast<char32_t>(ch));
        }
        return;
    }
    utf8Sequences_.resize(PlaneSize);
    for (std::size_t ch = 0; ch < PlaneSize; ++ch) {
        utf8Sequences_[ch] = utf8SequenceOf(static_cast<char32_t>(ch));
    }
}

std::string UnicodeEncoder::utf8OfPlane(std::u32string_view text) const {
    std::size_t length = 0;
    for (const char32_t ch : text) {
        length += ch < PlaneSize ? utf8Sequences_[ch].length : utf8SequenceOf(ch).length;
    }
    // Each sequence of the plane is copied as a whole block of its four bytes; the slack at the
    // end is cut.
    constexpr std::size_t SequenceBlock = sizeof(Utf8Sequence::bytes);
    // The spare block is what keeps the last copy inside the string: a final one-byte sequence
    // starts at length - 1, yet four bytes are written there.
    std::string utf8(length + SequenceBlock, '\0');
    char* out = utf8.data();
    for (const char32_t ch : text) {
        const Utf8Sequence sequence = ch < PlaneSize ? utf8Sequences_[ch] : utf8SequenceOf(ch);
        std::copy(sequence.bytes.begin(), sequence.bytes.end(), out);
        out += sequence.length;
    }
    utf8.resize(length);
    return utf8;
}

std::string UnicodeEncoder::encodeCut(std::u32string_view text) const {
    if (utf8_) {
        return utf8OfPlane(text);
    }
    std::string bytes(text.size(), '\0');
    std::transform(text.begin(), text.end(), bytes.begin(), [&](char32_t ch) {
        return ch < PlaneSize ? windows1251Bytes_[ch] : windows1251Of(ch);
    });
    return bytes;
}

std::string UnicodeEncoder::encode(std::u32string_view part) {
    // With no cut and no zero character the part needs no rewriting, which saves a copy.
    if (width_ == 0 && part.find(U'\0') == std::u32string_view::npos) {
        return encodeCut(part);
    }
    std::u32string text;
    text.reserve(part.size() + part.size() / 16);
    const auto width = static_cast<std::size_t>(width_);
    const auto append = [&](char32_t ch) {
        text.push_back(ch);
        // At width 0 the test stops before the increment, so column_ stays 0. At width 3, "ab"
        // leaves it at 2, and a next part "cd" gives "c", CR LF, "d" and leaves 1.
        if (width > 0 && ++column_ == width) {
            text.append(U"\r\n");
            column_ = 0;
        }
    };
    for (const char32_t ch : part) {
        if (ch == U'\0') {
            for (const char shown : SlotZeroText) {
                append(static_cast<char32_t>(shown));
            }
        } else {
            append(ch);
        }
    }
    return encodeCut(text);
}

std::string UnicodeEncoder::finish() {
    // A text that ends exactly at the width already has its CR LF, so no second one is added.
    if (column_ == 0) {
        return {};
    }
    column_ = 0;
    return "\r\n";
}

} // namespace velmora
