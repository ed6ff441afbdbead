// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace velmora {

Text::Text(std::string_view bytes) : bytes_(bytes) {
    std::erase(bytes_, '\0');
}

Text Text::fromTrustedBytes(std::string bytes) {
    assert(bytes.find('\0') == std::string::npos);
    Text text;
    text.bytes_ = std::move(bytes);
    return text;
}

void Text::makeRoom(std::size_t size) {
    if (bytes_.capacity() >= size) {
        return;
    }
    // Pages of the room stay untouched, and so cost no memory, until bytes are written there.
    const std::size_t room = size / 64 + 4096;
    std::string().swap(bytes_);
    bytes_.reserve(size + room);
}

void Text::assertNoByteZero() const {
    assert(bytes_.find('\0') == std::string::npos);
}

} // namespace velmora
