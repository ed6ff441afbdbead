// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/text.h"

#include <QString>

#include <iomanip>
#include <ostream>

namespace velmora {

// Shows a Text in test failures with its control and upper-half bytes in hex.
inline void PrintTo(const Text& text, std::ostream* os) {
    *os << '"';
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char code = text.at(i);
        if (code >= 0x20 && code < 0x7F) {
            *os << static_cast<char>(code);
        } else {
            *os << "\\x" << std::hex << std::setw(2) << std::setfill('0') << int{code} << std::dec;
        }
    }
    *os << '"';
}

} // namespace velmora

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
