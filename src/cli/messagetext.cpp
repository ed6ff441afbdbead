// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/messagetext.h"

#include <array>
#include <cstring>

namespace velmora {

namespace {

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
    if (byte < 0x20 || byte == 0x7F) {
        constexpr std::string_view Digits = "0123456789abcdef";
        return {'\\', 'x', Digits[byte >> 4], Digits[byte & 0xF]};
    }
    return std::string(1, static_cast<char>(byte));
}

} // namespace

std::string quotedForMessage(std::string_view bytes) {
    std::string quoted = "'";
    for (const char byte : bytes) {
        quoted += escapeOf(static_cast<unsigned char>(byte));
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
