// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/messagetext.h"

#include "core/typedlinebreak.h"
#include "guess/unicodetext.h"

#include <array>
#include <cstring>

namespace velmora {

namespace {

constexpr char32_t Delete = 0x7F;
constexpr char32_t FirstC1Control = 0x80;
constexpr char32_t LastC1Control = 0x9F;

std::string hexEscapeOf(unsigned char byte) {
    constexpr std::string_view Digits = "0123456789abcdef";
    return {'\\', 'x', Digits[byte >> 4], Digits[byte & 0xF]};
}

// A byte that stands for a character of its own: a C escape for the controls, the quote and
// the backslash, else the byte.
std::string escapeOf(unsigned char byte) {
    switch (byte) {
    case '\a':
        return "\\a";
    case '\b':
        return "\\b";
    case '\t':
        return "\\t";
    case '\n':
        return "\\n";
    case '\v':
        return "\\v";
    case '\f':
        return "\\f";
    case '\r':
        return "\\r";
    case '\\':
        return "\\\\";
    case '\'':
        return "\\'";
    default:
        break;
    }
    if (isLineOrTerminalControl(byte)) {
        return hexEscapeOf(byte);
    }
    return std::string(1, static_cast<char>(byte));
}

// A character of several UTF-8 bytes: each byte escaped for a control, else the bytes.
std::string escapeOf(char32_t ch) {
    const std::string sequence = encodeUtf8(std::u32string_view(&ch, 1));
    if (!isLineOrTerminalControl(ch)) {
        return sequence;
    }
    std::string escaped;
    for (const char byte : sequence) {
        escaped += hexEscapeOf(static_cast<unsigned char>(byte));
    }
    return escaped;
}

} // namespace

bool isLineOrTerminalControl(char32_t ch) {
    return ch < 0x20 || ch == Delete || (ch >= FirstC1Control && ch <= LastC1Control) ||
           ch == LineSeparatorCharacter || ch == ParagraphSeparatorCharacter;
}

std::string quotedForMessage(std::string_view bytes) {
    std::string quoted = "'";
    if (const std::optional<std::u32string> characters = decodeUtf8(bytes)) {
        for (const char32_t ch : *characters) {
            quoted += ch < 0x80 ? escapeOf(static_cast<unsigned char>(ch)) : escapeOf(ch);
        }
    } else {
        for (const char byte : bytes) {
            quoted += escapeOf(static_cast<unsigned char>(byte));
        }
    }
    quoted += '\'';
    return quoted;
}

std::string systemErrorText(int error) {
    // strerror_r in its GNU form returns the text, which may or may not be in the buffer.
    std::array<char, 256> buffer{};
    return strerror_r(error, buffer.data(), buffer.size());
}

} // namespace velmora
