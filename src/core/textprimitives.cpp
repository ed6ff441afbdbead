// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/textprimitives.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace velmora {

namespace {

constexpr char Space = ' ';
// The bytes a piece of chunkLines is copied in at once when it is no longer.
constexpr std::size_t ShortPiece = 16;
constexpr char Tab = '\t';

constexpr std::array<unsigned char, 256> makeLowerCaseTable() {
    std::array<unsigned char, 256> table{};
    for (int code = 0; code < 256; ++code) {
        table[code] = static_cast<unsigned char>(code);
    }
    for (int code = 0x41; code <= 0x5A; ++code) {
        table[code] = static_cast<unsigned char>(code + 0x20);
    }
    for (int code = 0xC0; code <= 0xDF; ++code) {
        table[code] = static_cast<unsigned char>(code + 0x20);
    }
    constexpr std::array<std::array<unsigned char, 2>, 15> otherPairs{{
        {0x80, 0x90},
        {0x81, 0x83},
        {0x8A, 0x9A},
        {0x8C, 0x9C},
        {0x8D, 0x9D},
        {0x8E, 0x9E},
        {0x8F, 0x9F},
        {0xA1, 0xA2},
        {0xA3, 0xBC},
        {0xA5, 0xB4},
        {0xA8, 0xB8},
        {0xAA, 0xBA},
        {0xAF, 0xBF},
        {0xB2, 0xB3},
        {0xBD, 0xBE},
    }};
    for (const auto& [upper, lower] : otherPairs) {
        table[upper] = lower;
    }
    return table;
}

constexpr std::array<unsigned char, 256> LowerCaseTable = makeLowerCaseTable();

// The value of `ch` as a digit of `base`, or -1 when it is none.
int digitValue(char ch, int base) {
    int value = -1;
    if (ch >= '0' && ch <= '9') {
        value = ch - '0';
    } else if (ch >= 'a' && ch <= 'f') {
        value = ch - 'a' + 10;
    } else if (ch >= 'A' && ch <= 'F') {
        value = ch - 'A' + 10;
    }
    return value < base ? value : -1;
}

} // namespace

Text charOf(std::int64_t code) {
    const auto byte = static_cast<unsigned char>(static_cast<std::uint64_t>(code) & 0xFFU);
    if (byte == 0) {
        return {};
    }
    return Text::fromTrustedBytes(std::string(1, static_cast<char>(byte)));
}

int codeOf(const Text& text) {
    return text.empty() ? 0 : text.at(0);
}

Text mid(const Text& text, std::int32_t start, std::int32_t length) {
    const std::int64_t first = start < 1 ? 1 : start;
    const std::int64_t count = length < 0 ? 0 : length;
    const auto size = static_cast<std::int64_t>(text.size());
    if (first > size || count == 0) {
        return {};
    }
    return Text::fromTrustedBytes(
        text.bytes().substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(count)));
}

Text midToEnd(const Text& text, std::int32_t start) {
    const std::int64_t first = start < 1 ? 1 : start;
    if (first > static_cast<std::int64_t>(text.size())) {
        return {};
    }
    return Text::fromTrustedBytes(text.bytes().substr(static_cast<std::size_t>(first - 1)));
}

Text trimSpaces(const Text& text) {
    const std::string_view bytes = text.view();
    const auto first = bytes.find_first_not_of(Space);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = bytes.find_last_not_of(Space);
    return Text::fromTrustedBytes(std::string(bytes.substr(first, last - first + 1)));
}

unsigned char toLowerCp1251(unsigned char code) {
    return LowerCaseTable[code];
}

Text toLowerCp1251(const Text& text) {
    std::string bytes = text.bytes();
    for (char& ch : bytes) {
        ch = static_cast<char>(LowerCaseTable[static_cast<unsigned char>(ch)]);
    }
    return Text::fromTrustedBytes(std::move(bytes));
}

std::int64_t parseInteger(const Text& text) {
    const std::string_view bytes = text.view();
    std::size_t pos = 0;
    while (pos < bytes.size() && (bytes[pos] == Space || bytes[pos] == Tab)) {
        ++pos;
    }
    bool negative = false;
    if (pos < bytes.size() && (bytes[pos] == '-' || bytes[pos] == '+')) {
        negative = bytes[pos] == '-';
        ++pos;
    }
    int base = 10;
    if (pos < bytes.size() && (bytes[pos] == '$' || bytes[pos] == '%')) {
        base = bytes[pos] == '$' ? 16 : 2;
        ++pos;
    }
    // Unsigned arithmetic wraps modulo 2^64 without undefined behaviour.
    std::uint64_t value = 0;
    for (; pos < bytes.size(); ++pos) {
        const int digit = digitValue(bytes[pos], base);
        if (digit < 0) {
            break;
        }
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
    }
    if (negative) {
        value = 0U - value;
    }
    return static_cast<std::int64_t>(value);
}

Text formatDecimal(std::int64_t value) {
    // std::to_string covers the whole range, the most negative value included.
    return Text::fromTrustedBytes(std::to_string(value));
}

Text padLeft(const Text& text, std::int32_t width, char fill) {
    const std::size_t target = width < 0 ? 0 : static_cast<std::size_t>(width);
    if (text.size() >= target) {
        return Text::fromTrustedBytes(text.bytes().substr(0, target));
    }
    return Text::fromTrustedBytes(std::string(target - text.size(), fill) + text.bytes());
}

std::size_t chunkedSize(std::size_t size, std::int32_t n) {
    const std::size_t pieceLength = n < 1 ? 1 : static_cast<std::size_t>(n);
    return size + 2 * ((size + pieceLength - 1) / pieceLength);
}

Text chunkLines(const Text& text, std::int32_t n) {
    Text result;
    chunkLinesInto(result, text, n);
    return result;
}

void chunkLinesInto(Text& result, const Text& text, std::int32_t n) {
    const std::size_t pieceLength = n < 1 ? 1 : static_cast<std::size_t>(n);
    const std::string_view bytes = text.view();
    const std::size_t size = chunkedSize(bytes.size(), n);
    result.refill(size, [&](char* out) {
        std::size_t start = 0;
        if (pieceLength == 1) {
            // Every byte is a piece of its own: three stores a byte, and no copy call.
            for (; start < bytes.size(); ++start) {
                out[3 * start] = bytes[start];
                out[3 * start + 1] = '\r';
                out[3 * start + 2] = '\n';
            }
            return;
        }
        // Narrow widths cut millions of pieces, and a call of memcpy costs more than a short
        // piece: while ShortPiece bytes are left of the text, and so at least as many of the
        // output, a piece is copied as one move of that fixed size, and what it writes past the
        // piece is written again after it.
        if (pieceLength <= ShortPiece) {
            for (; start + ShortPiece <= bytes.size(); start += pieceLength) {
                std::memcpy(out, bytes.data() + start, ShortPiece);
                out += pieceLength;
                *out++ = '\r';
                *out++ = '\n';
            }
        }
        for (; start < bytes.size(); start += pieceLength) {
            const std::size_t length = std::min(pieceLength, bytes.size() - start);
            std::memcpy(out, bytes.data() + start, length);
            out += length;
            *out++ = '\r';
            *out++ = '\n';
        }
    });
}

} // namespace velmora
